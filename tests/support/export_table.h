// The library's export list as data for tests: every export with its ordinal, name, whether it
// is built, and its argument slots, in ordinal order.
#ifndef ZYLCC_TESTS_SUPPORT_EXPORT_TABLE_H_
#define ZYLCC_TESTS_SUPPORT_EXPORT_TABLE_H_

namespace zyl::test {

struct Export {
  int ordinal;
  const char* name;
  bool built;
  int slots;
};

inline constexpr Export kExports[] = {
#define ZYL_BUILT(ordinal, prefix, stem, subsystem, slots, srcShape, dstShape) \
  {ordinal, #prefix #stem, true, slots},
#define ZYL_PENDING(ordinal, prefix, stem, subsystem, slots) {ordinal, #prefix #stem, false, slots},
#include "frame/export_list.inc"
#undef ZYL_BUILT
#undef ZYL_PENDING
};

}  // namespace zyl::test

#endif  // ZYLCC_TESTS_SUPPORT_EXPORT_TABLE_H_
