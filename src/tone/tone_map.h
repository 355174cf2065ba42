// Tone mapping of one-channel float images to bytes by one scale factor: the linear mapper
// scales the region's maximum to 255, the mean mapper twice the region's mean (and saturates what
// lies above). The product of the scale and a sample is one float multiplication, truncated
// toward zero to int32 (NaN and out-of-range products give INT32_MIN).
#ifndef ZYLCC_SRC_TONE_TONE_MAP_H_
#define ZYLCC_SRC_TONE_TONE_MAP_H_

#include <cstdint>

#include "frame/float_to_int.h"

namespace zyl {

// Linear mapper: the low 8 bits of a non-negative product's integer part (products of samples
// 0..R stay at or below 255); a negative product, NaN or an out-of-range one gives 0.
inline uint8_t ToneMapLinearByte(float scale, float sample) {
  const int32_t t = TruncToInt32(scale * sample);
  return t < 0 ? 0 : static_cast<uint8_t>(t & 0xFF);
}

// Mean mapper: the integer part limited to 0..255 (NaN and products beyond the int32 range
// give INT32_MIN, hence 0).
inline uint8_t ToneMapMeanByte(float scale, float sample) {
  const int32_t t = TruncToInt32(scale * sample);
  return static_cast<uint8_t>(t < 0 ? 0 : t > 255 ? 255 : t);
}

}  // namespace zyl

#endif  // ZYLCC_SRC_TONE_TONE_MAP_H_
