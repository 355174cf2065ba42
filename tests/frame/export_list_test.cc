// The export list, the ordinals and the built library's dynamic symbols agree.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "gtest/gtest.h"
#include "support/export_table.h"
#include "zylcc.h"

namespace {

using zyl::test::Export;

std::vector<Export> Exports() {
  return {std::begin(zyl::test::kExports), std::end(zyl::test::kExports)};
}

// Byte-wise comparison of names as unsigned characters.
bool BytewiseLess(const char* a, const char* b) {
  const size_t la = std::strlen(a), lb = std::strlen(b);
  const int c = std::memcmp(a, b, la < lb ? la : lb);
  return c < 0 || (c == 0 && la < lb);
}

std::set<std::string> BuiltNames() {
  std::set<std::string> names;
  for (const Export& e : Exports()) {
    if (e.built) names.insert(e.name);
  }
  return names;
}

TEST(ExportList, HoldsEveryOrdinalInBytewiseOrder) {
  const auto& list = Exports();
  ASSERT_EQ(list.size(), 445u);
  for (size_t k = 0; k < list.size(); ++k) {
    EXPECT_EQ(list[k].ordinal, static_cast<int>(k) + 1);
    if (k > 0) {
      EXPECT_TRUE(BytewiseLess(list[k - 1].name, list[k].name)) << list[k].name;
    }
  }
  EXPECT_STREQ(list.front().name, "zylccGetLibVersion");
  EXPECT_STREQ(list.back().name, "zyliYUVToRGB_8u_P3R");
}

TEST(ExportList, DigitSortsBeforeUnderscore) {
  int yuv422 = 0, yuvAc4p4 = 0;
  for (const Export& e : Exports()) {
    if (std::strcmp(e.name, "zyliRGBToYUV422_8u_P3R") == 0) yuv422 = e.ordinal;
    if (std::strcmp(e.name, "zyliRGBToYUV_8u_AC4P4R") == 0) yuvAc4p4 = e.ordinal;
  }
  ASSERT_NE(yuv422, 0);
  ASSERT_NE(yuvAc4p4, 0);
  EXPECT_LT(yuv422, yuvAc4p4);
}

// Every one of the 445 exports of the list is built, so the library exports exactly the list.
TEST(ExportList, EveryListedExportIsBuilt) {
  for (const Export& e : Exports()) EXPECT_TRUE(e.built) << e.name;
  EXPECT_EQ(BuiltNames().size(), 445u);
}

// The library's dynamic symbol table holds exactly the built exports: nothing missing, nothing
// else (no helper, no template instance, no Highway symbol).
TEST(ExportList, DynamicSymbolsAreTheBuiltExports) {
  const std::string command = std::string("nm -D --defined-only ") + ZYLCC_LIBRARY_PATH;
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::set<std::string> symbols;
  char line[1024];
  while (std::fgets(line, sizeof line, pipe) != nullptr) {
    char address[64], type[8], name[900];
    if (std::sscanf(line, "%63s %7s %899s", address, type, name) == 3) symbols.insert(name);
  }
  ASSERT_EQ(pclose(pipe), 0) << command;
  EXPECT_EQ(symbols, BuiltNames());
}

TEST(ExportList, EveryBuiltExportIsReachableByName) {
  void* lib = dlopen(ZYLCC_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(lib, nullptr) << dlerror();
  for (const Export& e : Exports()) {
    void* p = dlsym(lib, e.name);
    if (e.built) {
      EXPECT_NE(p, nullptr) << e.name;
    } else {
      EXPECT_EQ(p, nullptr) << e.name << " is exported but not marked built";
    }
  }
  EXPECT_EQ(dlclose(lib), 0);
}

// A private copy of the library, so that loading and unloading really map and unmap it (the
// test program itself links the original). It lies in the build directory, which holds the
// library itself and so allows mapping code (a temporary directory may be mounted noexec).
std::string PrivateCopyOfLibrary() {
  std::string pattern = std::string(ZYLCC_TEST_SCRATCH_DIR) + "/zylcc-load-XXXXXX";
  std::vector<char> path(pattern.begin(), pattern.end());
  path.push_back('\0');
  const int fd = mkstemp(path.data());
  if (fd < 0) return {};
  close(fd);
  const std::string copy = path.data();
  const std::string command = std::string("cp '") + ZYLCC_LIBRARY_PATH + "' '" + copy + "'";
  if (std::system(command.c_str()) != 0) return {};
  return copy;
}

TEST(ExportList, LoadsAndUnloadsFromManyThreads) {
  const std::string path = PrivateCopyOfLibrary();
  ASSERT_FALSE(path.empty());
  std::vector<std::thread> threads;
  std::vector<int> failures(8, 0);
  for (size_t t = 0; t < failures.size(); ++t) {
    threads.emplace_back([&failures, &path, t] {
      for (int k = 0; k < 50; ++k) {
        void* lib = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (lib == nullptr) {
          ++failures[t];
          continue;
        }
        using Fn = const LibraryVersion* (*)();
        auto fn = reinterpret_cast<Fn>(dlsym(lib, "zylccGetLibVersion"));
        if (fn == nullptr || fn() == nullptr || fn()->major != 2021) ++failures[t];
        if (dlclose(lib) != 0) ++failures[t];
      }
    });
  }
  for (auto& th : threads) th.join();
  for (int f : failures) EXPECT_EQ(f, 0);
  std::remove(path.c_str());
}

}  // namespace
