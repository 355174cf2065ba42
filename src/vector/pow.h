// The array power function: dst[i] = src[i]^e for i = 0..len-1, for every binary32 exponent.
// Internal API of the library (the float gamma functions call PowConstant_32f); no export.
//
// PowConstant_32f runs the body in slot 0 of a constant dispatch table, PowConstantBody_32f. It
// recognises the exponent by its exact bit pattern: +-0 fill with 1.0f, 1 copies, 2..9 are
// repeated products, -1..-4 reciprocals (of the products), 0.5, -0.5 and 1.5 have kernels of
// their own, and every other exponent takes the general path. Slots 1 and 2 hold two other
// bodies of the same function, one more accurate (double precision, below 0.7 ulp) and one faster
// (no tables, relative error of order 1e-4), with kernels of their own; nothing selects them.
//
// Every routine checks len < 1 (StatusSizeError), then a null src, then a null dst
// (StatusNullPointerError), before it writes anything or touches the floating-point control
// state; it then runs under the protocol of vector/float_control.h. The status is 0, or the lane
// code (18: a zero where the power has a pole; 19: no real result, or a pole of the general
// power) of the last element, in index order, whose lane routine reported one. src and dst may
// be the same array; otherwise they must not overlap.
#ifndef ZYLCC_SRC_VECTOR_POW_H_
#define ZYLCC_SRC_VECTOR_POW_H_

#include <cstdint>

#include "zylcc/types.h"

namespace zyl {

using PowBody = Status (*)(const float* src, float e, float* dst, int32_t len);
using PowKernel = Status (*)(const float* src, float* dst, int32_t len);

Status PowConstant_32f(const float* src, float e, float* dst, int32_t len);

// The three bodies, and the table that holds them (slot 0 is the one PowConstant_32f runs).
Status PowConstantBody_32f(const float* src, float e, float* dst, int32_t len);
Status PowConstantBodyAccurate_32f(const float* src, float e, float* dst, int32_t len);
Status PowConstantBodyFast_32f(const float* src, float e, float* dst, int32_t len);
extern const PowBody kPowConstantDispatch[3];

// Kernels of the special exponents of slot 0.
Status PowHalf_32f(const float* src, float* dst, int32_t len);         // x^0.5
Status PowMinusHalf_32f(const float* src, float* dst, int32_t len);    // x^-0.5
Status PowThreeHalves_32f(const float* src, float* dst, int32_t len);  // x^1.5
Status PowMinusOne_32f(const float* src, float* dst, int32_t len);     // x^-1

// Kernels of the accurate body.
Status PowHalfAccurate_32f(const float* src, float* dst, int32_t len);
Status PowMinusHalfAccurate_32f(const float* src, float* dst, int32_t len);
Status PowThreeHalvesAccurate_32f(const float* src, float* dst, int32_t len);
Status PowMinusOneAccurate_32f(const float* src, float* dst, int32_t len);

// Kernels of the fast body.
Status PowHalfFast_32f(const float* src, float* dst, int32_t len);
Status PowMinusHalfFast_32f(const float* src, float* dst, int32_t len);
Status PowThreeHalvesFast_32f(const float* src, float* dst, int32_t len);
Status PowMinusOneFast_32f(const float* src, float* dst, int32_t len);
Status PowThirdFast_32f(const float* src, float* dst, int32_t len);      // x^(1/3)
Status PowMinusThirdFast_32f(const float* src, float* dst, int32_t len); // x^(-1/3)
Status PowTwoThirdsFast_32f(const float* src, float* dst, int32_t len);  // x^(2/3)

}  // namespace zyl

#endif  // ZYLCC_SRC_VECTOR_POW_H_
