// Linear and mean tone mapping of one-channel float images to bytes
// (zyliToneMapLinear_32f8u_C1R, zyliToneMapMean_32f8u_C1R).
//
// After the checks (pointers, then the size; steps are not tested) the reference R is taken
// over the whole region: the float maximum, or twice the double mean of the fast sum. A negative
// R is reported as StatusNegativeReferenceWarning with the destination untouched; an R not above
// FLT_MIN (0, subnormal, NaN) clears the destination; otherwise every sample is scaled by
// 255 / R (a float division for the linear mapper, a double one rounded to float for the mean
// mapper) and converted by the rules of tone_map.h.
//
// Every pass reads row r at src + r·srcStep, for every step (the maximum, the sum and the
// scaling alike; float rows may then start at any byte address).
//
// The scaling pass converts 16 samples a vector step when the destination span does not overlap
// the first source row and rows do not overlap each other (width <= dstStep); otherwise it goes
// element by element, each sample read before the byte of the same index is written, which
// keeps in-place calls right. Both walks store the same bytes.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "tone/tone_map.cc"
#include "hwy/foreach_target.h"  // IWYU pragma: keep
#include "hwy/highway.h"
#include "simd/blocks-inl.h"
#include "simd/convert-inl.h"
#include "tone/tone_map.h"

#include "frame/unaligned.h"

HWY_BEFORE_NAMESPACE();
namespace zyl {
namespace HWY_NAMESPACE {
namespace {

// Bytes of the products of `scale` and n samples: vectors of float lanes narrowed to bytes,
// then the remaining samples one at a time.
template <bool kMean>
HWY_INLINE void ScaleRow(const float* src, uint8_t* dst, size_t n, float scale) {
  const hn::ScalableTag<float> df;
  const hn::RebindToSigned<decltype(df)> di;
  const hn::Rebind<uint8_t, decltype(df)> d8;
  const size_t lanes = hn::Lanes(df);
  const auto s = hn::Set(df, scale);
  const auto zero = hn::Zero(di);
  const auto top = hn::Set(di, 255);
  size_t x = 0;
  for (; x + lanes <= n; x += lanes) {
    const auto t = TruncToInt32(df, hn::Mul(s, hn::LoadU(df, src + x)));
    const auto bytes = kMean ? hn::Min(hn::Max(t, zero), top) : hn::And(hn::Max(t, zero), top);
    hn::StoreU(hn::DemoteTo(d8, bytes), d8, dst + x);
  }
  for (; x < n; ++x) {
    const float v = LoadElement(src + x);
    dst[x] = kMean ? ToneMapMeanByte(scale, v) : ToneMapLinearByte(scale, v);
  }
}

void ScaleRowLinear(const float* src, uint8_t* dst, size_t n, float scale) {
  ScaleRow<false>(src, dst, n, scale);
}
void ScaleRowMean(const float* src, uint8_t* dst, size_t n, float scale) {
  ScaleRow<true>(src, dst, n, scale);
}

}  // namespace
}  // namespace HWY_NAMESPACE
}  // namespace zyl
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
#include <cfloat>
#include <cstdint>

#include "frame/checks.h"
#include "frame/image.h"
#include "simd/dispatch.h"
#include "vector/fill_copy.h"
#include "vector/statistics.h"
#include "zylcc/tone.h"

namespace zyl {

HWY_EXPORT(ScaleRowLinear);
HWY_EXPORT(ScaleRowMean);

namespace {

using ScaleKernel = void (*)(const float*, uint8_t*, size_t, float);

// Whether the vector walk may run: rows of the destination do not overlap each other and the
// destination span (first to last byte of the region) does not overlap the first source row,
// by unsigned address comparison.
bool SeparateBuffers(const float* src, const uint8_t* dst, int dstStep, ImageSize size) {
  if (size.width > dstStep) return false;
  const uintptr_t dstFirst = reinterpret_cast<uintptr_t>(dst);
  const uintptr_t dstLast = reinterpret_cast<uintptr_t>(RowAt(dst, dstStep, size.height - 1)) +
                            static_cast<uintptr_t>(size.width) - 1;
  const uintptr_t srcFirst = reinterpret_cast<uintptr_t>(src);
  const uintptr_t srcLast = srcFirst + 4 * static_cast<uintptr_t>(size.width) - 1;
  return !(dstLast > srcFirst && srcLast > dstFirst);
}

template <bool kMean>
void ScaleImage(ScaleKernel kernel, const float* src, int srcStep, uint8_t* dst, int dstStep,
                ImageSize size, float scale) {
  const auto width = static_cast<size_t>(size.width);
  const bool vectors = SeparateBuffers(src, dst, dstStep, size);
  for (int y = 0; y < size.height; ++y) {
    const float* in = RowAt(src, srcStep, y);
    uint8_t* out = RowAt(dst, dstStep, y);
    if (vectors) {
      kernel(in, out, width, scale);
    } else {
      for (size_t x = 0; x < width; ++x) {
        const float v = LoadElement(in + x);
        out[x] = kMean ? ToneMapMeanByte(scale, v) : ToneMapLinearByte(scale, v);
      }
    }
  }
}

}  // namespace

Status ZYL_CALL ToneMapLinear_32f8u_C1R(const float* src, int srcStep, uint8_t* dst, int dstStep,
                                        ImageSize size) {
  ZYL_CHECKS(NotNull(src, dst), SizeAtLeast(size));
  float reference;
  ImageMaxKernel_32f_C1R(src, srcStep, size.width, size.height, &reference);
  if (0 > reference) return StatusNegativeReferenceWarning;
  if (!(reference > FLT_MIN)) return FillImage_8u_C1R(0, dst, dstStep, size.width, size.height);
  const float scale = 255.0f / reference;
  ScaleImage<false>(ZYL_DISPATCH(ScaleRowLinear), src, srcStep, dst, dstStep, size, scale);
  return StatusOk;
}

Status ZYL_CALL ToneMapMean_32f8u_C1R(const float* src, int srcStep, uint8_t* dst, int dstStep,
                                      ImageSize size) {
  ZYL_CHECKS(NotNull(src, dst), SizeAtLeast(size));
  double sum;
  ImageSumExactRowsKernel_32f_C1R(src, srcStep, &sum, size.width, size.height, SumHintFast);
  // The mean over width x height samples, the count in 64 bits.
  const double mean = sum / static_cast<double>(static_cast<int64_t>(size.width) * size.height);
  const double reference = mean + mean;
  if (0 > reference) return StatusNegativeReferenceWarning;
  if (!(reference > static_cast<double>(FLT_MIN))) {
    FillImage_8u_C1R(0, dst, dstStep, size.width, size.height);
    return StatusOk;
  }
  const auto scale = static_cast<float>(255.0 / reference);
  ScaleImage<true>(ZYL_DISPATCH(ScaleRowMean), src, srcStep, dst, dstStep, size, scale);
  return StatusOk;
}

}  // namespace zyl
#endif  // HWY_ONCE
