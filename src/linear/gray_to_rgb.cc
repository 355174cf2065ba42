// Gray to RGB: vector rows that store each gray vector three times interleaved (and alpha as the
// fourth channel), finished pixel by pixel. Float images are copied as 32-bit patterns.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "linear/gray_to_rgb.cc"
#include "hwy/foreach_target.h"  // IWYU pragma: keep
#include "hwy/highway.h"
#include "linear/gray_to_rgb.h"
#include "simd/blocks-inl.h"

HWY_BEFORE_NAMESPACE();
namespace zyl {
namespace HWY_NAMESPACE {
namespace {

// Lanes(d) gray elements to pixels of kChannels elements while whole vectors fit, then single
// pixels. Every store covers exactly the bytes of its pixels.
template <int kChannels, typename T>
HWY_INLINE void ExpandRow(const T* src, T* dst, size_t width, T alpha) {
  size_t x = 0;
  auto kernel = [&](auto d, size_t i) ZYL_KERNEL_INLINE {
    const auto g = hn::LoadU(d, src + i);
    if constexpr (kChannels == 3) {
      hn::StoreInterleaved3(g, g, g, d, dst + 3 * i);
    } else {
      hn::StoreInterleaved4(g, g, g, hn::Set(d, alpha), d, dst + 4 * i);
    }
  };
  ForEachBlock<16 / sizeof(T)>(hn::ScalableTag<T>(), x, width, kernel);
  for (; x < width; ++x) GrayToRgbPixel<kChannels>(src + x, dst + kChannels * x, alpha);
}

void Row8uC3(const uint8_t* s, uint8_t* d, size_t n) { ExpandRow<3, uint8_t>(s, d, n, 0); }
void Row8uC4(const uint8_t* s, uint8_t* d, size_t n, uint8_t a) { ExpandRow<4>(s, d, n, a); }
void Row16uC3(const uint16_t* s, uint16_t* d, size_t n) { ExpandRow<3, uint16_t>(s, d, n, 0); }
void Row16uC4(const uint16_t* s, uint16_t* d, size_t n, uint16_t a) { ExpandRow<4>(s, d, n, a); }
void Row32C3(const uint32_t* s, uint32_t* d, size_t n) { ExpandRow<3, uint32_t>(s, d, n, 0); }
void Row32C4(const uint32_t* s, uint32_t* d, size_t n, uint32_t a) { ExpandRow<4>(s, d, n, a); }

}  // namespace
}  // namespace HWY_NAMESPACE
}  // namespace zyl
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
#include <cstring>

#include "frame/checks.h"
#include "frame/image_loop.h"
#include "simd/dispatch.h"
#include "zylcc/linear.h"

namespace zyl {

HWY_EXPORT(Row8uC3);
HWY_EXPORT(Row8uC4);
HWY_EXPORT(Row16uC3);
HWY_EXPORT(Row16uC4);
HWY_EXPORT(Row32C3);
HWY_EXPORT(Row32C4);

namespace {

// Float rows as 32-bit patterns.
const uint32_t* Bits(const float* p) { return reinterpret_cast<const uint32_t*>(p); }
uint32_t* Bits(float* p) { return reinterpret_cast<uint32_t*>(p); }

// Every export: src and dst null, then the size; then the rows, alpha passed on.
template <typename Row, typename T, typename... Alpha>
Status Expand(Row row, const T* src, int srcStep, T* dst, int dstStep, ImageSize size,
              Alpha... alpha) {
  ZYL_CHECKS(NotNull(src, dst), SizeAtLeast(size));
  PixelRowsLoop(row, src, srcStep, dst, dstStep, size, alpha...);
  return StatusOk;
}

}  // namespace

Status ZYL_CALL GrayToRGB_8u_C1C3R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep,
                                   ImageSize size) {
  return Expand(ZYL_DISPATCH(Row8uC3), src, srcStep, dst, dstStep, size);
}
Status ZYL_CALL GrayToRGB_8u_C1C4R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep,
                                   ImageSize size, uint8_t alpha) {
  return Expand(ZYL_DISPATCH(Row8uC4), src, srcStep, dst, dstStep, size, alpha);
}
Status ZYL_CALL GrayToRGB_16u_C1C3R(const uint16_t* src, int srcStep, uint16_t* dst, int dstStep,
                                    ImageSize size) {
  return Expand(ZYL_DISPATCH(Row16uC3), src, srcStep, dst, dstStep, size);
}
Status ZYL_CALL GrayToRGB_16u_C1C4R(const uint16_t* src, int srcStep, uint16_t* dst, int dstStep,
                                    ImageSize size, uint16_t alpha) {
  return Expand(ZYL_DISPATCH(Row16uC4), src, srcStep, dst, dstStep, size, alpha);
}
Status ZYL_CALL GrayToRGB_32f_C1C3R(const float* src, int srcStep, float* dst, int dstStep,
                                    ImageSize size) {
  return Expand(ZYL_DISPATCH(Row32C3), Bits(src), srcStep, Bits(dst), dstStep, size);
}
Status ZYL_CALL GrayToRGB_32f_C1C4R(const float* src, int srcStep, float* dst, int dstStep,
                                    ImageSize size, float alpha) {
  uint32_t alphaBits;
  std::memcpy(&alphaBits, &alpha, sizeof alphaBits);
  return Expand(ZYL_DISPATCH(Row32C4), Bits(src), srcStep, Bits(dst), dstStep, size, alphaBits);
}

}  // namespace zyl
#endif  // HWY_ONCE
