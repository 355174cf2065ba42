// Exhaustive checks over every 8-bit RGB colour, with bounded memory.
//
// The colours are taken in strips of an image that holds each of them (about 2^20 pixels a strip,
// so that a test holds a few tens of MiB whatever its layout, and ctest -j on many cores does not
// run out of memory). For each strip the reference is computed once and each compiled target's
// output is compared with it, so the reference costs one pass per export and process.
//
// Exhaustive tests carry "Exhaustive" in their names: the release build runs them, the sanitizer
// and Windows runs leave them out by name. One test per export lets ctest spread them over cores:
//
//   class FooExhaustive : public PerExport {};
//   TEST_P(FooExhaustive, EveryColour) {
//     ExpectEveryColour(BuiltExport(GetParam()), 4096,
//                       [](const Pixels<uint8_t>& rgb) { return Reference(rgb); });
//   }
//   ZYL_INSTANTIATE_PER_ROW(FooExhaustive, kFns);  // support/rows.h
#ifndef ZYLCC_TESTS_SUPPORT_EXHAUSTIVE_H_
#define ZYLCC_TESTS_SUPPORT_EXHAUSTIVE_H_

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>

#include "gtest/gtest.h"
#include "support/images.h"
#include "support/pixels.h"
#include "support/rows.h"
#include "support/targets.h"

namespace zyl::test {

// The 8-bit RGB colours, numbered: colour k has R = k >> 16, G = (k >> 8) & 255, B = k & 255.
inline constexpr int64_t kColourCount = int64_t{1} << 24;
constexpr uint8_t ColourR(int64_t k) { return static_cast<uint8_t>(k >> 16); }
constexpr uint8_t ColourG(int64_t k) { return static_cast<uint8_t>(k >> 8); }
constexpr uint8_t ColourB(int64_t k) { return static_cast<uint8_t>(k); }

// Rows of an image `width` pixels wide in which pixel p (counted row by row over the whole image)
// has colour p mod 2^24; ceil(2^24 / width) rows hold every colour. A width that is a multiple
// of every block size (4096) makes every pixel a block pixel; a width below one block makes every
// pixel a finishing-run pixel.
struct ColourStrip {
  int firstRow;         // the strip's first row in the whole image
  Pixels<uint8_t> rgb;  // the strip's rows: R, G, B a pixel
};

// Calls body for each strip in turn, and stops after a strip in which the test failed.
void ForEachColourStrip(int width, const std::function<void(const ColourStrip&)>& body);

// Every colour through a standard-shape export with a three-channel 8-bit source, on every
// compiled target, on strips of a `width`-wide image: `reference(rgb)` gives the expected
// channels for a strip's pixels, compared with the first channels of the output.
template <typename Reference>
void ExpectEveryColour(const ExportShape& e, int width, Reference&& reference) {
  ForEachColourStrip(width, [&](const ColourStrip& strip) {
    SCOPED_TRACE(std::string(e.name) + " width " + std::to_string(width) + " strip from row " +
                 std::to_string(strip.firstRow));
    const auto want = reference(strip.rgb);
    using TOut = typename std::decay_t<decltype(want)>::Value;
    ForEachTarget(
        [&](int64_t) { EXPECT_TRUE(SamePixels(Convert<TOut>(e, strip.rgb), want, strip.rgb)); });
  });
}

}  // namespace zyl::test

#endif  // ZYLCC_TESTS_SUPPORT_EXHAUSTIVE_H_
