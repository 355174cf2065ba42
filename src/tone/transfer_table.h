// The BT.709 transfer curve as lookup tables, one per direction and depth.
//
//   forward f(x) = 4.5x for x < 0.018, else 1.099x^0.45 - 0.099
//   inverse g(y) = y/4.5 for y < 0.0812, else ((y + 0.099)/1.099)^(1/0.45)
//
// A table of M + 1 entries (M = 255 or 65535) holds at i the curve at i/M computed in double,
// scaled by M, rounded to float (ties to even) and then to the nearest integer (ties to even):
// the float step moves 198 entries of the 16-bit forward table and 54 of the inverse one away
// from the directly rounded double product. The two segments of each direction do not meet: the
// 16-bit inverse table falls once, at its knee (5321 gives 1182, 5322 gives 1179).
//
// The tables are constant data written by make_transfer_tables.py (exact arithmetic, the power
// correctly rounded to double), so no platform's libm decides an entry. The integer gamma
// functions and the gamma-corrected CbYCr 4:2:2 encoder read them.
#ifndef ZYLCC_SRC_TONE_TRANSFER_TABLE_H_
#define ZYLCC_SRC_TONE_TRANSFER_TABLE_H_

#include <cstdint>

namespace zyl {

extern const uint8_t kTransferTableFwd8u[256];
extern const uint8_t kTransferTableInv8u[256];
extern const uint16_t kTransferTableFwd16u[65536];
extern const uint16_t kTransferTableInv16u[65536];

}  // namespace zyl

#endif  // ZYLCC_SRC_TONE_TRANSFER_TABLE_H_
