/*
 * Pins the library version record to exact field values and checks that repeated calls from
 * sixteen threads return one shared address.
 */
#include <cstring>
#include <thread>
#include <vector>

#include "gtest/gtest.h"
#include "zylcc.h"

namespace {

TEST(Version, RecordHoldsTheBuild) {
  const LibraryVersion* v = zylccGetLibVersion();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->major, 2021);
  EXPECT_EQ(v->minor, 8);
  EXPECT_EQ(v->update, 0);
  EXPECT_EQ(v->revision, 0xBA45569Bu);
  const char cpu[4] = {'j', '5', 0, 0};
  // All four bytes count, including the two trailing zeros, which a string comparison would not
  // check.
  EXPECT_EQ(std::memcmp(v->cpuCode, cpu, 4), 0);
  EXPECT_STREQ(v->name, "zylCC AVX (j5)");
  EXPECT_STREQ(v->versionText, "2021.8 (r0xba45569b)");
  EXPECT_STREQ(v->buildDate, "Feb 17 2023");
}

TEST(Version, SamePointerFromEveryThread) {
  const LibraryVersion* first = zylccGetLibVersion();
  std::vector<const LibraryVersion*> seen(16, nullptr);
  std::vector<std::thread> threads;
  for (size_t t = 0; t < seen.size(); ++t) {
    threads.emplace_back([&seen, t] {
      const LibraryVersion* p = nullptr;
      for (int k = 0; k < 1000; ++k) p = zylccGetLibVersion();
      // Each thread writes only its own slot, so no lock is needed; the slots are read after every
      // join.
      seen[t] = p;
    });
  }
  for (auto& th : threads) th.join();
  for (const LibraryVersion* p : seen) EXPECT_EQ(p, first);
}

}  // namespace
