// The entry table: slot k - 1 holds the implementation of the export with ordinal k. The export
// stubs (stubs_*.S) are one indirect jump through their slot each. The table is built from the
// export list at compile time and never written.
//
// The implementations are declared here, and only here, from the public prototypes: zyl::stem
// has the type of ::prefix##stem (calling convention included). A family's source defines
// zyl::stem without restating the prototype in a header; a definition of another type leaves
// this declaration unresolved and the library does not link.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <type_traits>

#include "zylcc.h"

namespace zyl {

#define ZYL_BUILT(ordinal, prefix, stem, subsystem, slots, srcShape, dstShape) \
  decltype(::prefix##stem) stem;
#define ZYL_PENDING(ordinal, prefix, stem, subsystem, slots)
#include "frame/export_list.inc"
#undef ZYL_BUILT
#undef ZYL_PENDING

namespace {

inline constexpr std::size_t kExportCount = 445;

// 32-bit stack slots of one argument: a pointer takes one, any other value its size in 4-byte
// units (int32 one, ImageSize and double two, ImageRect four).
template <typename T>
constexpr int SlotsOf() {
  if constexpr (std::is_pointer_v<T>) {
    return 1;
  } else {
    return static_cast<int>((sizeof(T) + 3) / 4);
  }
}

template <typename F>
struct ArgumentSlots;
template <typename R, typename... A>
struct ArgumentSlots<R(A...)> {
  static constexpr int value = (0 + ... + SlotsOf<A>());
};
#if defined(_WIN32) && defined(__i386__)
template <typename R, typename... A>
struct ArgumentSlots<R __attribute__((stdcall)) (A...)> {
  static constexpr int value = (0 + ... + SlotsOf<A>());
};
#endif

// The slot column of the list (which names the stdcall symbols of the Windows DLL) agrees with
// each prototype.
#define ZYL_BUILT(ordinal, prefix, stem, subsystem, slots, srcShape, dstShape) \
  static_assert(ArgumentSlots<decltype(::prefix##stem)>::value == (slots),    \
                #prefix #stem ": the argument slots of the list differ from the prototype's");
#define ZYL_PENDING(ordinal, prefix, stem, subsystem, slots)
#include "frame/export_list.inc"
#undef ZYL_BUILT
#undef ZYL_PENDING

// The list is in ordinal order with no gaps: line k holds ordinal k.
constexpr int kOrdinals[] = {
#define ZYL_BUILT(ordinal, prefix, stem, subsystem, slots, srcShape, dstShape) ordinal,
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

#if defined(_WIN32)
#define ZYL_HIDDEN
#else
#define ZYL_HIDDEN __attribute__((visibility("hidden")))
#endif

// Reserved ordinals (exports not built yet) hold null; no stub reaches them.
extern "C" ZYL_HIDDEN const void* const zylEntryTable[zyl::kExportCount] = {
#define ZYL_BUILT(ordinal, prefix, stem, subsystem, slots, srcShape, dstShape) \
  reinterpret_cast<const void*>(&::zyl::stem),
#define ZYL_PENDING(ordinal, prefix, stem, subsystem, slots) nullptr,
#include "frame/export_list.inc"
#undef ZYL_BUILT
#undef ZYL_PENDING
};
