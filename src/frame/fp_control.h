// The calling thread's floating-point control registers, for the few calls that set them: the
// raw accesses to MXCSR and the x87 control and status words, and the protocol of the colour
// twists that convert floats to integers rounding to nearest, ties to even, whatever mode the
// caller selected. (The power routines' own protocol, built on the same accesses, is in
// vector/float_control.h.)
//
// Every access is an intrinsic or a volatile asm statement with a memory clobber, so it stays in
// program order with the calls around it.
//
// RunRoundingToNearest(body): reads MXCSR; only if its rounding field is not round-to-nearest,
// sets that field to nearest (the other bits as they were), runs body, and then loads the whole
// saved register back (control bits and status flags alike, so flags raised during the call are
// dropped). When the caller already rounds to nearest, MXCSR is neither written before nor after.
// The wrapper is not inlined and the work inside goes through calls to the dispatched kernels, so
// no float operation of the caller or of the body moves across the register writes.
#ifndef ZYLCC_SRC_FRAME_FP_CONTROL_H_
#define ZYLCC_SRC_FRAME_FP_CONTROL_H_

#include <xmmintrin.h>

#include <cstdint>

namespace zyl {

inline uint32_t ReadMxcsr() {
  __asm__ __volatile__("" : : : "memory");
  return _mm_getcsr();
}

inline void WriteMxcsr(uint32_t value) {
  _mm_setcsr(value);
  __asm__ __volatile__("" : : : "memory");
}

inline uint16_t ReadX87ControlWord() {
  uint16_t word;
  __asm__ __volatile__("fnstcw %0" : "=m"(word) : : "memory");
  return word;
}

inline void WriteX87ControlWord(uint16_t word) {
  __asm__ __volatile__("fldcw %0" : : "m"(word) : "memory");
}

inline uint16_t ReadX87StatusWord() {
  uint16_t word;
  __asm__ __volatile__("fnstsw %0" : "=m"(word) : : "memory");
  return word;
}

inline void ClearX87Exceptions() { __asm__ __volatile__("fnclex" : : : "memory"); }

// MXCSR's rounding-control field (bits 13 and 14; 0 selects round to nearest, ties to even).
inline constexpr uint32_t kMxcsrRounding = 0x6000;

// Reads MXCSR; if its rounding field differs from `mode`, writes it back with that field set to
// `mode`. Returns MXCSR as it was on entry.
inline __attribute__((noinline)) uint32_t SetRoundingNearest(uint32_t mode) {
  const uint32_t saved = ReadMxcsr();
  if ((saved & kMxcsrRounding) != mode) WriteMxcsr((saved & ~kMxcsrRounding) | mode);
  return saved;
}

// Loads `saved` into MXCSR, the whole register.
inline __attribute__((noinline)) void RestoreFloatControl(uint32_t saved) { WriteMxcsr(saved); }

template <class Body>
__attribute__((noinline)) void RunRoundingToNearest(const Body& body) {
  const uint32_t saved = SetRoundingNearest(0);
  body();
  if ((saved & kMxcsrRounding) != 0) RestoreFloatControl(saved);
}

}  // namespace zyl

#endif  // ZYLCC_SRC_FRAME_FP_CONTROL_H_
