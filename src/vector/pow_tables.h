// Constant tables of the power routines, generated once in high precision by
// make_pow_tables.py and written out as hex floats (pow_tables.cc), so that no value depends on
// a platform's libm. Each table is read-only for the life of the process.
#ifndef ZYLCC_SRC_VECTOR_POW_TABLES_H_
#define ZYLCC_SRC_VECTOR_POW_TABLES_H_

namespace zyl {

// General single-precision path, rows j = 0..64 (rows 65..67 pad the gathers of a vector):
// C = 1/(1 + j/64) to a multiple of 2^-8; T0 = -ln C truncated toward zero to a multiple of
// 2^-14; T1 = (-ln C - T0) rounded to binary32.
extern const float kPowLogT0[68];
extern const float kPowLogT1[68];
extern const float kPowLogC[68];

// Double-precision special lanes: c_i = round(2^28 / (256 + i)) / 2^20, i = 0..256 (so that a
// 24-bit significand times c_i is exact), -ln c_i as hi + lo, and 2^(j/128) as hi + lo.
extern const double kPowLaneRecip[257];
extern const double kPowLaneLogHi[257];
extern const double kPowLaneLogLo[257];
extern const double kPowLaneExp2Hi[128];
extern const double kPowLaneExp2Lo[128];

// x^1.5 lanes, mid_k = 1 + k/32 + 1/64: -1/mid_k, and mid_k^1.5 (rows 0..31) or
// mid_k^1.5 * 2^1.5 (rows 32..63) as binary32 hi + lo.
extern const float kThreeHalvesRecip[32];
extern const float kThreeHalvesHi[64];
extern const float kThreeHalvesLo[64];

// Third powers, row 32r + k for the significand interval k and the exponent residue r = 0..2:
// (mid_k 2^r)^(1/3) and ^(-1/3) truncated toward zero (fast kernels); the cube root as a
// truncated hi and a rounded lo (cube-root lanes); +1/mid_k truncated and (mid_k 2^r)^(2/3) as
// hi + lo (two-thirds lanes); (2^r (1 + j/32))^(-1/3) to a multiple of 2^-8, j = 0..31, and 0.5
// in row 96 (inverse cube-root lanes). The reciprocals -1/mid_k are kThreeHalvesRecip.
extern const float kCubeRootFast[96];
extern const float kInvCubeRootFast[96];
extern const float kCubeRootLaneHi[96];
extern const float kCubeRootLaneLo[96];
extern const float kTwoThirdsLaneRecip[32];
extern const float kTwoThirdsLaneHi[96];
extern const float kTwoThirdsLaneLo[96];
extern const double kInvCubeRootLane[97];

// Accurate body: entry c - 512 is -ln(c/512) for c <= 724 and ln(1024/c) for c >= 725; entry
// j of the second is the double nearest 2^(j/2048) times 0.9999999928394805.
extern const double kAccurateLog[513];
extern const double kAccurateExp2[2048];

}  // namespace zyl

#endif  // ZYLCC_SRC_VECTOR_POW_TABLES_H_
