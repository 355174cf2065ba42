// The vector rows of bit-depth reduction: plain rounding and Bayer ordered dither, for every
// type pair, chosen for the processor once per call.
#ifndef ZYLCC_SRC_TONE_REDUCE_BITS_ROWS_H_
#define ZYLCC_SRC_TONE_REDUCE_BITS_ROWS_H_

#include <cstdint>

// The eight type pairs, X(types, source element, destination element), for the lists of
// exports and kernels.
#define ZYL_FOR_EACH_REDUCE_PAIR(X) \
  X(16s8u, int16_t, uint8_t)        \
  X(16s, int16_t, int16_t)          \
  X(16u8u, uint16_t, uint8_t)       \
  X(16u, uint16_t, uint16_t)        \
  X(32f16s, float, int16_t)         \
  X(32f16u, float, uint16_t)        \
  X(32f8u, float, uint8_t)          \
  X(8u, uint8_t, uint8_t)

namespace zyl {

// Plain rounding of one row: width pixels of `layout` (C1, C3, AC4 or C4), levelSteps = L.
struct QuantizeRowArgs {
  int width;
  int32_t levelSteps;
  int32_t layout;
};

// Ordered dither of one row; the noise tables are null for the rows without noise.
struct BayerRowArgs {
  int width = 0;
  int32_t row = 0;  // the row index within the region
  float levelStep = 0.0f, levelScale = 0.0f;
  int32_t layout = 0;
  bool roundHalfUp = false;
  const float* noiseThresholds = nullptr;
  const int16_t* noiseOffsets = nullptr;
};

template <typename S, typename D>
using QuantizeRowFn = void (*)(const S* src, D* dst, const QuantizeRowArgs& args);
template <typename S, typename D>
using BayerRowFn = void (*)(const S* src, D* dst, const BayerRowArgs& args);

// The row kernels for the chosen vector target (defined for the eight type pairs).
// Plain rounding takes shortcuts that give the float sequence's bytes where they apply (by the
// level count and `nearest`: MXCSR rounds to nearest for the call).
template <typename S, typename D>
QuantizeRowFn<S, D> QuantizeRowKernel(int32_t levelSteps, bool nearest);
template <typename S, typename D>
BayerRowFn<S, D> BayerRowKernel(bool noise);

}  // namespace zyl

#endif  // ZYLCC_SRC_TONE_REDUCE_BITS_ROWS_H_
