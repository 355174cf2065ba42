/*
 * Makes a valid call, alters its arguments and checks both the returned status and the memory left
 * behind. ExpectChecks runs each table row on each export it lists, the ExportShape overload
 * supplies images and an adapter to the generic call, and the Image overload fills the images,
 * builds the arguments, applies the change and makes the call once. The images are marked after
 * filling and before the call, as the final comparisons need.
 */
#include "support/check_order.h"

namespace zyl::test {

// A null side is recorded twice: a pixel-order export receives src[0] itself, while a planar one
// receives the array, which SrcPlanes() then returns as null.
void Change::Apply(CallArgs& a) const {
  if (nullSrc_) {
    a.src[0] = nullptr;
    a.srcArrayNull = true;
  }
  if (nullDst_) {
    a.dst[0] = nullptr;
    a.dstArrayNull = true;
  }
  // -1 means no change, because 0 is a real plane; k must stay below 4.
  if (nullSrcPlane_ >= 0) a.src[nullSrcPlane_] = nullptr;
  if (nullDstPlane_ >= 0) a.dst[nullDstPlane_] = nullptr;
  if (setWidth_) a.size.width = width_;
  if (setHeight_) a.size.height = height_;
  if (setSrcStep_) a.srcStep.fill(srcStep_);
  if (setDstStep_) a.dstStep.fill(dstStep_);
  if (setAlpha_) a.alpha = alpha_;
}

std::string Change::Describe() const {
  std::string s;
  const auto add = [&s](const std::string& part) { s += (s.empty() ? "" : ", ") + part; };
  if (nullSrc_) add("null source");
  if (nullDst_) add("null destination");
  if (nullSrcPlane_ >= 0) add("null source plane " + std::to_string(nullSrcPlane_));
  if (nullDstPlane_ >= 0) add("null destination plane " + std::to_string(nullDstPlane_));
  if (setWidth_) add("width " + std::to_string(width_));
  if (setHeight_) add("height " + std::to_string(height_));
  if (setSrcStep_) add("source step " + std::to_string(srcStep_));
  if (setDstStep_) add("destination step " + std::to_string(dstStep_));
  if (setAlpha_) add("alpha " + std::to_string(alpha_));
  return s.empty() ? "valid call" : s;
}

void ExpectCheck(Image& src, Image& dst, const Invoke& call, const Change& change, Status expected,
                 ImageSize size, double alpha) {
  src.FillSource(20);
  dst.Fill(30);
  src.Mark();
  dst.Mark();
  CallArgs a;
  // Entries past the image's own planes stay null with step 0.
  for (int k = 0; k < src.PlaneCount() && k < 4; ++k) {
    a.src[k] = src.plane(k).First();
    a.srcStep[k] = src.step(k);
  }
  for (int k = 0; k < dst.PlaneCount() && k < 4; ++k) {
    a.dst[k] = dst.plane(k).First();
    a.dstStep[k] = dst.step(k);
  }
  a.size = size;
  a.alpha = alpha;
  change.Apply(a);
  EXPECT_EQ(call(a), expected) << change.Describe();
  EXPECT_TRUE(src.Unchanged()) << "source, " << change.Describe();
  // A successful call may write the destination, so it must stay untouched only where failure is
  // expected.
  if (expected < 0) {
    EXPECT_TRUE(dst.Unchanged()) << "destination, " << change.Describe();
  }
}

void ExpectCheck(const ExportShape& e, const Change& change, Status expected, ImageSize size) {
  // Larger than the default 4 by 2 size, so a row may ask for 4 by 4 and stay inside.
  constexpr int kWidth = 16, kHeight = 4;
  ASSERT_NE(e.call, nullptr) << e.name << " has no standard shapes";
  Image src(e.src, e.srcElementBytes, kWidth, kHeight);
  Image dst(e.dst, e.dstElementBytes, kWidth, kHeight);
  const bool srcPlanar = IsPlanar(e.src), dstPlanar = IsPlanar(e.dst);
  ExpectCheck(
      src, dst,
      [&e, srcPlanar, dstPlanar](const CallArgs& a) {
        // A pixel-order side is passed as its pointer, which the generic call reads from [0].
        return e.call(srcPlanar ? a.SrcPlanes() : a.src.data(), a.srcStep[0],
                      dstPlanar ? a.DstPlanes() : a.dst.data(), a.dstStep[0], a.size, a.alpha);
      },
      change, expected, size);
}

void ExpectChecks(const std::vector<CheckCase>& table, ImageSize size) {
  for (const CheckCase& c : table) {
    for (const char* name : c.exports) {
      SCOPED_TRACE(std::string(name) + ": " + c.change.Describe());
      ExpectCheck(BuiltExport(name), c.change, c.expected, size);
    }
  }
}

}  // namespace zyl::test
