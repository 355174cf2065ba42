// Export stubs for x86-64 ELF: each exported name is one indirect jump through its slot of
// zylEntryTable, so the caller's arguments and return address reach the implementation
// unchanged and the implementation returns straight to the caller.

#define ZYL_STUB(name, ordinal)                          \
  .globl name;                                           \
  .type name, @function;                                 \
  .p2align 4;                                            \
  name:                                                  \
  .cfi_startproc;                                        \
  jmp *(zylEntryTable + 8 * ((ordinal) - 1))(%rip);      \
  .cfi_endproc;                                          \
  .size name, . - name;

#define ZYL_BUILT(ordinal, prefix, stem, subsystem, slots) ZYL_STUB(prefix##stem, ordinal)
#define ZYL_PENDING(ordinal, prefix, stem, subsystem, slots)

  .text
#include "frame/export_list.inc"

  .section .note.GNU-stack, "", @progbits
