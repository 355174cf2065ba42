// BGR and RGB to YCbCr 4:2:0 and YCrCb 4:2:0: a full-resolution Y plane and chroma subsampled by
// two in both directions, as two planes (P3) or one plane of Cb, Cr pairs (P2), with the BT.601,
// "709CSC" and "709HDTV" sets.
//
// Each pair of rows is converted on its own: the block region of the function's plan by its
// block form (rounding with luma offset 1026 or 1056, floored, or the HDTV form), the remaining
// 2x2 blocks by the set's Q16 pair form. An odd last row or column is neither read nor written
// and the call then returns StatusOddSizeWarning. The YCrCb twins run their YCbCr twin's kernel
// on the chroma planes in the other order.
#undef HWY_TARGET_INCLUDE
// Highway's foreach_target.h includes the file named here again for its other targets, so the path
// must be this file's own and resolve on the include path. The define has to come before that
// include, and the kernels must stay outside the HWY_ONCE section to be compiled per target.
#define HWY_TARGET_INCLUDE "encode/ycbcr420.cc"
#include "hwy/foreach_target.h"  // IWYU pragma: keep
#include "hwy/highway.h"
#include "encode/encoder-inl.h"

// Functions from here to HWY_AFTER_NAMESPACE are compiled with the current target's instruction
// set; a kernel moved outside the pair could fail to inline the vector operations it calls.
HWY_BEFORE_NAMESPACE();
namespace zyl {
namespace HWY_NAMESPACE {
namespace {

using encode::Layout420;
using encode::RowPair420;
using L = SourceLayout;
using Plan = BlockPlan;

// At width 22, k16_8 gives columns 0 to 15 to the block form, and the pair form takes the blocks
// at 16, 18 and 20. At width 23 the next start, 22, fails x + 2 <= width, so column 22 is left
// alone. Cb lands at byte x of the chroma row and Cr at x + 1.
void RowPairBgrAC4P2Csc(const EncodeRows& r, size_t w) {
  RowPair420<L::kBgrC4, Layout420::kTwoPlane, kBlockBt709Floor, kQuadBt709, Plan::k16_8>(r, w);
}
// Shares both forms with the two-plane kernel but not the plan, so near the right edge the two may
// change to the pair form at different columns. The block at column x stores one byte at x / 2 in
// each chroma plane.
void RowPairBgrAC4P3Csc(const EncodeRows& r, size_t w) {
  RowPair420<L::kBgrC4, Layout420::kPlanar, kBlockBt709Floor, kQuadBt709, Plan::k8_4>(r, w);
}
void RowPairBgrC3P2Csc(const EncodeRows& r, size_t w) {
  RowPair420<L::kBgrC3, Layout420::kTwoPlane, kBlockBt709Floor, kQuadBt709, Plan::k16_8>(r, w);
}
void RowPairBgrC3P3Csc(const EncodeRows& r, size_t w) {
  RowPair420<L::kBgrC3, Layout420::kPlanar, kBlockBt709Floor, kQuadBt709, Plan::k8_4>(r, w);
}
// The block form and the pair form must come from the same coefficient set; mixing sets would
// shift the colours at the column where the block region ends.
void RowPairBgrAC4P3Hdtv(const EncodeRows& r, size_t w) {
  RowPair420<L::kBgrC4, Layout420::kPlanar, kBlockHdtvFloor, kQuadHdtv, Plan::k8_4>(r, w);
}
// The rounding form computes Y as (products + offset) >> 6. Since 1026 = 16 * 64 + 2, black gives
// 16.
void RowPairBgrAC4P2(const EncodeRows& r, size_t w) {
  RowPair420<L::kBgrC4, Layout420::kTwoPlane, kBlock420Bt601Round1026, kQuadBt601, Plan::k16_8>(
      r, w);
}
// Floors its products where the two-plane kernel for the same source rounds them, so their Y
// planes can differ. If the block region ends at column 12, vectors cover 0 to 7 and Block420
// covers 8 to 11 with the same block form in scalar code.
void RowPairBgrAC4P3(const EncodeRows& r, size_t w) {
  RowPair420<L::kBgrC4, Layout420::kPlanar, kBlockBt601Floor, kQuadBt601, Plan::k16_8_4>(r, w);
}
void RowPairBgrC3P2(const EncodeRows& r, size_t w) {
  RowPair420<L::kBgrC3, Layout420::kTwoPlane, kBlock420Bt601Round1026, kQuadBt601, Plan::k16_8>(
      r, w);
}
// The larger offset rounds Y up sooner: products summing to 40 give (40 + 1056) >> 6 = 17, where
// 1026 would give 16.
void RowPairBgrC3P3(const EncodeRows& r, size_t w) {
  RowPair420<L::kBgrC3, Layout420::kPlanar, kBlock420Bt601Round1056, kQuadBt601, Plan::k16_8>(
      r, w);
}
void RowPairRgbC3P2(const EncodeRows& r, size_t w) {
  RowPair420<L::kRgbC3, Layout420::kTwoPlane, kBlock420Bt601Round1026, kQuadBt601, Plan::k16_8>(
      r, w);
}
// Uses offset 1026 where the BGR three-plane kernel uses 1056, so swapping the source channels and
// sharing one kernel would change output bytes.
void RowPairRgbC3P3(const EncodeRows& r, size_t w) {
  RowPair420<L::kRgbC3, Layout420::kPlanar, kBlock420Bt601Round1026, kQuadBt601, Plan::k16_8>(
      r, w);
}
void RowPairRgbC4P2(const EncodeRows& r, size_t w) {
  RowPair420<L::kRgbC4, Layout420::kTwoPlane, kBlock420Bt601Round1026, kQuadBt601, Plan::k16_8>(
      r, w);
}
// Writes Cb to chroma[0] like the other planar kernels, although its caller wants Cr first; the
// exchange happens in the destination passed to the loop.
void RowPairRgbAC4P3(const EncodeRows& r, size_t w) {
  RowPair420<L::kRgbC4, Layout420::kPlanar, kBlockBt601Floor, kQuadBt601, Plan::k16_8_4>(r, w);
}

}  // namespace
}  // namespace HWY_NAMESPACE
}  // namespace zyl
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
#include "frame/checks.h"
#include "simd/dispatch.h"
#include "zylcc/encode.h"

namespace zyl {

// Builds the table of this kernel's per-target versions for run-time selection. It must sit in the
// namespace that directly encloses HWY_NAMESPACE, and once per program, hence inside HWY_ONCE.
HWY_EXPORT(RowPairBgrAC4P2Csc);
HWY_EXPORT(RowPairBgrAC4P3Csc);
HWY_EXPORT(RowPairBgrC3P2Csc);
HWY_EXPORT(RowPairBgrC3P3Csc);
HWY_EXPORT(RowPairBgrAC4P3Hdtv);
HWY_EXPORT(RowPairBgrAC4P2);
HWY_EXPORT(RowPairBgrAC4P3);
HWY_EXPORT(RowPairBgrC3P2);
HWY_EXPORT(RowPairBgrC3P3);
HWY_EXPORT(RowPairRgbC3P2);
HWY_EXPORT(RowPairRgbC3P3);
HWY_EXPORT(RowPairRgbC4P2);
HWY_EXPORT(RowPairRgbAC4P3);

namespace {

using RowPairKernel = void (*)(const EncodeRows&, size_t);

// The two-plane forms: the three pointers, then the size (minimum minSize by minSize).
Status TwoPlane(RowPairKernel kernel, int minSize, const uint8_t* src, int srcStep,
                uint8_t* dstY, int dstYStep, uint8_t* dstCbCr, int dstCbCrStep, ImageSize size) {
  // With minSize 1 a 1x1 image passes; the loop then has 1 / 2 = 0 groups, so nothing is written
  // and the call ends with the odd-size warning.
  ZYL_CHECKS(NotNull(src, dstY, dstCbCr), SizeAtLeast(size, minSize, minSize));
  // For a 5x3 image this runs one group: rows 0 and 1 give two luma rows and chroma row 0, four
  // bytes wide, and source row 2 is not visited.
  EncodeLoop<2>(kernel, PixelSource(src, srcStep),
                TwoPlaneDest(dstY, dstYStep, dstCbCr, dstCbCrStep), size);
  return OddSizeStatus(size, 2, 2);
}

// The three-plane forms: every pointer (the planes and the step array included), then the size,
// at least 2x2. A YCrCb twin passes its chroma planes exchanged.
Status ThreePlane(RowPairKernel kernel, bool swapChroma, const uint8_t* src, int srcStep,
                  uint8_t* const dst[3], const int dstStep[3], ImageSize size) {
  // The order matters: dst must be known non-null before its three entries are tested, and dstStep
  // before PlanarDest reads it.
  ZYL_CHECKS(NotNull(src, dst), PlanesNotNull(dst, 3), NotNull(dstStep),
             SizeAtLeast(size, 2, 2));
  const EncodeDest planes = PlanarDest(dst, dstStep);
  // The exchange moves each step along with its plane, so a twin's Cb goes to dst[2] with
  // dstStep[2] and its Cr to dst[1] with dstStep[1].
  EncodeLoop<2>(kernel, PixelSource(src, srcStep), swapChroma ? SwappedChroma(planes) : planes,
                size);
  return OddSizeStatus(size, 2, 2);
}

}  // namespace

Status ZYL_CALL BGRToYCbCr420_709CSC_8u_AC4P2R(const uint8_t* src, int srcStep, uint8_t* dstY,
                                               int dstYStep, uint8_t* dstCbCr, int dstCbCrStep,
                                               ImageSize size) {
  // The minimum of 2 rejects an image of one row or one column, which the BT.601 two-plane
  // functions accept.
  return TwoPlane(ZYL_DISPATCH(RowPairBgrAC4P2Csc), 2, src, srcStep, dstY, dstYStep, dstCbCr,
                  dstCbCrStep, size);
}

Status ZYL_CALL BGRToYCbCr420_709CSC_8u_AC4P3R(const uint8_t* src, int srcStep,
                                               uint8_t* const dst[3], const int dstStep[3],
                                               ImageSize size) {
  return ThreePlane(ZYL_DISPATCH(RowPairBgrAC4P3Csc), false, src, srcStep, dst, dstStep, size);
}

Status ZYL_CALL BGRToYCbCr420_709CSC_8u_C3P2R(const uint8_t* src, int srcStep, uint8_t* dstY,
                                              int dstYStep, uint8_t* dstCbCr, int dstCbCrStep,
                                              ImageSize size) {
  return TwoPlane(ZYL_DISPATCH(RowPairBgrC3P2Csc), 2, src, srcStep, dstY, dstYStep, dstCbCr,
                  dstCbCrStep, size);
}

Status ZYL_CALL BGRToYCbCr420_709CSC_8u_C3P3R(const uint8_t* src, int srcStep,
                                              uint8_t* const dst[3], const int dstStep[3],
                                              ImageSize size) {
  return ThreePlane(ZYL_DISPATCH(RowPairBgrC3P3Csc), false, src, srcStep, dst, dstStep, size);
}

Status ZYL_CALL BGRToYCbCr420_709HDTV_8u_AC4P3R(const uint8_t* src, int srcStep,
                                                uint8_t* const dst[3], const int dstStep[3],
                                                ImageSize size) {
  return ThreePlane(ZYL_DISPATCH(RowPairBgrAC4P3Hdtv), false, src, srcStep, dst, dstStep, size);
}

Status ZYL_CALL BGRToYCbCr420_8u_AC4P2R(const uint8_t* src, int srcStep, uint8_t* dstY,
                                        int dstYStep, uint8_t* dstCbCr, int dstCbCrStep,
                                        ImageSize size) {
  return TwoPlane(ZYL_DISPATCH(RowPairBgrAC4P2), 1, src, srcStep, dstY, dstYStep, dstCbCr,
                  dstCbCrStep, size);
}

Status ZYL_CALL BGRToYCbCr420_8u_AC4P3R(const uint8_t* src, int srcStep, uint8_t* const dst[3],
                                        const int dstStep[3], ImageSize size) {
  return ThreePlane(ZYL_DISPATCH(RowPairBgrAC4P3), false, src, srcStep, dst, dstStep, size);
}

Status ZYL_CALL BGRToYCbCr420_8u_C3P2R(const uint8_t* src, int srcStep, uint8_t* dstY,
                                       int dstYStep, uint8_t* dstCbCr, int dstCbCrStep,
                                       ImageSize size) {
  // A 1x2 image passes the minimum and runs one group, but the kernel finds no complete pair, so
  // the destination stays unchanged.
  return TwoPlane(ZYL_DISPATCH(RowPairBgrC3P2), 1, src, srcStep, dstY, dstYStep, dstCbCr,
                  dstCbCrStep, size);
}

Status ZYL_CALL BGRToYCbCr420_8u_C3P3R(const uint8_t* src, int srcStep, uint8_t* const dst[3],
                                       const int dstStep[3], ImageSize size) {
  return ThreePlane(ZYL_DISPATCH(RowPairBgrC3P3), false, src, srcStep, dst, dstStep, size);
}

Status ZYL_CALL BGRToYCrCb420_709CSC_8u_AC4P3R(const uint8_t* src, int srcStep,
                                               uint8_t* const dst[3], const int dstStep[3],
                                               ImageSize size) {
  // Same kernel as the YCbCr twin, so the Y plane is identical and the chroma bytes differ in
  // plane alone.
  return ThreePlane(ZYL_DISPATCH(RowPairBgrAC4P3Csc), true, src, srcStep, dst, dstStep, size);
}

Status ZYL_CALL BGRToYCrCb420_709CSC_8u_C3P3R(const uint8_t* src, int srcStep,
                                              uint8_t* const dst[3], const int dstStep[3],
                                              ImageSize size) {
  return ThreePlane(ZYL_DISPATCH(RowPairBgrC3P3Csc), true, src, srcStep, dst, dstStep, size);
}

Status ZYL_CALL BGRToYCrCb420_8u_AC4P3R(const uint8_t* src, int srcStep, uint8_t* const dst[3],
                                        const int dstStep[3], ImageSize size) {
  return ThreePlane(ZYL_DISPATCH(RowPairBgrAC4P3), true, src, srcStep, dst, dstStep, size);
}

Status ZYL_CALL BGRToYCrCb420_8u_C3P3R(const uint8_t* src, int srcStep, uint8_t* const dst[3],
                                       const int dstStep[3], ImageSize size) {
  return ThreePlane(ZYL_DISPATCH(RowPairBgrC3P3), true, src, srcStep, dst, dstStep, size);
}

Status ZYL_CALL RGBToYCbCr420_8u_C3P2R(const uint8_t* src, int srcStep, uint8_t* dstY,
                                       int dstYStep, uint8_t* dstCbCr, int dstCbCrStep,
                                       ImageSize size) {
  return TwoPlane(ZYL_DISPATCH(RowPairRgbC3P2), 1, src, srcStep, dstY, dstYStep, dstCbCr,
                  dstCbCrStep, size);
}

// Unlike the other three-plane forms: the size (1x1 and larger) is tested before the planes and
// the step array.
Status ZYL_CALL RGBToYCbCr420_8u_C3P3R(const uint8_t* src, int srcStep, uint8_t* const dst[3],
                                       const int dstStep[3], ImageSize size) {
  // A null plane combined with an empty size therefore reports the size error, where ThreePlane
  // would report the null pointer. Routing this function through ThreePlane would change that and
  // also reject one-row and one-column images.
  ZYL_CHECKS(NotNull(src, dst), SizeAtLeast(size), PlanesNotNull(dst, 3), NotNull(dstStep));
  EncodeLoop<2>(ZYL_DISPATCH(RowPairRgbC3P3), PixelSource(src, srcStep), PlanarDest(dst, dstStep),
                size);
  return OddSizeStatus(size, 2, 2);
}

Status ZYL_CALL RGBToYCbCr420_8u_C4P2R(const uint8_t* src, int srcStep, uint8_t* dstY,
                                       int dstYStep, uint8_t* dstCbCr, int dstCbCrStep,
                                       ImageSize size) {
  return TwoPlane(ZYL_DISPATCH(RowPairRgbC4P2), 1, src, srcStep, dstY, dstYStep, dstCbCr,
                  dstCbCrStep, size);
}

Status ZYL_CALL RGBToYCrCb420_8u_AC4P3R(const uint8_t* src, int srcStep, uint8_t* const dst[3],
                                        const int dstStep[3], ImageSize size) {
  // Passing true puts Cr in dst[1] and Cb in dst[2].
  return ThreePlane(ZYL_DISPATCH(RowPairRgbAC4P3), true, src, srcStep, dst, dstStep, size);
}

}  // namespace zyl
#endif  // HWY_ONCE
