// Row addresses are formed in pointer-width arithmetic: a row more than 2 GiB past the first row
// is reached exactly, and negative steps walk upwards.
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "gtest/gtest.h"
#include "support/guarded.h"
#include "zylcc.h"

namespace zyl::test {
namespace {

constexpr int kStep = 1200000000;  // three rows span 2.4 GB: the last row lies past 2^31
constexpr int kWidth = 37;
constexpr int kRowBytes = kWidth * 3;

// A reservation of three rows kStep bytes apart of which only the rows' pages are accessible.
class SparseRows {
 public:
  SparseRows() {
    size_ = static_cast<size_t>(kStep) * 2 + 2 * 4096 + kRowBytes;
    void* m = mmap(nullptr, size_, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    ok_ = m != MAP_FAILED;
    if (!ok_) return;
    base_ = static_cast<uint8_t*>(m);
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    for (int y = 0; y < 3; ++y) {
      const size_t start = (Offset(y) / page) * page;
      const size_t end = ((Offset(y) + kRowBytes + page - 1) / page) * page;
      ok_ = ok_ && mprotect(base_ + start, end - start, PROT_READ | PROT_WRITE) == 0;
    }
  }
  ~SparseRows() {
    if (base_ != nullptr) munmap(base_, size_);
  }
  bool ok() const { return ok_; }
  uint8_t* row(int y) { return base_ + Offset(y); }

 private:
  static size_t Offset(int y) { return 4096 + static_cast<size_t>(y) * kStep; }
  uint8_t* base_ = nullptr;
  size_t size_ = 0;
  bool ok_ = false;
};

TEST(LargeOffsets, RowsPastTwoGibibytes) {
  SparseRows src, dst;
  if (!src.ok() || !dst.ok()) GTEST_SKIP() << "cannot reserve address space";
  for (int y = 0; y < 3; ++y) FillRandom(src.row(y), kRowBytes, 40u + y);
  ASSERT_EQ(zyliRGBToYCbCr_8u_C3R(src.row(0), kStep, dst.row(0), kStep, ImageSize{kWidth, 3}),
            StatusOk);
  // Each row on its own (height 1) must give the same bytes.
  for (int y = 0; y < 3; ++y) {
    uint8_t expected[kRowBytes];
    ASSERT_EQ(zyliRGBToYCbCr_8u_C3R(src.row(y), kRowBytes, expected, kRowBytes,
                                    ImageSize{kWidth, 1}),
              StatusOk);
    EXPECT_EQ(std::memcmp(dst.row(y), expected, kRowBytes), 0) << "row " << y;
  }
}

TEST(LargeOffsets, NegativeStepsWalkUpwards) {
  constexpr int kHeight = 4;
  std::vector<uint8_t> src(kRowBytes * kHeight), dstUp(src.size()), dstDown(src.size());
  FillRandom(src.data(), src.size(), 7);
  const size_t last = static_cast<size_t>(kRowBytes) * (kHeight - 1);
  ASSERT_EQ(zyliRGBToYCbCr_8u_C3R(src.data() + last, -kRowBytes, dstUp.data() + last, -kRowBytes,
                                  ImageSize{kWidth, kHeight}),
            StatusOk);
  ASSERT_EQ(zyliRGBToYCbCr_8u_C3R(src.data(), kRowBytes, dstDown.data(), kRowBytes,
                                  ImageSize{kWidth, kHeight}),
            StatusOk);
  EXPECT_EQ(dstUp, dstDown);
}

}  // namespace
}  // namespace zyl::test
