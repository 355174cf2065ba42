// v210 words back to 16-bit gray and 5-6-5 colour elements: the word layout and the per-pixel
// colour rule, as scalar definitions.
//
// A row is a run of little-endian 32-bit words; each group of six pixels takes four words, with
// three 10-bit fields a word (bits 0-9, 10-19, 20-29; bits 30-31 are ignored):
//   word 0: Cb0 Y0 Cr0   word 1: Y1 Cb1 Y2   word 2: Cr1 Y3 Cb2   word 3: Y4 Cr2 Y5
// Pixel n of a group takes Yn and the chroma pair n / 2. A row whose width is not a multiple of
// six ends with the first m pixels of a group, which reads only the words those pixels need.
//
// Colour is BT.709 "709HDTV" in single precision on the 10-bit samples, chroma centred on 512:
// R = Y + 1.54·Cr', G = (Y - 0.459·Cr') - 0.183·Cb', B = Y + 1.816·Cb', each product and sum
// rounded to float in this order. Each result is rounded to the nearest integer, halves to even,
// whatever the rounding mode in force; clamped to 0..1023, it keeps its top 5 bits (red, blue) or
// 6 bits (green), so that the 5-6-5 element covers the whole 10-bit range.
#ifndef ZYLCC_SRC_DECODE_V210_H_
#define ZYLCC_SRC_DECODE_V210_H_

#include <cmath>
#include <cstdint>

namespace zyl {
namespace v210 {

inline constexpr float kCrToR = 1.54f;
inline constexpr float kCrToG = -0.459f;
inline constexpr float kCbToG = -0.183f;
inline constexpr float kCbToB = 1.816f;
inline constexpr float kChromaOffset = -512.0f;

// Field k (0, 1, 2) of a word.
constexpr int Field(uint32_t word, int k) { return static_cast<int>((word >> (10 * k)) & 0x3FF); }

// Where the samples of pixel n (0..5) of a group lie: word index and field of Y, Cb and Cr.
struct Place {
  int word, field;
};
inline constexpr Place kLuma[6] = {{0, 1}, {1, 0}, {1, 2}, {2, 1}, {3, 0}, {3, 2}};
inline constexpr Place kCb[3] = {{0, 0}, {1, 1}, {2, 2}};
inline constexpr Place kCr[3] = {{0, 2}, {2, 0}, {3, 1}};

// Words of a group that its first m pixels (1..5) read: colour needs the luma and chroma words,
// gray the luma words only.
constexpr int ColourWords(int m) { return m == 1 ? 1 : m == 2 ? 2 : m <= 4 ? 3 : 4; }
constexpr int GrayWords(int m) { return m == 1 ? 1 : m <= 3 ? 2 : m == 4 ? 3 : 4; }

// x rounded to the nearest integer, halves to even, by floor and comparison (neither depends on
// the rounding mode: the fraction x - floor(x) is exact).
inline float RoundHalfEven(float x) {
  float r = std::floor(x);
  const float frac = x - r;
  if (frac > 0.5f || (frac == 0.5f && std::fmod(r, 2.0f) != 0.0f)) r += 1.0f;
  return r;
}

// A rounded result clamped to 0..1023 with its top `bits` bits kept.
inline int TopBits(float rounded, int bits) {
  const float c = rounded < 0.0f ? 0.0f : rounded > 1023.0f ? 1023.0f : rounded;
  return static_cast<int>(c) >> (10 - bits);
}

struct Rgb565 {
  int r, g, b;  // 0..31, 0..63, 0..31
};

inline Rgb565 Colour(int luma, int cb, int cr) {
  const float y = static_cast<float>(luma);
  const float cbs = static_cast<float>(cb) + kChromaOffset;
  const float crs = static_cast<float>(cr) + kChromaOffset;
  const float r = y + kCrToR * crs;
  const float g = (y + kCrToG * crs) + kCbToG * cbs;
  const float b = y + kCbToB * cbs;
  return {TopBits(RoundHalfEven(r), 5), TopBits(RoundHalfEven(g), 6), TopBits(RoundHalfEven(b), 5)};
}

// The element: B in bits 0-4, G in 5-10, R in 11-15 (kBgr), or R low and B high.
template <bool kBgr>
constexpr uint16_t Pack565(Rgb565 c) {
  return static_cast<uint16_t>((kBgr ? c.b : c.r) | (c.g << 5) | ((kBgr ? c.r : c.b) << 11));
}

}  // namespace v210
}  // namespace zyl

#endif  // ZYLCC_SRC_DECODE_V210_H_
