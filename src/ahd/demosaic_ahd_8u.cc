// AHD demosaicing of 8-bit mosaics: the export, its region split and the band calls.
#include <cstddef>
#include <cstdint>

#include "ahd/ahd_engine.h"
#include "ahd/ahd_interior.h"
#include "ahd/ahd_split.h"
#include "demosaic/bayer.h"
#include "frame/checks.h"
#include "zylcc/ahd.h"

namespace zyl {

Status ZYL_CALL DemosaicAHD_8u_C1C3R(const uint8_t* src, ImageRect srcRoi, ImageSize srcSize,
                                     int srcStep, uint8_t* dst, int dstStep, BayerGrid grid,
                                     uint8_t* workBuffer, int workBufferStep) {
  ZYL_CHECKS(NotNull(src, dst), SizeAtLeast(srcSize, 5, 5),
             IsBayerGrid(grid) ? StatusOk : StatusBayerGridError);
  const AhdSplit split = SplitAhdRegion(srcRoi, srcSize, grid);
  const AhdRect& r = split.region;
  if (r.Empty()) return StatusOk;
  // The work area is needed only now: 30 rows of at least the trimmed width plus 6 bytes.
  ZYL_CHECKS(NotNull(workBuffer), workBufferStep < r.w + 6 ? StatusStepError : StatusOk);

  AhdBandCall call{src, srcStep, {}, nullptr, dstStep, workBuffer, workBufferStep,
                   srcSize.width - 1, srcSize.height - 1, grid};
  const auto destination = [&](const AhdRect& rect) {
    return dst + (rect.y - r.y) * static_cast<std::ptrdiff_t>(dstStep) + 3 * (rect.x - r.x);
  };
  if (!split.interior.Empty()) {
    call.band = split.interior;
    call.dst = destination(split.interior);
    AhdInterior_8u(call);
  }
  for (int k = 0; k < split.bandCount; ++k) {
    call.band = split.bands[k].rect;
    call.dst = destination(call.band);
    AhdBandEngine<AhdMirroredAccess>(call).Run();
  }
  return StatusOk;
}

}  // namespace zyl
