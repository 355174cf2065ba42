// Export stubs for 32-bit x86 Windows (PE/COFF): each export is one indirect jump through its
// slot of zylEntryTable, so the caller's arguments and return address reach the implementation
// unchanged and the stdcall implementation removes the arguments and returns to the caller.
//
// A stub carries the stdcall symbol of its export, _name@bytes with bytes = 4 per argument
// slot; the module-definition file names the same symbols, and the DLL is linked with
// --kill-at so that its export table holds the plain names. C symbols on this target take a
// leading underscore, the table included. The symbols are quoted because '@' is part of them.

// Bytes of arguments for a count of 32-bit slots. A count missing here leaves the symbol
// unresolved against the module-definition file, and the link fails.
#define ZYL_BYTES_0 0
#define ZYL_BYTES_1 4
#define ZYL_BYTES_2 8
#define ZYL_BYTES_3 12
#define ZYL_BYTES_4 16
#define ZYL_BYTES_5 20
#define ZYL_BYTES_6 24
#define ZYL_BYTES_7 28
#define ZYL_BYTES_8 32
#define ZYL_BYTES_9 36
#define ZYL_BYTES_10 40
#define ZYL_BYTES_11 44
#define ZYL_BYTES_12 48
#define ZYL_BYTES_13 52
#define ZYL_BYTES_14 56
#define ZYL_BYTES_15 60
#define ZYL_BYTES_16 64

#define ZYL_QUOTE(x) #x
#define ZYL_SYMBOL_BYTES(name, bytes) ZYL_QUOTE(_##name@bytes)
#define ZYL_SYMBOL(name, bytes) ZYL_SYMBOL_BYTES(name, bytes)

#define ZYL_STUB(name, ordinal, slots)                            \
  .globl ZYL_SYMBOL(name, ZYL_BYTES_##slots);                     \
  .def ZYL_SYMBOL(name, ZYL_BYTES_##slots);                       \
  .scl 2;                                                         \
  .type 32;                                                       \
  .endef;                                                         \
  .p2align 4;                                                     \
  ZYL_SYMBOL(name, ZYL_BYTES_##slots):                            \
  jmp *(_zylEntryTable + 4 * ((ordinal) - 1));

#define ZYL_BUILT(ordinal, prefix, stem, subsystem, slots, srcShape, dstShape) \
  ZYL_STUB(prefix##stem, ordinal, slots)
#define ZYL_PENDING(ordinal, prefix, stem, subsystem, slots)

  .text
#include "frame/export_list.inc"
