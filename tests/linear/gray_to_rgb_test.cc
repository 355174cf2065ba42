// Gray to RGB: every element copied bit for bit into channels 0, 1, 2 and alpha into channel 3,
// for all widths (vectors and single pixels), rows at odd addresses flush against protected pages,
// float NaN payloads and -0, and the argument checks, on every vector target.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "support/check_order.h"
#include "support/images.h"
#include "support/pixels.h"
#include "support/targets.h"
#include "zylcc.h"

namespace zyl::test {
namespace {

// Random bit patterns as elements of T (any float bits: NaN payloads, -0, subnormals).
template <typename T>
Pixels<T> RandomBits(int width, int height, uint32_t seed) {
  using Bits = std::conditional_t<sizeof(T) == 4, uint32_t, T>;
  const Pixels<Bits> bits = RandomPixels<Bits>(width, height, 1, seed);
  Pixels<T> p(width, height, 1);
  std::memcpy(p.values.data(), bits.values.data(), bits.values.size() * sizeof(T));
  return p;
}

template <typename T>
Pixels<T> Expanded(const Pixels<T>& gray, int channels, T alpha) {
  return MapPixels<T>(gray, channels, [&](int, int, const T* g, T* out) {
    for (int c = 0; c < 3; ++c) std::memcpy(out + c, g, sizeof(T));
    if (channels == 4) std::memcpy(out + 3, &alpha, sizeof(T));
  });
}

template <typename T>
void ExpectExpands(const char* name, int channels, T alpha, const Geometry& g) {
  const int widths[] = {1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 31, 32, 33, 63, 64, 65, 70, 129};
  for (const int width : widths) {
    SCOPED_TRACE(std::string(name) + " width " + std::to_string(width) + " " + Describe(g));
    const Pixels<T> in = RandomBits<T>(width, 3, width);
    // Convert checks the status, the source unchanged and every byte outside the rows (the byte
    // after each row's last pixel included).
    EXPECT_TRUE(SamePixels(Convert<T>(BuiltExport(name), in, g, 5, static_cast<double>(alpha)),
                           Expanded(in, channels, alpha)));
  }
}

class GrayToRgb : public PerTarget {};

TEST_P(GrayToRgb, CopiesEveryElement) {
  for (const Geometry& g : {Geometry{}, Geometry{6, 0, true}, Geometry{4, 0, false, Flush::kStart}}) {
    ExpectExpands<uint8_t>("zyliGrayToRGB_8u_C1C3R", 3, 0, g);
    ExpectExpands<uint8_t>("zyliGrayToRGB_8u_C1C4R", 4, 201, g);
    ExpectExpands<uint16_t>("zyliGrayToRGB_16u_C1C3R", 3, 0, g);
    ExpectExpands<uint16_t>("zyliGrayToRGB_16u_C1C4R", 4, 54321, g);
    ExpectExpands<float>("zyliGrayToRGB_32f_C1C3R", 3, 0, g);
    ExpectExpands<float>("zyliGrayToRGB_32f_C1C4R", 4, -2.5f, g);
  }
}

// Steps are byte distances used unchanged: 16-bit and float rows at odd addresses, flush
// against a protected page at either end.
TEST_P(GrayToRgb, RowsAtOddAddresses) {
  for (const Flush flush : {Flush::kEnd, Flush::kStart}) {
    const Geometry g{3, 1, false, flush};
    ExpectExpands<uint16_t>("zyliGrayToRGB_16u_C1C3R", 3, 0, g);
    ExpectExpands<uint16_t>("zyliGrayToRGB_16u_C1C4R", 4, 7, g);
    ExpectExpands<float>("zyliGrayToRGB_32f_C1C3R", 3, 0, g);
    ExpectExpands<float>("zyliGrayToRGB_32f_C1C4R", 4, 1.0f, g);
  }
}

// NaN with a payload, -0 and a signalling NaN as gray and as alpha keep their bits.
TEST_P(GrayToRgb, FloatBitPatterns) {
  const uint32_t patterns[] = {0x7FC12345u, 0x80000000u, 0x7F800001u, 0xFF812345u, 0x00000001u};
  for (const uint32_t alphaBits : patterns) {
    Pixels<float> in(11, 1, 1);
    for (int x = 0; x < 11; ++x) std::memcpy(in.At(x, 0), &patterns[x % 5], 4);
    float alpha;
    std::memcpy(&alpha, &alphaBits, 4);
    Image src(Shape::C1, 4, 11, 1), dst(Shape::C4, 4, 11, 1);
    Pack(in, src);
    ASSERT_EQ(zyliGrayToRGB_32f_C1C4R(src.First<const float>(), src.step(), dst.First<float>(),
                                      dst.step(), {11, 1}, alpha),
              StatusOk);
    EXPECT_TRUE(SamePixels(Unpack<float>(dst), Expanded(in, 4, alpha)));
  }
}

ZYL_INSTANTIATE_PER_TARGET(GrayToRgb);

const std::vector<const char*> kAll = {"zyliGrayToRGB_8u_C1C3R",  "zyliGrayToRGB_8u_C1C4R",
                                       "zyliGrayToRGB_16u_C1C3R", "zyliGrayToRGB_16u_C1C4R",
                                       "zyliGrayToRGB_32f_C1C3R", "zyliGrayToRGB_32f_C1C4R"};

const std::vector<CheckCase> kChecks = {
    {kAll, Change().NullSrc().Width(0), StatusNullPointerError},
    {kAll, Change().NullDst(), StatusNullPointerError},
    {kAll, Change().Width(0), StatusSizeError},
    {kAll, Change().Height(0), StatusSizeError},
    {kAll, Change().Width(-1).Height(-1), StatusSizeError},
    {kAll, Change(), StatusOk},
};

TEST(GrayToRgbChecks, StatusAndDestinationUntouched) { ExpectChecks(kChecks); }

}  // namespace
}  // namespace zyl::test
