// Analog YUV back to RGB: R = Y + 1.140·V', G = Y - 0.394·U' - 0.581·V', B = Y + 2.032·U', with
// U' = U - 128, V' = V - 128 and no luma offset (the inverse of AnalogYuvCoefficients), in five
// integer forms:
//   V1  eighths, rounded, green subtracted     blocks of C3C4R;
//   V2  whole units, every term floored        blocks of C3R;
//   V3  halves, every term and the sum floored blocks of P3C3R;
//   V4  16-bit fraction (74711 set), red and   every pixel of AC4R and the finishing run of C3R
//       blue rounded, green rounding kG        (kG = 0), the finishing run of C3C4R (kG = 32768);
//   V5  16-bit fraction (74710 set), floored   every pixel of P3R, the finishing run of P3C3R.
// The forms differ by one unit in some results, and those differences are part of each
// function's output.
#ifndef ZYLCC_SRC_LINEAR_YUV_TO_RGB_H_
#define ZYLCC_SRC_LINEAR_YUV_TO_RGB_H_

#include "linear/to_rgb_forms.h"

namespace zyl {

// Luma enters as 8Y, Y or 2Y; chroma (C - 128) is pre-shifted by 7, 3 or 4, so that each term is
// floor(x·c / 512), floor(x·c / 8192) or floor(x·c / 4096). Fields as in HighHalfForm: luma
// offset, shift, factor; chroma shift; cRv, cGu, cGv, cBu; green subtracted; rounding, shift.
inline constexpr HighHalfForm kYuvEighths{0, 3, 0, 7, 4669, 1614, 2380, 8323, true, 4, 3};
inline constexpr HighHalfForm kYuvUnits{0, 0, 0, 3, 9339, -3228, -4760, 16646, false, 0, 0};
inline constexpr HighHalfForm kYuvHalves{0, 1, 0, 4, 9338, -3227, -4759, 16645, false, 0, 1};

// Fields: luma offset; cY, cRv, cGu, cGv, cBu; rounding of red and blue, of green.
inline constexpr Q16Form kYuvQ16GreenFloor{0, 65536, 74711, -25821, -38076, 133169, 32768, 0};
inline constexpr Q16Form kYuvQ16GreenRounded{
    0, 65536, 74711, -25821, -38076, 133169, 32768, 32768};
inline constexpr Q16Form kYuvQ16Floor{0, 65536, 74710, -25820, -38075, 133168, 0, 0};

}  // namespace zyl

#endif  // ZYLCC_SRC_LINEAR_YUV_TO_RGB_H_
