// Control-flow protection: built with -fcf-protection, the export stubs start with endbr64 (an
// indirect call from a program lands on them) and their object file carries the property note
// that marks it as supporting indirect-branch tracking and shadow stacks, so the stubs never
// take these markings away from the library.
#include <cstdio>
#include <set>
#include <string>

#include "gtest/gtest.h"
#include "support/export_table.h"

namespace {

std::string Output(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  pclose(pipe);
  return out;
}

#if defined(__CET__)

TEST(ControlFlowProtection, StubObjectCarriesTheFeatureNote) {
  const std::string notes = Output(std::string("readelf -n '") + ZYLCC_STUBS_OBJECT + "'");
  EXPECT_NE(notes.find("x86 feature: IBT, SHSTK"), std::string::npos) << notes;
}

// The first instruction at every exported symbol of the library.
TEST(ControlFlowProtection, EveryExportStartsWithEndbr64) {
  const std::string listing =
      Output(std::string("objdump -d --no-show-raw-insn '") + ZYLCC_LIBRARY_PATH + "'");
  std::set<std::string> checked;
  for (const zyl::test::Export& e : zyl::test::kExports) {
    if (!e.built) continue;
    const std::string label = std::string("<") + e.name + ">:\n";
    const size_t at = listing.find(label);
    ASSERT_NE(at, std::string::npos) << e.name;
    const size_t lineEnd = listing.find('\n', at + label.size());
    const std::string first = listing.substr(at + label.size(), lineEnd - at - label.size());
    EXPECT_NE(first.find("endbr64"), std::string::npos) << e.name << ": " << first;
    checked.insert(e.name);
  }
  EXPECT_FALSE(checked.empty());
}

#else

TEST(ControlFlowProtection, NotEnabledInThisBuild) {
  GTEST_SKIP() << "built without -fcf-protection (ZYLCC_CET=OFF)";
}

#endif

}  // namespace
