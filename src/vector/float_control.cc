// The control protocol of the power routines, on the register accesses of frame/fp_control.h.
#include "vector/float_control.h"

namespace zyl {

__attribute__((noinline)) void EnterPowFloatControl(PowFloatControl* saved) {
  saved->x87Word = ReadX87ControlWord();
  saved->x87Changed = (saved->x87Word & kX87ExceptionMasks) != kX87ExceptionMasks;
  if (saved->x87Changed) {
    // Pending exceptions would trap at the next x87 instruction once unmasked again, so the
    // flags go before the masks change.
    ClearX87Exceptions();
    WriteX87ControlWord(static_cast<uint16_t>(saved->x87Word | kX87ExceptionMasks));
  }
  saved->mxcsr = ReadMxcsr();
  saved->mxcsrChanged = (saved->mxcsr & kMxcsrControlMask) != kMxcsrPowControl;
  if (saved->mxcsrChanged) {
    // The caller's exception flags stay; only the control field changes.
    WriteMxcsr((saved->mxcsr & ~kMxcsrControlMask) + kMxcsrPowControl);
  }
}

__attribute__((noinline)) void LeavePowFloatControl(const PowFloatControl& saved) {
  ClearX87Exceptions();
  if (saved.x87Changed) WriteX87ControlWord(saved.x87Word);
  if (saved.mxcsrChanged) {
    // The caller's register as it was, flags included: what the call raised is dropped.
    WriteMxcsr(saved.mxcsr);
  } else {
    const uint32_t now = ReadMxcsr();
    if ((now & kMxcsrErrorFlags) != 0) WriteMxcsr(now & ~kMxcsrErrorFlags);
  }
}

}  // namespace zyl
