// RGB to CIE XYZ and back: 8-bit, 16-bit unsigned and signed, float; three channels or four with
// alpha (channel 3 of the destination kept). The rules compute in 32-bit lanes
// (simd/lanes32-inl.h); each export checks its pointers and size, turns byte steps into element
// steps and loops the rows.
#undef HWY_TARGET_INCLUDE
// Multiplies each pixel's three channels by a 3x3 matrix, with one stateless rule struct per
// direction and element kind. A rule's operator() takes whole vectors of 32-bit lanes, while its
// Block and Tail take one pixel through the scalar functions of linear/xyz.h. The two must agree
// exactly, or the output would depend on the vector width. The row macros bind a rule to an
// element type, and the exports at the end name the resulting rows. The rules and rows are
// compiled again for each target, the exports only once.
#define HWY_TARGET_INCLUDE "linear/xyz.cc"
#include "linear/xyz.h"

#include "hwy/foreach_target.h"  // IWYU pragma: keep
#include "hwy/highway.h"
#include "simd/lanes32-inl.h"
#include "simd/lanes32.h"
#include "simd/row_split.h"

HWY_BEFORE_NAMESPACE();
namespace zyl {
namespace HWY_NAMESPACE {
namespace {

// (m[i][0]·p0 + m[i][1]·p1) + m[i][2]·p2 for i = 0, 1, 2 on float lanes.
template <class DF, class VF = hn::Vec<DF>>
HWY_INLINE void FloatMatrix(DF df, const float (&m)[3][3], VF p0, VF p1, VF p2, VF& o0, VF& o1,
                            VF& o2) {
  // Separate Mul and Add, grouped as in xyz::MatrixRow: a fused multiply-add or another grouping
  // could round the last bit differently from the scalar form.
  const auto row = [&](const float(&r)[3]) ZYL_KERNEL_INLINE {
    return hn::Add(hn::Add(hn::Mul(hn::Set(df, r[0]), p0), hn::Mul(hn::Set(df, r[1]), p1)),
                   hn::Mul(hn::Set(df, r[2]), p2));
  };
  o0 = row(m[0]);
  o1 = row(m[1]);
  o2 = row(m[2]);
}

// (m[i][0]·p0 + m[i][1]·p1 + m[i][2]·p2) >> kShift on int32 lanes.
template <int kShift, class DW, class VW = hn::Vec<DW>>
HWY_INLINE void FixedMatrix(DW dw, const int32_t (&m)[3][3], VW p0, VW p1, VW p2, VW& o0, VW& o1,
                            VW& o2) {
  // The shift comes after the sum, so the fractions of the three products carry into the result;
  // shifting each product first could lose up to 2.
  const auto row = [&](const int32_t(&r)[3]) ZYL_KERNEL_INLINE {
    return hn::ShiftRight<kShift>(
        hn::Add(hn::Add(hn::Mul(p0, hn::Set(dw, r[0])), hn::Mul(p1, hn::Set(dw, r[1]))),
                hn::Mul(p2, hn::Set(dw, r[2]))));
  };
  o0 = row(m[0]);
  o1 = row(m[1]);
  o2 = row(m[2]);
}

// For inputs in 0..1 only Z can pass 1: white (1, 1, 1) gives Z of about 1.089, stored as 1, while
// X is about 0.95.
struct ForwardFloat : NoFinishingRun {
  static constexpr bool kOffset16s = false;
  template <class DF, class VF>
  HWY_INLINE void operator()(DF df, VF r, VF g, VF b, VF& x, VF& y, VF& z) const {
    FloatMatrix(df, RgbToXyzMatrix::kM, r, g, b, x, y, z);
    z = hn::Min(hn::Max(z, hn::Zero(df)), hn::Set(df, 1.0f));
  }
  void Block(const float* in, float* out) const {
    PutTriple(RgbToXyzFloat(in[0], in[1], in[2]), out);
  }
  void Tail(const float* in, float* out) const { Block(in, out); }
};

struct InverseFloat : NoFinishingRun {
  static constexpr bool kOffset16s = false;
  template <class DF, class VF>
  HWY_INLINE void operator()(DF df, VF x, VF y, VF z, VF& r, VF& g, VF& b) const {
    // XyzToRgbFloat lets a NaN through where the forward Z turns it into 0, so the two clamps are
    // not interchangeable.
    FloatMatrix(df, XyzToRgbMatrix::kM, x, y, z, r, g, b);
    r = ClampToUnit(df, r);
    g = ClampToUnit(df, g);
    b = ClampToUnit(df, b);
  }
  void Block(const float* in, float* out) const {
    PutTriple(XyzToRgbFloat(in[0], in[1], in[2]), out);
  }
  void Tail(const float* in, float* out) const { Block(in, out); }
};

// 16-bit images: the float matrix on int32 lanes converted to float, truncated back.
template <class Matrix, typename T, class Narrow>
struct Matrix16 : NoFinishingRun {
  static constexpr bool kOffset16s = true;  // only 16s images take the offset
  template <class DW, class VW>
  HWY_INLINE void operator()(DW dw, VW p0, VW p1, VW p2, VW& o0, VW& o1, VW& o2) const {
    // No offset is added here, so 16s lanes must arrive as s + 32768. Values up to 65535 convert
    // to float exactly.
    const hn::Rebind<float, DW> df;
    hn::Vec<decltype(df)> f0, f1, f2;
    FloatMatrix(df, Matrix::kM, hn::ConvertTo(df, p0), hn::ConvertTo(df, p1), hn::ConvertTo(df, p2),
                f0, f1, f2);
    // ConvertTo truncates toward zero like the static_cast in XyzMatrix16; results may still be
    // negative or above 65535 and need the narrowing step.
    o0 = hn::ConvertTo(dw, f0);
    o1 = hn::ConvertTo(dw, f1);
    o2 = hn::ConvertTo(dw, f2);
  }
  void Block(const T* in, T* out) const {
    // For uint16_t, -1 becomes 65535 and the offset is 0; for int16_t it stays negative and the
    // offset is 32768. The offset does not cancel out: a 16s pixel (0, 0, 0) has X of about 31144
    // before 32768 is taken off, hence about -1624.
    constexpr int32_t kOffset = sizeof(T) == 2 && static_cast<T>(-1) < 0 ? 32768 : 0;
    PutTriple(XyzMatrix16(Matrix::kM, in[0] + kOffset, in[1] + kOffset, in[2] + kOffset), out,
              Narrow());
  }
  void Tail(const T* in, T* out) const { Block(in, out); }
};

// Block and tail differ visibly. For white (255, 255, 255) the Q15 Y row sums to 32768 and gives
// 255, but the Q16 row sums to 65534 and gives 16711170 >> 16 = 254. Moving a pixel between block
// and tail therefore changes the output.
struct Forward8 : BlocksOf8Or4 {
  static constexpr bool kOffset16s = false;
  template <class DW, class VW>
  HWY_INLINE void operator()(DW dw, VW r, VW g, VW b, VW& x, VW& y, VW& z) const {
    FixedMatrix<15>(dw, XyzFixedPoint::kForwardQ15, r, g, b, x, y, z);
  }
  void Block(const uint8_t* in, uint8_t* out) const {
    PutTriple(RgbToXyz8Block(in[0], in[1], in[2]), out, Saturating<uint8_t>());
  }
  void Tail(const uint8_t* in, uint8_t* out) const {
    PutTriple(RgbToXyz8Tail(in[0], in[1], in[2]), out, Saturating<uint8_t>());
  }
};

// The Q13 table cannot be rebuilt from the Q16 one: -100738 / 8 is about -12592, yet Q13 holds
// -12591.
struct Inverse8 : BlocksOf8Or4 {
  static constexpr bool kOffset16s = false;
  template <class DW, class VW>
  HWY_INLINE void operator()(DW dw, VW x, VW y, VW z, VW& r, VW& g, VW& b) const {
    // Negative entries make negative sums: (0, 1, 0) gives red -12591 >> 13 = -2, which saturation
    // turns into 0.
    FixedMatrix<13>(dw, XyzFixedPoint::kInverseQ13, x, y, z, r, g, b);
  }
  void Block(const uint8_t* in, uint8_t* out) const {
    PutTriple(XyzToRgb8Block(in[0], in[1], in[2]), out, Saturating<uint8_t>());
  }
  void Tail(const uint8_t* in, uint8_t* out) const {
    PutTriple(XyzToRgb8Tail(in[0], in[1], in[2]), out, Saturating<uint8_t>());
  }
};

using Forward16u = Matrix16<RgbToXyzMatrix, uint16_t, Saturating<uint16_t>>;
using Forward16s = Matrix16<RgbToXyzMatrix, int16_t, SaturatingOffset16s>;
using Inverse16u = Matrix16<XyzToRgbMatrix, uint16_t, Saturating<uint16_t>>;
using Inverse16s = Matrix16<XyzToRgbMatrix, int16_t, SaturatingOffset16s>;

// The exports refer to these names with C3 or AC4 appended, so a rename has to be made in both
// places.
ZYL_LANES32_ROWS(RgbToXyzRow8u, Forward8, uint8_t)
ZYL_LANES32_ROWS(RgbToXyzRow16u, Forward16u, uint16_t)
ZYL_LANES32_ROWS(RgbToXyzRow16s, Forward16s, int16_t)
ZYL_LANES32_ROWS(RgbToXyzRow32f, ForwardFloat, float)
ZYL_LANES32_ROWS(XyzToRgbRow8u, Inverse8, uint8_t)
ZYL_LANES32_ROWS(XyzToRgbRow16u, Inverse16u, uint16_t)
ZYL_LANES32_ROWS(XyzToRgbRow16s, Inverse16s, int16_t)
ZYL_LANES32_ROWS(XyzToRgbRow32f, InverseFloat, float)

}  // namespace
}  // namespace HWY_NAMESPACE
}  // namespace zyl
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
#include "simd/lanes32.h"
#include "zylcc/linear.h"

namespace zyl {

// The element type must match that of the row, since byte steps are converted by its size: 1200
// bytes are 300 float elements.
ZYL_ELEMENT_ROWS_EXPORT(RGBToXYZ_8u_C3R, uint8_t, RgbToXyzRow8uC3)
ZYL_ELEMENT_ROWS_EXPORT(RGBToXYZ_8u_AC4R, uint8_t, RgbToXyzRow8uAC4)
ZYL_ELEMENT_ROWS_EXPORT(RGBToXYZ_16u_C3R, uint16_t, RgbToXyzRow16uC3)
ZYL_ELEMENT_ROWS_EXPORT(RGBToXYZ_16u_AC4R, uint16_t, RgbToXyzRow16uAC4)
ZYL_ELEMENT_ROWS_EXPORT(RGBToXYZ_16s_C3R, int16_t, RgbToXyzRow16sC3)
ZYL_ELEMENT_ROWS_EXPORT(RGBToXYZ_16s_AC4R, int16_t, RgbToXyzRow16sAC4)
ZYL_ELEMENT_ROWS_EXPORT(RGBToXYZ_32f_C3R, float, RgbToXyzRow32fC3)
ZYL_ELEMENT_ROWS_EXPORT(RGBToXYZ_32f_AC4R, float, RgbToXyzRow32fAC4)
ZYL_ELEMENT_ROWS_EXPORT(XYZToRGB_8u_C3R, uint8_t, XyzToRgbRow8uC3)
ZYL_ELEMENT_ROWS_EXPORT(XYZToRGB_8u_AC4R, uint8_t, XyzToRgbRow8uAC4)
ZYL_ELEMENT_ROWS_EXPORT(XYZToRGB_16u_C3R, uint16_t, XyzToRgbRow16uC3)
ZYL_ELEMENT_ROWS_EXPORT(XYZToRGB_16u_AC4R, uint16_t, XyzToRgbRow16uAC4)
ZYL_ELEMENT_ROWS_EXPORT(XYZToRGB_16s_C3R, int16_t, XyzToRgbRow16sC3)
ZYL_ELEMENT_ROWS_EXPORT(XYZToRGB_16s_AC4R, int16_t, XyzToRgbRow16sAC4)
ZYL_ELEMENT_ROWS_EXPORT(XYZToRGB_32f_C3R, float, XyzToRgbRow32fC3)
ZYL_ELEMENT_ROWS_EXPORT(XYZToRGB_32f_AC4R, float, XyzToRgbRow32fAC4)

}  // namespace zyl
#endif  // HWY_ONCE
