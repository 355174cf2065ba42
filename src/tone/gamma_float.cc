// Forward and inverse BT.709 gamma of float images over a value range (zyliGammaFwd_32f_*,
// zyliGammaInv_32f_*: C3, AC4, P3 and their in-place forms), by the rules of gamma_float.h with
// the power segment computed for blocks of 384 values by the array power function.
//
// Checks: range = rangeMax − rangeMin not above 0 (StatusValueRangeError; a NaN bound passes),
// then the pointers (P3: the arrays, then the source planes, then the destination planes), the
// size, and every step below 1.
//
// C3 and P3 rows (3·width or width values; P3 plane 0 completely, then plane 1, then plane 2):
// x = v − rangeMin is written into the destination row, each block of 384 values (and a last
// shorter one) has its power inputs raised in a work buffer on the stack and is replaced by its
// segment values, and rangeMin is added to the whole row. The forward forms clear the work
// buffer once per call.
// AC4 rows go in blocks of 128 pixels: the power inputs of channels 0..2 of every pixel are
// raised in the buffer, then each pixel is read again and its three results written; channel 3
// of the destination is never written. Each pixel is read before it is written, so overlapping
// source and destination rows convert as they would pixel by pixel.
//
// Precision of the normalisation: double for the forward AC4 in-place form and for the inverse
// AC4 and P3 forms, float for the others.
#include "tone/gamma_float.h"

#include <cstddef>
#include <cstdint>

#include "frame/checks.h"
#include "frame/image.h"
#include "frame/unaligned.h"
#include "vector/fill_copy.h"
#include "vector/pow.h"
#include "zylcc/tone.h"

namespace zyl {
namespace {

constexpr int kBlockValues = 384;
constexpr int kBlockPixelsAC4 = kBlockValues / 3;

template <class Rule>
void RowC3P3(const Rule& rule, const float* src, float* dst, int n, float* buffer) {
  SubConst_32f(src, rule.rangeMin, dst, n);
  for (int begin = 0; begin < n; begin += kBlockValues) {
    const int len = n - begin < kBlockValues ? n - begin : kBlockValues;
    float* x = dst + begin;
    for (int i = 0; i < len; ++i) buffer[i] = rule.PowerInput(LoadElement(x + i));
    PowConstant_32f(buffer, Rule::Exponent(), buffer, len);
    for (int i = 0; i < len; ++i) {
      const float xi = LoadElement(x + i);
      StoreElement(x + i, rule.Segment(xi, buffer[i], rule.Linear(xi)));
    }
  }
  AddConst_32f(dst, rule.rangeMin, dst, n);
}

template <class Rule>
void RowAC4(const Rule& rule, const float* src, float* dst, int width, float* buffer) {
  for (int begin = 0; begin < width; begin += kBlockPixelsAC4) {
    const int pixels = width - begin < kBlockPixelsAC4 ? width - begin : kBlockPixelsAC4;
    const float* in = src + 4 * static_cast<std::ptrdiff_t>(begin);
    float* out = dst + 4 * static_cast<std::ptrdiff_t>(begin);
    for (int i = 0; i < pixels; ++i) {
      for (int c = 0; c < 3; ++c) buffer[3 * i + c] = rule.PowerInput(LoadElement(in + 4 * i + c) - rule.rangeMin);
    }
    PowConstant_32f(buffer, Rule::Exponent(), buffer, 3 * pixels);
    for (int i = 0; i < pixels; ++i) {
      float result[3];
      for (int c = 0; c < 3; ++c) {
        const float x = LoadElement(in + 4 * i + c) - rule.rangeMin;
        result[c] = rule.rangeMin + rule.Segment(x, buffer[3 * i + c], rule.Linear(x));
      }
      for (int c = 0; c < 3; ++c) StoreElement(out + 4 * i + c, result[c]);
    }
  }
}

// The work buffer of a call; the forward C3 and P3 forms clear it first.
struct WorkBuffer {
  alignas(64) float values[kBlockValues];
};

template <bool kForward, bool kDouble>
void PixelRows(int channels, const float* src, int srcStep, float* dst, int dstStep,
               ImageSize size, float rangeMin, float rangeMax) {
  const GammaFloatRule<kForward, kDouble> rule(rangeMin, rangeMax);
  WorkBuffer buffer;
  if (channels == 3 && kForward) {
    Fill_32u(0, reinterpret_cast<uint32_t*>(buffer.values), kBlockValues);
  }
  for (int y = 0; y < size.height; ++y) {
    const float* in = RowAt(src, srcStep, y);
    float* out = RowAt(dst, dstStep, y);
    if (channels == 3) {
      RowC3P3(rule, in, out, 3 * size.width, buffer.values);
    } else {
      RowAC4(rule, in, out, size.width, buffer.values);
    }
  }
}

template <bool kForward, bool kDouble>
void PlaneRows(const float* const src[3], int srcStep, float* const dst[3], int dstStep,
               ImageSize size, float rangeMin, float rangeMax) {
  const GammaFloatRule<kForward, kDouble> rule(rangeMin, rangeMax);
  WorkBuffer buffer;
  if (kForward) Fill_32u(0, reinterpret_cast<uint32_t*>(buffer.values), kBlockValues);
  for (int k = 0; k < 3; ++k) {
    for (int y = 0; y < size.height; ++y) {
      RowC3P3(rule, RowAt(src[k], srcStep, y), RowAt(dst[k], dstStep, y), size.width,
              buffer.values);
    }
  }
}

// range <= 0 (a NaN bound passes).
inline Status RangeValid(float rangeMin, float rangeMax) {
  return 0.0f >= rangeMax - rangeMin ? StatusValueRangeError : StatusOk;
}

template <bool kForward, bool kDouble, int kChannels>
Status GammaPixels(const float* src, int srcStep, float* dst, int dstStep, ImageSize size,
                   float rangeMin, float rangeMax) {
  ZYL_CHECKS(RangeValid(rangeMin, rangeMax), NotNull(src, dst), SizeAtLeast(size),
             StepsPositive(srcStep, dstStep));
  PixelRows<kForward, kDouble>(kChannels, src, srcStep, dst, dstStep, size, rangeMin, rangeMax);
  return StatusOk;
}

template <bool kForward, bool kDouble, int kChannels>
Status GammaPixelsInPlace(float* srcDst, int srcDstStep, ImageSize size, float rangeMin,
                          float rangeMax) {
  ZYL_CHECKS(RangeValid(rangeMin, rangeMax), NotNull(srcDst), SizeAtLeast(size),
             StepsPositive(srcDstStep));
  PixelRows<kForward, kDouble>(kChannels, srcDst, srcDstStep, srcDst, srcDstStep, size,
                               rangeMin, rangeMax);
  return StatusOk;
}

template <bool kForward, bool kDouble>
Status GammaP3(const float* const src[3], int srcStep, float* const dst[3], int dstStep,
               ImageSize size, float rangeMin, float rangeMax) {
  ZYL_CHECKS(RangeValid(rangeMin, rangeMax), NotNull(src, dst), PlanesNotNull(src, 3),
             PlanesNotNull(dst, 3), SizeAtLeast(size), StepsPositive(srcStep, dstStep));
  PlaneRows<kForward, kDouble>(src, srcStep, dst, dstStep, size, rangeMin, rangeMax);
  return StatusOk;
}

template <bool kForward, bool kDouble>
Status GammaIP3(float* const srcDst[3], int srcDstStep, ImageSize size, float rangeMin,
                float rangeMax) {
  ZYL_CHECKS(RangeValid(rangeMin, rangeMax), NotNull(srcDst), PlanesNotNull(srcDst, 3),
             SizeAtLeast(size), StepsPositive(srcDstStep));
  const float* const src[3] = {srcDst[0], srcDst[1], srcDst[2]};
  PlaneRows<kForward, kDouble>(src, srcDstStep, srcDst, srcDstStep, size, rangeMin, rangeMax);
  return StatusOk;
}

}  // namespace

// The forms by direction, layout and precision of the normalisation (true: double).
#define ZYL_GAMMA_FLOAT_PIXELS(Dir, kForward, Layout, kDouble, kChannels)                      \
  Status ZYL_CALL Gamma##Dir##_32f_##Layout##R(const float* src, int srcStep, float* dst,      \
                                               int dstStep, ImageSize size, float rangeMin,    \
                                               float rangeMax) {                              \
    return GammaPixels<kForward, kDouble, kChannels>(src, srcStep, dst, dstStep, size,         \
                                                     rangeMin, rangeMax);                      \
  }
#define ZYL_GAMMA_FLOAT_PIXELS_IN_PLACE(Dir, kForward, Layout, kDouble, kChannels)               \
  Status ZYL_CALL Gamma##Dir##_32f_##Layout##IR(float* srcDst, int srcDstStep, ImageSize size,   \
                                                float rangeMin, float rangeMax) {               \
    return GammaPixelsInPlace<kForward, kDouble, kChannels>(srcDst, srcDstStep, size, rangeMin, \
                                                            rangeMax);                          \
  }
#define ZYL_GAMMA_FLOAT_PLANES(Dir, kForward, kDouble)                                          \
  Status ZYL_CALL Gamma##Dir##_32f_P3R(const float* const src[3], int srcStep,                  \
                                       float* const dst[3], int dstStep, ImageSize size,        \
                                       float rangeMin, float rangeMax) {                       \
    return GammaP3<kForward, kDouble>(src, srcStep, dst, dstStep, size, rangeMin, rangeMax);    \
  }                                                                                             \
  Status ZYL_CALL Gamma##Dir##_32f_IP3R(float* const srcDst[3], int srcDstStep, ImageSize size, \
                                        float rangeMin, float rangeMax) {                      \
    return GammaIP3<kForward, kDouble>(srcDst, srcDstStep, size, rangeMin, rangeMax);           \
  }

ZYL_GAMMA_FLOAT_PIXELS(Fwd, true, C3, false, 3)
ZYL_GAMMA_FLOAT_PIXELS_IN_PLACE(Fwd, true, C3, false, 3)
ZYL_GAMMA_FLOAT_PIXELS(Fwd, true, AC4, false, 4)
ZYL_GAMMA_FLOAT_PIXELS_IN_PLACE(Fwd, true, AC4, true, 4)
ZYL_GAMMA_FLOAT_PLANES(Fwd, true, false)
ZYL_GAMMA_FLOAT_PIXELS(Inv, false, C3, false, 3)
ZYL_GAMMA_FLOAT_PIXELS_IN_PLACE(Inv, false, C3, false, 3)
ZYL_GAMMA_FLOAT_PIXELS(Inv, false, AC4, true, 4)
ZYL_GAMMA_FLOAT_PIXELS_IN_PLACE(Inv, false, AC4, true, 4)
ZYL_GAMMA_FLOAT_PLANES(Inv, false, true)

#undef ZYL_GAMMA_FLOAT_PIXELS
#undef ZYL_GAMMA_FLOAT_PIXELS_IN_PLACE
#undef ZYL_GAMMA_FLOAT_PLANES

}  // namespace zyl
