// zylcc.dll as a Windows caller sees it: it loads and unloads with LoadLibrary and FreeLibrary,
// its export table holds exactly the built exports under their plain names with their ordinals,
// each export is found at the same address by name and by ordinal, each one called the stdcall
// way with its argument slots removes exactly those slots from the stack, and each conversion
// gives the same bytes whatever the alignment of the caller's stack.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "gtest/gtest.h"
#include "support/export_table.h"
#include "support/shapes.h"
#include "zylcc.h"

extern "C" int32_t zylTestCallStdcall(const void* fn, const int32_t* args, int32_t slots,
                                      int32_t misalign, int32_t* leftOnStack);

namespace {

using zyl::test::ElementsPerPixel;
using zyl::test::Export;
using zyl::test::IsImage;
using zyl::test::IsPlanar;
using zyl::test::kExports;
using zyl::test::PlaneCount;
using zyl::test::Shape;

constexpr int32_t kMisalignments[] = {0, 4, 8, 12};

// A pointer as the 32-bit argument slot that carries it.
int32_t PointerSlot(const void* p) { return static_cast<int32_t>(reinterpret_cast<uintptr_t>(p)); }

// zylcc.dll beside this program.
std::wstring DllPath() {
  wchar_t self[MAX_PATH];
  const DWORD n = GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring path(self, n);
  return path.substr(0, path.find_last_of(L"\\/") + 1) + L"zylcc.dll";
}

const IMAGE_NT_HEADERS32* NtHeaders(HMODULE module) {
  const auto* base = reinterpret_cast<const uint8_t*>(module);
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  return reinterpret_cast<const IMAGE_NT_HEADERS32*>(base + dos->e_lfanew);
}

class Dll : public ::testing::Test {
 protected:
  void SetUp() override {
    module_ = LoadLibraryW(DllPath().c_str());
    ASSERT_NE(module_, nullptr) << "LoadLibrary failed, error " << GetLastError();
  }
  void TearDown() override {
    if (module_ != nullptr) {
      EXPECT_TRUE(FreeLibrary(module_));
    }
  }
  const void* ByName(const char* name) const {
    return reinterpret_cast<const void*>(GetProcAddress(module_, name));
  }
  const void* ByOrdinal(int ordinal) const {
    return reinterpret_cast<const void*>(GetProcAddress(module_, MAKEINTRESOURCEA(ordinal)));
  }

  HMODULE module_ = nullptr;
};

TEST(DllLoading, LoadsUnloadsAndLoadsAgain) {
  const std::wstring path = DllPath();
  for (int round = 0; round < 3; ++round) {
    HMODULE module = LoadLibraryW(path.c_str());
    ASSERT_NE(module, nullptr) << "round " << round << ", error " << GetLastError();
    EXPECT_EQ(GetModuleHandleW(L"zylcc.dll"), module);
    EXPECT_TRUE(FreeLibrary(module));
    // Nothing else holds the library, so it is really unmapped (process detach ran).
    EXPECT_EQ(GetModuleHandleW(L"zylcc.dll"), nullptr) << "round " << round;
  }
}

// Threads started and ended while the library is loaded reach its entry callback with the thread
// attach and detach reasons; loading and unloading from several threads at once succeeds.
TEST(DllLoading, ThreadsLoadAndCallConcurrently) {
  const std::wstring path = DllPath();
  std::vector<int> failures(8, 0);
  std::vector<std::thread> threads;
  for (size_t t = 0; t < failures.size(); ++t) {
    threads.emplace_back([&failures, &path, t] {
      for (int k = 0; k < 20; ++k) {
        HMODULE module = LoadLibraryW(path.c_str());
        if (module == nullptr) {
          ++failures[t];
          continue;
        }
        using Fn = const LibraryVersion*(__stdcall*)();
        const auto fn = reinterpret_cast<Fn>(
            reinterpret_cast<void*>(GetProcAddress(module, "zylccGetLibVersion")));
        if (fn == nullptr || fn() == nullptr || fn()->major != 2021) ++failures[t];
        if (!FreeLibrary(module)) ++failures[t];
      }
    });
  }
  for (auto& th : threads) th.join();
  for (int f : failures) EXPECT_EQ(f, 0);
}

// The loader's entry point runs the runtime's start-up and then the library's entry callback.
// For the thread reasons the result is the callback's own, which the loader itself ignores; call
// it directly to see it. (Process attach is the successful LoadLibrary above.)
TEST_F(Dll, EntryCallbackSucceedsForThreadReasons) {
  using Entry = BOOL(WINAPI*)(HINSTANCE, DWORD, LPVOID);
  const DWORD rva = NtHeaders(module_)->OptionalHeader.AddressOfEntryPoint;
  ASSERT_NE(rva, 0u);
  const auto entry = reinterpret_cast<Entry>(reinterpret_cast<uintptr_t>(module_) + rva);
  EXPECT_EQ(entry(module_, DLL_THREAD_ATTACH, nullptr), 1);
  EXPECT_EQ(entry(module_, DLL_THREAD_DETACH, nullptr), 1);
}

// The export directory itself: names in byte-wise order (as the loader's binary search needs),
// each with its ordinal from the list, and nothing but the built exports.
TEST_F(Dll, ExportTableHoldsTheBuiltNamesWithTheirOrdinals) {
  const auto* base = reinterpret_cast<const uint8_t*>(module_);
  const IMAGE_DATA_DIRECTORY& dir =
      NtHeaders(module_)->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
  ASSERT_NE(dir.VirtualAddress, 0u);
  const auto* exports = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + dir.VirtualAddress);
  EXPECT_STREQ(reinterpret_cast<const char*>(base + exports->Name), "zylcc.dll");
  const auto* names = reinterpret_cast<const DWORD*>(base + exports->AddressOfNames);
  const auto* ordinals = reinterpret_cast<const WORD*>(base + exports->AddressOfNameOrdinals);

  std::map<std::string, int> expected;
  for (const Export& e : kExports) {
    if (e.built) expected[e.name] = e.ordinal;
  }
  std::map<std::string, int> found;
  std::string previous;
  for (DWORD k = 0; k < exports->NumberOfNames; ++k) {
    const std::string name = reinterpret_cast<const char*>(base + names[k]);
    if (k > 0) {
      EXPECT_LT(previous, name) << "names out of byte-wise order";
    }
    found[name] = static_cast<int>(ordinals[k] + exports->Base);
    previous = name;
  }
  EXPECT_EQ(found, expected);
  // Every export of the list is built: the table holds all 445 names, by name and by ordinal.
  EXPECT_EQ(expected.size(), 445u);
  EXPECT_EQ(exports->NumberOfNames, 445u);
  EXPECT_EQ(exports->NumberOfFunctions, 445u);
}

TEST_F(Dll, EveryBuiltExportByNameAndByOrdinal) {
  for (const Export& e : kExports) {
    SCOPED_TRACE(e.name);
    if (e.built) {
      const void* byName = ByName(e.name);
      ASSERT_NE(byName, nullptr);
      EXPECT_EQ(ByOrdinal(e.ordinal), byName);
    } else {
      EXPECT_EQ(ByName(e.name), nullptr);
      EXPECT_EQ(ByOrdinal(e.ordinal), nullptr);
    }
    // Only the plain name is exported, never the stdcall symbol.
    const std::string decorated = std::string(e.name) + "@" + std::to_string(4 * e.slots);
    EXPECT_EQ(ByName(decorated.c_str()), nullptr);
  }
}

// Every built export, called with its slots all zero (null pointers, empty sizes), answers with an
// error status, or the version record, and removes exactly its arguments from the stack, whatever
// the alignment of the caller's stack.
TEST_F(Dll, EveryExportRemovesExactlyItsArgumentSlots) {
  const int32_t zeros[16] = {};
  const LibraryVersion* version = nullptr;
  for (const Export& e : kExports) {
    if (!e.built) continue;
    SCOPED_TRACE(e.name);
    ASSERT_LE(e.slots, 16);
    const void* fn = ByName(e.name);
    ASSERT_NE(fn, nullptr);
    for (const int32_t misalign : kMisalignments) {
      int32_t left = 12345;
      const int32_t result = zylTestCallStdcall(fn, zeros, e.slots, misalign, &left);
      EXPECT_EQ(left, 0) << "stack misaligned by " << misalign;
      if (std::strcmp(e.name, "zylccGetLibVersion") == 0) {
        version = reinterpret_cast<const LibraryVersion*>(static_cast<uintptr_t>(result));
        ASSERT_NE(version, nullptr);
        EXPECT_EQ(version->major, 2021);
        EXPECT_STREQ(version->versionText, "2021.8 (r0xba45569b)");
      } else {
        EXPECT_LT(result, 0) << "zero arguments must fail a check";
      }
    }
  }
  EXPECT_NE(version, nullptr);
}

// A built export with standard image shapes as a stdcall caller sees it. The shapes come from the
// export list and the element types and alpha from the type of the export's prototype
// (decltype): this program loads the library with LoadLibrary and references none of its
// symbols, so that unloading it really unmaps it.
struct ImageExport {
  const char* name;
  int slots;
  Shape src, dst;
  int srcElementBytes, dstElementBytes;
  bool srcFloat;
  int alphaSlots;    // 0 without alpha, else the 32-bit slots of its value
  int32_t alpha[2];  // the bits of the alpha value 100 in its own type
};

template <typename F, Shape kSrc, Shape kDst>
void AddImageExport(std::vector<ImageExport>& list, const char* name, int slots) {
  if constexpr (IsImage(kSrc) && IsImage(kDst)) {
    using P = zyl::test::detail::ImagePrototype<F>;
    static_assert(P::kFits, "an export with standard shapes has the standard image prototype");
    using SrcElement = typename zyl::test::detail::Side<typename P::Src>::Element;
    using DstElement = typename zyl::test::detail::Side<typename P::Dst>::Element;
    ImageExport e{};
    e.name = name;
    e.slots = slots;
    e.src = kSrc;
    e.dst = kDst;
    e.srcElementBytes = sizeof(SrcElement);
    e.dstElementBytes = sizeof(DstElement);
    e.srcFloat = std::is_floating_point_v<SrcElement>;
    if constexpr (P::kAlpha) {
      const typename P::Alpha alpha = 100;
      static_assert(sizeof alpha <= sizeof e.alpha, "alpha fits two slots");
      std::memcpy(e.alpha, &alpha, sizeof alpha);
      e.alphaSlots = static_cast<int>((sizeof alpha + 3) / 4);
    }
    list.push_back(e);
  }
}

const std::vector<ImageExport>& ImageExports() {
  static const std::vector<ImageExport> list = [] {
    std::vector<ImageExport> l;
#define ZYL_BUILT(ordinal, prefix, stem, subsystem, slots, srcShape, dstShape)                 \
  AddImageExport<decltype(::prefix##stem), Shape::srcShape, Shape::dstShape>(l, #prefix #stem, \
                                                                             slots);
#define ZYL_PENDING(ordinal, prefix, stem, subsystem, slots)
#include "frame/export_list.inc"
#undef ZYL_BUILT
#undef ZYL_PENDING
    return l;
  }();
  return list;
}

// One side of a call: a small image of a shape, its planes one after another in one buffer
// sharing one step.
struct Image {
  Image(Shape shape, int elementBytes, int width, int height)
      : step(width * ElementsPerPixel(shape) * elementBytes),
        bytes(static_cast<size_t>(PlaneCount(shape)) * step * height) {
    for (int k = 0; k < PlaneCount(shape); ++k) {
      planes.push_back(bytes.data() + static_cast<size_t>(k) * step * height);
    }
  }
  // The slot of the image argument: the first pixel, or the array of plane pointers.
  int32_t Slot(Shape shape) const {
    return IsPlanar(shape) ? PointerSlot(planes.data()) : PointerSlot(planes[0]);
  }

  int step;
  std::vector<uint8_t> bytes;
  std::vector<void*> planes;
};

// A real conversion through the stdcall call, for every built export with standard shapes, with
// every stack alignment a 32-bit Windows caller may have: the same status and the same bytes each
// time (the vector code realigns what it spills), and exactly the argument slots removed.
TEST_F(Dll, ConvertsTheSameWithAnyStackAlignment) {
  constexpr int kWidth = 67, kHeight = 3;  // the last pixels of a row lie past every vector block
  ASSERT_FALSE(ImageExports().empty());
  for (const ImageExport& e : ImageExports()) {
    SCOPED_TRACE(e.name);
    const void* fn = ByName(e.name);
    ASSERT_NE(fn, nullptr);
    Image src(e.src, e.srcElementBytes, kWidth, kHeight);
    Image dst(e.dst, e.dstElementBytes, kWidth, kHeight);
    for (size_t i = 0; i < src.bytes.size(); i += e.srcFloat ? e.srcElementBytes : 1) {
      const size_t pattern = i * 37 + (i >> 5);
      if (!e.srcFloat) {
        src.bytes[i] = static_cast<uint8_t>(pattern);
      } else if (e.srcElementBytes == 4) {
        const float v = static_cast<float>(pattern % 997) / 997;  // in [0, 1): float images
        std::memcpy(&src.bytes[i], &v, sizeof v);
      } else {
        const double v = static_cast<double>(pattern % 997) / 997;
        std::memcpy(&src.bytes[i], &v, sizeof v);
      }
    }
    // Source, step, destination, step, the size by value (width, height), then the alpha.
    std::vector<int32_t> args = {src.Slot(e.src), src.step, dst.Slot(e.dst), dst.step};
    args.insert(args.end(), {kWidth, kHeight});
    args.insert(args.end(), e.alpha, e.alpha + e.alphaSlots);
    ASSERT_EQ(static_cast<int>(args.size()), e.slots) << "the list's slots and the prototype's";

    std::vector<uint8_t> first;
    int32_t firstStatus = 0;
    for (const int32_t misalign : kMisalignments) {
      std::fill(dst.bytes.begin(), dst.bytes.end(), 0xA5);
      int32_t left = 12345;
      const int32_t status = zylTestCallStdcall(fn, args.data(), e.slots, misalign, &left);
      EXPECT_EQ(left, 0) << "stack misaligned by " << misalign;
      if (misalign == kMisalignments[0]) {
        first = dst.bytes;
        firstStatus = status;
      } else {
        EXPECT_EQ(status, firstStatus) << "stack misaligned by " << misalign;
        EXPECT_EQ(dst.bytes, first) << "stack misaligned by " << misalign;
      }
    }
    if (firstStatus >= 0) {
      EXPECT_NE(first, std::vector<uint8_t>(first.size(), 0xA5)) << "nothing was written";
    }
    if (std::strcmp(e.name, "zyliRGBToYCbCr_8u_C3R") == 0) {
      EXPECT_EQ(firstStatus, StatusOk);
      // The last pixel of a row lies past the last 16-pixel block and takes the exact rule:
      // Y = (16843 R + 33030 G + 6423 B + 16·65536 + 32768) >> 16.
      for (int y = 0; y < kHeight; ++y) {
        const uint8_t* p = &src.bytes[y * src.step + (kWidth - 1) * 3];
        const int luma = (16843 * p[0] + 33030 * p[1] + 6423 * p[2] + 1081344) >> 16;
        EXPECT_EQ(first[y * dst.step + (kWidth - 1) * 3], luma) << "row " << y;
      }
    }
  }
}

}  // namespace
