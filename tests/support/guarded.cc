#include "support/guarded.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/mman.h>
#include <unistd.h>
#endif

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace zyl::test {

namespace {
// Inaccessible pages, of which a part is then made readable and writable.
#if defined(_WIN32)
std::size_t PageSize() {
  SYSTEM_INFO info;
  GetSystemInfo(&info);
  return info.dwPageSize;
}
uint8_t* MapInaccessible(std::size_t bytes) {
  return static_cast<uint8_t*>(
      VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_NOACCESS));
}
bool MakeAccessible(uint8_t* p, std::size_t bytes) {
  DWORD old;
  return VirtualProtect(p, bytes, PAGE_READWRITE, &old) != 0;
}
void Unmap(uint8_t* p, std::size_t /*bytes*/) { VirtualFree(p, 0, MEM_RELEASE); }
#else
std::size_t PageSize() { return static_cast<std::size_t>(sysconf(_SC_PAGESIZE)); }
uint8_t* MapInaccessible(std::size_t bytes) {
  void* m = mmap(nullptr, bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return m == MAP_FAILED ? nullptr : static_cast<uint8_t*>(m);
}
bool MakeAccessible(uint8_t* p, std::size_t bytes) {
  return mprotect(p, bytes, PROT_READ | PROT_WRITE) == 0;
}
void Unmap(uint8_t* p, std::size_t bytes) { munmap(p, bytes); }
#endif

// Released small mappings, kept for the next buffer of the same mapping size: the guarded sweep
// makes hundreds of thousands of small buffers, and mapping and protecting pages is a system
// call each (slow under Wine). A kept mapping has its protection already: guard pages
// inaccessible, the body readable and writable.
class MappingCache {
 public:
  // A kept mapping of `bytes` bytes, or null.
  uint8_t* Take(std::size_t bytes) {
    Lock lock(busy_);
    for (int k = 0; k < count_; ++k) {
      if (entries_[k].bytes == bytes) {
        uint8_t* p = entries_[k].mapping;
        entries_[k] = entries_[--count_];
        return p;
      }
    }
    return nullptr;
  }
  // Keeps the mapping if it is small and there is room; false if the caller is to unmap it.
  bool Keep(uint8_t* mapping, std::size_t bytes) {
    if (bytes > kLargest) return false;
    Lock lock(busy_);
    if (count_ == kEntries) return false;
    entries_[count_++] = {mapping, bytes};
    return true;
  }

 private:
  static constexpr int kEntries = 32;
  static constexpr std::size_t kLargest = std::size_t{1} << 20;
  struct Entry {
    uint8_t* mapping;
    std::size_t bytes;
  };
  // A spin lock: tests may make buffers from several threads.
  class Lock {
   public:
    explicit Lock(std::atomic_flag& flag) : flag_(flag) {
      while (flag_.test_and_set(std::memory_order_acquire)) {
      }
    }
    ~Lock() { flag_.clear(std::memory_order_release); }

   private:
    std::atomic_flag& flag_;
  };

  std::atomic_flag busy_ = ATOMIC_FLAG_INIT;
  Entry entries_[kEntries] = {};
  int count_ = 0;
};

MappingCache& Cache() {
  static MappingCache cache;
  return cache;
}
}  // namespace

GuardedBuffer::GuardedBuffer(std::size_t size, Flush flush) : size_(size) {
  const std::size_t page = PageSize();
  const std::size_t body = (size + page - 1) / page * page;
  mappingSize_ = body + 2 * page;
  mapping_ = Cache().Take(mappingSize_);
  if (mapping_ != nullptr) {
    std::memset(mapping_ + page, 0, body);  // as a new mapping reads
  } else {
    mapping_ = MapInaccessible(mappingSize_);
    if (mapping_ == nullptr) std::abort();
    if (body != 0 && !MakeAccessible(mapping_ + page, body)) std::abort();
  }
  data_ = flush == Flush::kEnd ? mapping_ + page + body - size : mapping_ + page;
}

GuardedBuffer::~GuardedBuffer() {
  if (!Cache().Keep(mapping_, mappingSize_)) Unmap(mapping_, mappingSize_);
}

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
