// Lane routines of the power function: the scalar code that computes the elements a vector
// kernel must not be trusted with (zeros, subnormals, negatives, infinities, NaNs, results out
// of the fast range). Each reads one element (and the exponent), writes one binary32 result and
// returns a lane code; a non-zero code becomes the status of the call.
#ifndef ZYLCC_SRC_VECTOR_POW_LANES_H_
#define ZYLCC_SRC_VECTOR_POW_LANES_H_

#include <cstdint>

namespace zyl {

// Lane codes (also positive Status values of the power routines, i.e. warnings).
constexpr int32_t kLaneOk = 0;
// A zero where the power has a pole (the reciprocal-type kernels).
constexpr int32_t kLanePole = 18;
// No real result, or a pole of the general power.
constexpr int32_t kLaneNoRealResult = 19;

// x^e with the special values of IEEE 754-2008 pow, in double precision and rounded once:
// code 19 for a zero base with a negative exponent and for a negative base with a finite
// non-integer exponent.
int32_t PowLaneSpecial(const float* x, const float* e, float* result);

// The correctly rounded power |x|^e (x finite and non-zero, e finite), negated when `negate`:
// the regular case of PowLaneSpecial.
float PowRegular(float x, float e, bool negate);

// sqrt(x), correctly rounded; 19 for a negative x (-0 gives -0).
int32_t PowHalfLane(const float* x, float* result);
// 1/sqrt(x), correctly rounded; 18 for a zero, 19 for a negative x.
int32_t PowMinusHalfLane(const float* x, float* result);
// x^1.5 in single precision, within one unit of the correctly rounded value; 19 for x < 0.
int32_t PowThreeHalvesLane(const float* x, float* result);
// 1/x by one division; 18 for a zero.
int32_t PowMinusOneLane(const float* x, float* result);
// Cube root (sign kept), in single precision; always 0.
int32_t PowThirdLane(const float* x, float* result);
// |x|^(2/3), in single precision; always 0.
int32_t PowTwoThirdsLane(const float* x, float* result);
// Inverse cube root (sign kept), in double precision; 18 for a zero.
int32_t PowMinusThirdLane(const float* x, float* result);

using PowUnaryLane = int32_t (*)(const float* x, float* result);

}  // namespace zyl

#endif  // ZYLCC_SRC_VECTOR_POW_LANES_H_
