// The floating-point control protocol of the power routines. Every power routine, after its
// argument checks, masks the six x87 exceptions and gives MXCSR the control field 0x1F80 (all SSE
// exceptions masked, round to nearest even, no flush-to-zero, no denormals-are-zero), each only
// where the caller's state differs; on return it clears the x87 exception flags, loads back what
// it changed, and, where it kept the caller's MXCSR, clears that register's invalid, denormal,
// divide-by-zero, overflow and underflow flags while the precision flag stays. So the arithmetic
// of a call never traps, always rounds to nearest and keeps subnormals, whatever the caller set.
#ifndef ZYLCC_SRC_VECTOR_FLOAT_CONTROL_H_
#define ZYLCC_SRC_VECTOR_FLOAT_CONTROL_H_

#include <cstdint>

#include "frame/fp_control.h"

namespace zyl {

// MXCSR's control field (exception masks, rounding, flush-to-zero, denormals-are-zero) and the
// value the power routines want there.
constexpr uint32_t kMxcsrControlMask = 0xFFC0;
constexpr uint32_t kMxcsrPowControl = 0x1F80;
// MXCSR's invalid, denormal, divide-by-zero, overflow and underflow flags (not precision).
constexpr uint32_t kMxcsrErrorFlags = 0x1F;
// The x87 control word's six exception masks.
constexpr uint16_t kX87ExceptionMasks = 0x3F;

// What a power routine keeps while it runs: the caller's registers and what it changed.
struct PowFloatControl {
  uint16_t x87Word;
  uint32_t mxcsr;
  bool x87Changed;
  bool mxcsrChanged;
};

// The first step of a power routine after its checks, and the last before it returns. Neither is
// inlined, so no arithmetic of the caller moves across them.
void EnterPowFloatControl(PowFloatControl* saved);
void LeavePowFloatControl(const PowFloatControl& saved);

// Enter on construction, leave on destruction. The work in between goes through a call to a
// kernel (an indirect call for the vector kernels), which the compiler cannot move across the
// register writes.
class PowFloatScope {
 public:
  PowFloatScope() { EnterPowFloatControl(&saved_); }
  ~PowFloatScope() { LeavePowFloatControl(saved_); }
  PowFloatScope(const PowFloatScope&) = delete;
  PowFloatScope& operator=(const PowFloatScope&) = delete;

 private:
  PowFloatControl saved_;
};

}  // namespace zyl

#endif  // ZYLCC_SRC_VECTOR_FLOAT_CONTROL_H_
