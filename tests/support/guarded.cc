#include "support/guarded.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace zyl::test {

namespace {
std::size_t PageSize() { return static_cast<std::size_t>(sysconf(_SC_PAGESIZE)); }
}  // namespace

GuardedBuffer::GuardedBuffer(std::size_t size, Flush flush) : size_(size) {
  const std::size_t page = PageSize();
  const std::size_t body = (size + page - 1) / page * page;
  mappingSize_ = body + 2 * page;
  void* m = mmap(nullptr, mappingSize_, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (m == MAP_FAILED) std::abort();
  mapping_ = static_cast<uint8_t*>(m);
  if (body != 0 && mprotect(mapping_ + page, body, PROT_READ | PROT_WRITE) != 0) std::abort();
  data_ = flush == Flush::kEnd ? mapping_ + page + body - size : mapping_ + page;
}

GuardedBuffer::~GuardedBuffer() { munmap(mapping_, mappingSize_); }

GuardedImage::GuardedImage(int rowBytes, int height, int step, Flush flush)
    : buffer_(static_cast<std::size_t>(step) * (height - 1) + rowBytes, flush),
      rowBytes_(rowBytes),
      height_(height),
      step_(step) {}

void GuardedImage::FillPattern(uint32_t seed) { FillRandom(buffer_.data(), buffer_.size(), seed); }

std::vector<uint8_t> GuardedImage::Snapshot() const {
  return std::vector<uint8_t>(buffer_.data(), buffer_.data() + buffer_.size());
}

bool GuardedImage::GapsUnchanged(const std::vector<uint8_t>& before) const {
  for (std::size_t i = 0; i < buffer_.size(); ++i) {
    const bool inRow = static_cast<int>(i % step_) < rowBytes_;
    if (!inRow && buffer_.data()[i] != before[i]) return false;
  }
  return true;
}

void FillRandom(uint8_t* p, std::size_t n, uint32_t seed) {
  uint32_t s = seed * 2654435761u + 0x9E3779B9u;
  for (std::size_t i = 0; i < n; ++i) {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    p[i] = static_cast<uint8_t>(s >> 24);
  }
}

}  // namespace zyl::test
