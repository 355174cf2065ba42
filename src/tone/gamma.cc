// Forward and inverse BT.709 gamma of 8-bit and 16-bit images (C3, AC4, P3 and their in-place
// forms) by lookup in the transfer tables.
//
// Checks: the pointers (P3: source array, destination array, source planes, destination
// planes), then the size, then every step below 1 (rows running upwards are not accepted). C3
// rows convert 3 x width elements, AC4 rows channels 0..2 of each pixel (the destination's
// channel 3 is never written), P3 images plane 0 completely, then plane 1, then plane 2.
#include "tone/gamma.h"

#include <cstddef>
#include <cstdint>

#include "frame/checks.h"
#include "frame/image.h"
#include "frame/image_loop.h"
#include "zylcc/tone.h"

namespace zyl {
namespace {

// Row work shared by the two-image and in-place forms. It checks nothing itself, so callers run
// their checks first. src and dst may be the same image with the same step, because both lookup
// helpers load an element before storing to its position. A kChannels other than 3 takes the
// four-element path.
template <typename T, int kChannels>
void GammaRows(const T* table, const T* src, int srcStep, T* dst, int dstStep, ImageSize size) {
  const auto row = [table](const T* in, T* out, std::size_t width) {
    if constexpr (kChannels == 3) {
      // One table serves all three channels, so the interleaved row is treated as one flat run. At
      // width 5 that is 15 elements: 8-bit rows take one 8-byte word and 7 single elements, 16-bit
      // rows three words and 3 single elements.
      GammaLookupRun(table, in, out, 3 * width);
    } else {
      // The count here is pixels, not elements; the helper itself advances by 4 elements per
      // pixel.
      GammaLookupAC4(table, in, out, width);
    }
  };
  PixelRowsLoop(row, src, srcStep, dst, dstStep, size);
}

template <typename T, bool kForward, int kChannels>
Status GammaPixels(const T* src, int srcStep, T* dst, int dstStep, ImageSize size) {
  ZYL_CHECKS(NotNull(src, dst), SizeAtLeast(size), StepsPositive(srcStep, dstStep));
  GammaRows<T, kChannels>(GammaTable<T, kForward>(), src, srcStep, dst, dstStep, size);
  return StatusOk;
}

// Passes one pointer and one step as both source and destination, so each result lands on the
// element it was looked up from.
template <typename T, bool kForward, int kChannels>
Status GammaPixelsInPlace(T* srcDst, int srcDstStep, ImageSize size) {
  ZYL_CHECKS(NotNull(srcDst), SizeAtLeast(size), StepsPositive(srcDstStep));
  GammaRows<T, kChannels>(GammaTable<T, kForward>(), srcDst, srcDstStep, srcDst, srcDstStep,
                          size);
  return StatusOk;
}

// Expects checked arguments. One step serves all three planes of an image, while source and
// destination steps may differ.
template <typename T, bool kForward>
void GammaPlanes(const T* const src[3], int srcStep, T* const dst[3], int dstStep,
                 ImageSize size) {
  const T* table = GammaTable<T, kForward>();
  // A negative int would become a huge count in this cast, so the size check has to come before
  // this call.
  const auto width = static_cast<std::size_t>(size.width);
  for (int k = 0; k < 3; ++k) {
    for (int y = 0; y < size.height; ++y) {
      // A plane holds one element per pixel, hence width and not 3 * width.
      GammaLookupRun(table, RowAt(src[k], srcStep, y), RowAt(dst[k], dstStep, y), width);
    }
  }
}

template <typename T, bool kForward>
Status GammaP3(const T* const src[3], int srcStep, T* const dst[3], int dstStep, ImageSize size) {
  // The arrays are tested before their entries, since testing the planes of a null array would
  // read through null.
  ZYL_CHECKS(NotNull(src, dst), PlanesNotNull(src, 3), PlanesNotNull(dst, 3), SizeAtLeast(size),
             StepsPositive(srcStep, dstStep));
  GammaPlanes<T, kForward>(src, srcStep, dst, dstStep, size);
  return StatusOk;
}

template <typename T, bool kForward>
Status GammaIP3(T* const srcDst[3], int srcDstStep, ImageSize size) {
  ZYL_CHECKS(NotNull(srcDst), PlanesNotNull(srcDst, 3), SizeAtLeast(size),
             StepsPositive(srcDstStep));
  // Copies three pointers, no pixels, to give the source side a const view of the same planes. It
  // reads the array's entries, so it must stay below the checks.
  const T* const src[3] = {srcDst[0], srcDst[1], srcDst[2]};
  GammaPlanes<T, kForward>(src, srcDstStep, srcDst, srcDstStep, size);
  return StatusOk;
}

}  // namespace

// The six layouts of one depth and direction.
#define ZYL_GAMMA_INTEGER_EXPORTS(Dir, kForward, Depth, T)                                      \
  Status ZYL_CALL Gamma##Dir##_##Depth##_C3R(const T* src, int srcStep, T* dst, int dstStep,    \
                                             ImageSize size) {                                 \
    return GammaPixels<T, kForward, 3>(src, srcStep, dst, dstStep, size);                      \
  }                                                                                             \
  Status ZYL_CALL Gamma##Dir##_##Depth##_C3IR(T* srcDst, int srcDstStep, ImageSize size) {      \
    return GammaPixelsInPlace<T, kForward, 3>(srcDst, srcDstStep, size);                       \
  }                                                                                             \
  Status ZYL_CALL Gamma##Dir##_##Depth##_AC4R(const T* src, int srcStep, T* dst, int dstStep,   \
                                              ImageSize size) {                                \
    return GammaPixels<T, kForward, 4>(src, srcStep, dst, dstStep, size);                      \
  }                                                                                             \
  Status ZYL_CALL Gamma##Dir##_##Depth##_AC4IR(T* srcDst, int srcDstStep, ImageSize size) {     \
    return GammaPixelsInPlace<T, kForward, 4>(srcDst, srcDstStep, size);                       \
  }                                                                                             \
  Status ZYL_CALL Gamma##Dir##_##Depth##_P3R(const T* const src[3], int srcStep,                \
                                             T* const dst[3], int dstStep, ImageSize size) {   \
    return GammaP3<T, kForward>(src, srcStep, dst, dstStep, size);                             \
  }                                                                                             \
  Status ZYL_CALL Gamma##Dir##_##Depth##_IP3R(T* const srcDst[3], int srcDstStep,               \
                                              ImageSize size) {                                \
    return GammaIP3<T, kForward>(srcDst, srcDstStep, size);                                    \
  }

// Dir and Depth only form the names; kForward and T select the table. Nothing ties the pairs
// together, so a mismatched line would still compile and convert with another table than its name
// says. This line defines GammaFwd_8u_C3R, for example, as GammaPixels<uint8_t, true, 3>.
ZYL_GAMMA_INTEGER_EXPORTS(Fwd, true, 8u, uint8_t)
ZYL_GAMMA_INTEGER_EXPORTS(Inv, false, 8u, uint8_t)
ZYL_GAMMA_INTEGER_EXPORTS(Fwd, true, 16u, uint16_t)
ZYL_GAMMA_INTEGER_EXPORTS(Inv, false, 16u, uint16_t)

#undef ZYL_GAMMA_INTEGER_EXPORTS

}  // namespace zyl
