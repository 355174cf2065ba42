// Export stubs for x86-64 ELF: each exported name is one indirect jump through its slot of
// zylEntryTable, so the caller's arguments and return address reach the implementation
// unchanged and the implementation returns straight to the caller.
//
// Built with control-flow protection (-fcf-protection sets __CET__), every stub starts with
// endbr64, as an indirect call must land on it, and the object carries the GNU property note
// that marks it as such: without the note the linker clears the marking of the whole library.

#if defined(__CET__) && (__CET__ & 1)
#define ZYL_ENDBR endbr64;
#else
#define ZYL_ENDBR
#endif

#define ZYL_STUB(name, ordinal)                          \
  .globl name;                                           \
  .type name, @function;                                 \
  .p2align 4;                                            \
  name:                                                  \
  .cfi_startproc;                                        \
  ZYL_ENDBR                                              \
  jmp *(zylEntryTable + 8 * ((ordinal) - 1))(%rip);      \
  .cfi_endproc;                                          \
  .size name, . - name;

#define ZYL_BUILT(ordinal, prefix, stem, subsystem, slots, srcShape, dstShape) \
  ZYL_STUB(prefix##stem, ordinal)
#define ZYL_PENDING(ordinal, prefix, stem, subsystem, slots)

  .text
#include "frame/export_list.inc"

  .section .note.GNU-stack, "", @progbits

#if defined(__CET__)
// NT_GNU_PROPERTY_TYPE_0 note holding GNU_PROPERTY_X86_FEATURE_1_AND with the features this
// object supports: bit 0 indirect-branch tracking, bit 1 shadow stack (__CET__ has the same
// bits). The stubs keep the shadow stack intact: they jump and never touch the return address.
  .section .note.gnu.property, "a"
  .p2align 3
  .long 4            // name size: "GNU\0"
  .long 16           // descriptor size
  .long 5            // NT_GNU_PROPERTY_TYPE_0
  .asciz "GNU"
  .long 0xc0000002   // GNU_PROPERTY_X86_FEATURE_1_AND
  .long 4            // property data size
  .long __CET__
  .p2align 3
#endif
