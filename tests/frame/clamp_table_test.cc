// The shared saturation table: entry i is i clamped to 0..255 over the whole index range that the
// 8-bit kernels may read.
#include "frame/clamp_table.h"

#include "gtest/gtest.h"

namespace zyl {
namespace {

TEST(ClampTable, EntryIsIndexClampedToByteRange) {
  EXPECT_EQ(kClampTableFirst, -394);
  EXPECT_EQ(kClampTableLast, 629);
  EXPECT_EQ(ClampTable8u.size(), 1024u);
  for (int i = kClampTableFirst; i <= kClampTableLast; ++i) {
    const int expected = i < 0 ? 0 : (i > 255 ? 255 : i);
    ASSERT_EQ(ClampTable8uOrigin[i], expected) << "index " << i;
  }
  EXPECT_EQ(ClampTable8uOrigin, ClampTable8u.data() + 394);
}

}  // namespace
}  // namespace zyl
