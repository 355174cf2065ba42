// AHD demosaicing of 8- and 16-bit mosaics: the exports, their region split and the band calls.
#include <cstddef>
#include <cstdint>

#include "ahd/ahd_engine.h"
#include "ahd/ahd_interior.h"
#include "ahd/ahd_split.h"
#include "demosaic/bayer.h"
#include "frame/checks.h"
#include "zylcc/ahd.h"

namespace zyl {
namespace {

// The checks in order (pointers, image size, grid; then, for a non-empty trimmed region only,
// the work area and its step), then the interior and the bands one after the other on the same
// work area. Work rows are `workStep` bytes apart and must hold the trimmed width + 6 elements.
template <typename T, typename Kernel>
Status DemosaicAhd(Kernel interior, Kernel band, const T* src, ImageRect srcRoi, ImageSize srcSize,
                   int srcStep, T* dst, int dstStep, BayerGrid grid, T* workBuffer,
                   std::ptrdiff_t workStep) {
  ZYL_CHECKS(NotNull(src, dst), SizeAtLeast(srcSize, 5, 5),
             IsBayerGrid(grid) ? StatusOk : StatusBayerGridError);
  const AhdSplit split = SplitAhdRegion(srcRoi, srcSize, grid);
  const AhdRect& r = split.region;
  if (r.Empty()) return StatusOk;
  ZYL_CHECKS(NotNull(workBuffer),
             workStep < (r.w + 6) * static_cast<int64_t>(sizeof(T)) ? StatusStepError : StatusOk);

  AhdBandCall call{reinterpret_cast<const uint8_t*>(src),
                   srcStep,
                   {},
                   nullptr,
                   dstStep,
                   reinterpret_cast<uint8_t*>(workBuffer),
                   workStep,
                   srcSize.width - 1,
                   srcSize.height - 1,
                   grid};
  // Every destination row lies exactly dstStep bytes after the one before.
  const auto destination = [&](const AhdRect& rect) {
    return reinterpret_cast<uint8_t*>(dst) + (rect.y - r.y) * static_cast<std::ptrdiff_t>(dstStep) +
           3 * (rect.x - r.x) * static_cast<std::ptrdiff_t>(sizeof(T));
  };
  if (!split.interior.Empty()) {
    call.band = split.interior;
    call.dst = destination(split.interior);
    interior(call);
  }
  for (int k = 0; k < split.bandCount; ++k) {
    call.band = split.bands[k].rect;
    call.dst = destination(call.band);
    band(call);
  }
  return StatusOk;
}

}  // namespace

Status ZYL_CALL DemosaicAHD_8u_C1C3R(const uint8_t* src, ImageRect srcRoi, ImageSize srcSize,
                                     int srcStep, uint8_t* dst, int dstStep, BayerGrid grid,
                                     uint8_t* workBuffer, int workBufferStep) {
  return DemosaicAhd(AhdInterior_8u, AhdBand_8u, src, srcRoi, srcSize, srcStep, dst, dstStep, grid,
                     workBuffer, workBufferStep);
}

// 16-bit work rows start at whole elements: the step's lowest bit is cleared.
Status ZYL_CALL DemosaicAHD_16u_C1C3R(const uint16_t* src, ImageRect srcRoi, ImageSize srcSize,
                                      int srcStep, uint16_t* dst, int dstStep, BayerGrid grid,
                                      uint16_t* workBuffer, int workBufferStep) {
  return DemosaicAhd(AhdInterior_16u, AhdBand_16u, src, srcRoi, srcSize, srcStep, dst, dstStep,
                     grid, workBuffer, workBufferStep & ~std::ptrdiff_t{1});
}

}  // namespace zyl
