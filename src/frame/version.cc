// The version record: one constant object, so every call returns the same pointer.
#include "zylcc/linear.h"

namespace zyl {
namespace {

constexpr LibraryVersion kVersion = {
    2021,                     // major
    8,                        // minor
    0,                        // update
    0xBA45569Bu,              // revision
    {'j', '5', '\0', '\0'},   // cpuCode: the processor build
    "zylCC AVX (j5)",         // name
    "2021.8 (r0xba45569b)",   // versionText: major.minor (r<revision in hex>)
    "Feb 17 2023",            // buildDate
};

}  // namespace

const LibraryVersion* ZYL_CALL GetLibVersion() { return &kVersion; }

}  // namespace zyl
