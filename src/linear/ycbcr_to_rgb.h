// YCbCr (studio range: luma 16..235, chroma centred on 128) back to RGB: the inverse of the
// BT.601 and of the "709CSC" (BT.709) studio-range sets, in six integer forms. A row takes one
// form in its vector blocks and one (often another) in the pixels after them:
//   A  BT.601 in eighths, rounded                  blocks of the BT.601 P3C3R and C3R forms;
//   B  sixteenths, rounded, green subtracted       every pixel of the P3C4R forms (BT.601 and
//      (a BT.601 and a 709CSC set)                 709CSC), the blocks of RGB P3C4R;
//   C  709CSC sixteenths, green added              every pixel of BGR 709CSC P3C3R;
//   D  BT.601 sixteenths, truncated                blocks of P3R;
//   E  BT.601 16-bit fraction, rounded             the finishing run after forms A and B;
//   F  BT.601 16-bit fraction, rounding k          every pixel of AC4R (k = 0), the finishing
//                                                  run of P3R (k = 32768).
// The constants are exact: the forms differ by one unit in some results, and those differences
// are part of each function's output.
#ifndef ZYLCC_SRC_LINEAR_YCBCR_TO_RGB_H_
#define ZYLCC_SRC_LINEAR_YCBCR_TO_RGB_H_

#include "linear/to_rgb_forms.h"

namespace zyl {

// Luma (Y - 16)·128 and chroma (C - 128)·128 in the 16-bit forms: p(x, c) = floor(x·c / 512).
// Fields: luma offset, shift, factor; chroma shift; cRv, cGu, cGv, cBu; green subtracted;
// rounding, shift.
inline constexpr HighHalfForm kYcbcr601Eighths{
    16, 7, 4769, 7, 6537, 1605, 3330, 8263, true, 4, 3};
inline constexpr HighHalfForm kYcbcr601Sixteenths{
    16, 7, 9535, 7, 13074, 3211, 6660, 16523, true, 8, 4};
inline constexpr HighHalfForm kYcbcr709Sixteenths{
    16, 7, 9535, 7, 14688, 1745, 4375, 17326, true, 8, 4};
inline constexpr HighHalfForm kYcbcr709SixteenthsGreenAdded{
    16, 7, 9535, 7, 14688, -1745, -4375, 17326, false, 8, 4};
// Form D: 9536 on luma and 3203 on the blue-difference green term, no rounding constant.
inline constexpr HighHalfForm kYcbcr601Truncated{
    16, 7, 9536, 7, 13074, -3203, -6660, 16523, false, 0, 4};

// Fields: luma offset; cY, cRv, cGu, cGv, cBu; rounding of red and blue, of green.
inline constexpr Q16Form kYcbcr601Q16Rounded{
    16, 76282, 104593, -25689, -53279, 132184, 32768, 32768};
inline constexpr Q16Form kYcbcr601Q16Floor{16, 76284, 104595, -25690, -53281, 132186, 0, 0};
inline constexpr Q16Form kYcbcr601Q16Half{
    16, 76284, 104595, -25690, -53281, 132186, 32768, 32768};

}  // namespace zyl

#endif  // ZYLCC_SRC_LINEAR_YCBCR_TO_RGB_H_
