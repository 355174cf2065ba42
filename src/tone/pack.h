// 12-bit packing: one-channel rows of 16-bit containers holding 12-bit samples, and the packed
// row format in which two samples take three bytes.
//
// A packed row of w samples is 3·floor(w/2) + 2·(w mod 2) bytes. Pair a = s(2k), b = s(2k + 1)
// takes bytes 3k..3k + 2 most significant bits first: a bits 11..4 | a bits 3..0, b bits 11..8 |
// b bits 7..0. An odd last sample takes two bytes: its bits 11..4, then bits 3..0 in the high
// half-byte and 0 in the low one. Pack ignores bits 12..15 of every sample; Unpack writes them 0
// and ignores the low half-byte of an odd row's last byte.
#ifndef ZYLCC_SRC_TONE_PACK_H_
#define ZYLCC_SRC_TONE_PACK_H_

#include <cstddef>
#include <cstdint>

namespace zyl {

// Bytes of a packed row of `width` samples.
constexpr std::size_t PackedRowBytes(std::size_t width) { return 3 * (width / 2) + 2 * (width % 2); }

// The three bytes of the pair a, b.
inline void PackPair(uint16_t a, uint16_t b, uint8_t* out) {
  out[0] = static_cast<uint8_t>(a >> 4);
  out[1] = static_cast<uint8_t>(((a & 0xF) << 4) | ((b >> 8) & 0xF));
  out[2] = static_cast<uint8_t>(b);
}

// The two bytes of an odd row's last sample.
inline void PackLast(uint16_t a, uint8_t* out) {
  out[0] = static_cast<uint8_t>(a >> 4);
  out[1] = static_cast<uint8_t>((a & 0xF) << 4);
}

// The pair held in three bytes.
inline void UnpackPair(const uint8_t* in, uint16_t& a, uint16_t& b) {
  a = static_cast<uint16_t>((in[0] << 4) | (in[1] >> 4));
  b = static_cast<uint16_t>(((in[1] & 0xF) << 8) | in[2]);
}

// The last sample of an odd row, from its two bytes.
inline uint16_t UnpackLast(const uint8_t* in) {
  return static_cast<uint16_t>((in[0] << 4) | (in[1] >> 4));
}

}  // namespace zyl

#endif  // ZYLCC_SRC_TONE_PACK_H_
