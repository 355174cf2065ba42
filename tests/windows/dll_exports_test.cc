// zylcc.dll as a Windows caller sees it: it loads and unloads with LoadLibrary and FreeLibrary,
// its export table holds exactly the built exports under their plain names with their ordinals,
// each export is found at the same address by name and by ordinal, and each one called the
// stdcall way with its argument slots removes exactly those slots from the stack.
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "gtest/gtest.h"
#include "support/export_table.h"
#include "zylcc.h"

extern "C" int32_t zylTestCallStdcall(const void* fn, const int32_t* args, int32_t slots,
                                      int32_t misalign, int32_t* leftOnStack);

namespace {

using zyl::test::Export;
using zyl::test::kExports;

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

// A real conversion through the stdcall call with every stack alignment a 32-bit Windows caller
// may have gives the same bytes (the vector code realigns what it spills).
TEST_F(Dll, ConvertsTheSameWithAnyStackAlignment) {
  const void* fn = ByName("zyliRGBToYCbCr_8u_C3R");
  if (fn == nullptr) GTEST_SKIP() << "zyliRGBToYCbCr_8u_C3R is not built";
  constexpr int kWidth = 67, kHeight = 3, kStep = kWidth * 3;
  std::vector<uint8_t> src(kStep * kHeight);
  for (size_t i = 0; i < src.size(); ++i) src[i] = static_cast<uint8_t>(i * 37 + (i >> 5));
  std::vector<uint8_t> first;
  for (const int32_t misalign : kMisalignments) {
    std::vector<uint8_t> dst(src.size(), 0xA5);
    const int32_t args[6] = {
        PointerSlot(src.data()), kStep, PointerSlot(dst.data()), kStep, kWidth, kHeight};
    int32_t left = 12345;
    EXPECT_EQ(zylTestCallStdcall(fn, args, 6, misalign, &left), StatusOk);
    EXPECT_EQ(left, 0);
    if (first.empty()) {
      first = dst;
      // The last pixel of a row lies past the last 16-pixel block and takes the exact rule:
      // Y = (16843 R + 33030 G + 6423 B + 16·65536 + 32768) >> 16.
      for (int y = 0; y < kHeight; ++y) {
        const uint8_t* p = &src[y * kStep + (kWidth - 1) * 3];
        const int luma = (16843 * p[0] + 33030 * p[1] + 6423 * p[2] + 1081344) >> 16;
        EXPECT_EQ(first[y * kStep + (kWidth - 1) * 3], luma) << "row " << y;
      }
    } else {
      EXPECT_EQ(dst, first) << "stack misaligned by " << misalign;
    }
  }
}

}  // namespace
