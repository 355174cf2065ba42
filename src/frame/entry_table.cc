// The entry table: slot k - 1 holds the implementation of the export with ordinal k. The export
// stubs (stubs_*.S) are one indirect jump through their slot each. The table is built from the
// export list at compile time and never written.
#include <cstddef>
#include <iterator>
#include <type_traits>

#include "frame/implementations.h"
#include "zylcc.h"

namespace zyl {
namespace {

// Each public prototype must have exactly the type of its implementation.
#define ZYL_BUILT(ordinal, prefix, stem, subsystem, slots)                          \
  static_assert(std::is_same_v<decltype(::prefix##stem), decltype(::zyl::stem)>, \
                #prefix #stem " and its implementation differ in type");
#define ZYL_PENDING(ordinal, prefix, stem, subsystem, slots)
#include "frame/export_list.inc"
#undef ZYL_BUILT
#undef ZYL_PENDING

// The list is in ordinal order with no gaps: line k holds ordinal k.
constexpr int kOrdinals[] = {
#define ZYL_BUILT(ordinal, prefix, stem, subsystem, slots) ordinal,
#define ZYL_PENDING(ordinal, prefix, stem, subsystem, slots) ordinal,
#include "frame/export_list.inc"
#undef ZYL_BUILT
#undef ZYL_PENDING
};

constexpr bool OrdinalsRunInOrder() {
  for (std::size_t k = 0; k < std::size(kOrdinals); ++k) {
    if (kOrdinals[k] != static_cast<int>(k) + 1) return false;
  }
  return true;
}
static_assert(std::size(kOrdinals) == kExportCount, "the export list must hold every export");
static_assert(OrdinalsRunInOrder(), "export list lines must carry ordinals 1, 2, 3, ...");

}  // namespace
}  // namespace zyl

// Reserved ordinals (exports not built yet) hold null; no stub reaches them.
extern "C" ZYL_HIDDEN const void* const zylEntryTable[zyl::kExportCount] = {
#define ZYL_BUILT(ordinal, prefix, stem, subsystem, slots) \
  reinterpret_cast<const void*>(&::zyl::stem),
#define ZYL_PENDING(ordinal, prefix, stem, subsystem, slots) nullptr,
#include "frame/export_list.inc"
#undef ZYL_BUILT
#undef ZYL_PENDING
};
