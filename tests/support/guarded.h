// Guarded memory for tests: buffers placed flush against an inaccessible page, so that a read or
// write one byte past the end (or before the start) of the region is a crash, not a silent pass.
#ifndef ZYLCC_TESTS_SUPPORT_GUARDED_H_
#define ZYLCC_TESTS_SUPPORT_GUARDED_H_

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zyl::test {

// Which end of the buffer touches the protected page.
enum class Flush { kEnd, kStart };

// A byte buffer of `size` bytes whose last byte (kEnd) or first byte (kStart) is adjacent to a
// PROT_NONE page. Both neighbouring pages are protected; only the placement within the
// accessible pages differs.
class GuardedBuffer {
 public:
  GuardedBuffer(std::size_t size, Flush flush);
  ~GuardedBuffer();
  GuardedBuffer(const GuardedBuffer&) = delete;
  GuardedBuffer& operator=(const GuardedBuffer&) = delete;

  uint8_t* data() { return data_; }
  const uint8_t* data() const { return data_; }
  std::size_t size() const { return size_; }

 private:
  uint8_t* mapping_ = nullptr;
  std::size_t mappingSize_ = 0;
  uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
};

// An image of `height` rows of `rowBytes` bytes, rows `step` bytes apart (step >= rowBytes), in
// a guarded buffer that holds exactly the bytes from the first byte of row 0 to the last byte of
// the last row. Bytes between rows (step > rowBytes) belong to the buffer but not to the image.
class GuardedImage {
 public:
  GuardedImage(int rowBytes, int height, int step, Flush flush);

  uint8_t* data() { return buffer_.data(); }
  const uint8_t* data() const { return buffer_.data(); }
  int step() const { return step_; }
  int rowBytes() const { return rowBytes_; }
  int height() const { return height_; }
  uint8_t* row(int y) { return buffer_.data() + static_cast<std::ptrdiff_t>(y) * step_; }

  // Fills every byte of the buffer, gaps between rows included, with a pattern from `seed`.
  void FillPattern(uint32_t seed);
  // All bytes of the buffer, gaps included.
  std::vector<uint8_t> Snapshot() const;
  // True if every byte outside the rows' first rowBytes bytes equals `before`.
  bool GapsUnchanged(const std::vector<uint8_t>& before) const;

 private:
  GuardedBuffer buffer_;
  int rowBytes_, height_, step_;
};

// Deterministic pseudo-random bytes.
void FillRandom(uint8_t* p, std::size_t n, uint32_t seed);

}  // namespace zyl::test

#endif  // ZYLCC_TESTS_SUPPORT_GUARDED_H_
