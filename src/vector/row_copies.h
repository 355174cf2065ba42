// Byte-row kernels without callers in the library: fills with a repeating pixel pattern, fills
// and copies under a byte mask, four-channel copies that keep channel 3, copies between one
// channel of a four-channel row and a plane, and a row copy with optional non-temporal stores.
// They check nothing; every length is at least one whole unit.
#ifndef ZYLCC_SRC_VECTOR_ROW_COPIES_H_
#define ZYLCC_SRC_VECTOR_ROW_COPIES_H_

#include <cstddef>
#include <cstdint>

namespace zyl {

// Fills len bytes with a repeating pattern whose period is 48 or 16 bytes. pattern starts with
// one whole unit (a pixel, or a group of pixels) and holds at least period + 15 bytes: a
// misaligned head advances the pattern with dst so that the phase is kept. Whole 16-byte-aligned
// periods get aligned stores (non-temporal when streaming, then a store fence), up to two (48)
// or three (16) more 16-byte stores follow, and the last 0..15 bytes get whole units written
// backwards from the row end. The names give the period and the tail unit (3 or 4 bytes by
// default).
void FillRowPeriod48_8u(const uint8_t* pattern, uint8_t* dst, size_t len, bool streaming);
void FillRowPeriod48Unit6_8u(const uint8_t* pattern, uint8_t* dst, size_t len, bool streaming);
void FillRowPeriod48Unit12_8u(const uint8_t* pattern, uint8_t* dst, size_t len, bool streaming);
void FillRowPeriod16_8u(const uint8_t* pattern, uint8_t* dst, size_t len, bool streaming);
void FillRowPeriod16Unit2_8u(const uint8_t* pattern, uint8_t* dst, size_t len, bool streaming);
void FillRowPeriod16Unit8_8u(const uint8_t* pattern, uint8_t* dst, size_t len, bool streaming);
void FillRowPeriod16Unit16_8u(const uint8_t* pattern, uint8_t* dst, size_t len, bool streaming);

// dst[i] = fill byte (or src[i]) where mask[i] != 0; other bytes keep their values. The fill is
// a 16-byte vector of which single bytes use byte 0.
void FillRowMasked_8u(const uint8_t fill[16], uint8_t* dst, size_t len, const uint8_t* mask);
void CopyRowMasked_8u(const uint8_t* src, uint8_t* dst, size_t len, const uint8_t* mask);

// Elements 0..2 of every four-element pixel copied, element 3 of dst kept; len in elements or
// bytes, a multiple of 4.
void CopyRowAC4_16u(const uint16_t* src, uint16_t* dst, size_t len);
void CopyRowAC4_8u(const uint8_t* src, uint8_t* dst, size_t len);

// dst[4i] = src[i], and dst[i] = src[4i], for i < len (the four-channel pointer at its channel).
void CopyPlaneToChannel_8u(const uint8_t* src, uint8_t* dst, size_t len);
void CopyChannelToPlane_8u(const uint8_t* src, uint8_t* dst, size_t len);

// Copies len bytes: rows of 64 bytes or more align dst to 16 bytes with one unaligned head, then
// copy 64 bytes per step (non-temporal stores and a fence when streaming), then 8, 4, 2, 1.
void CopyRowStreaming_8u(const uint8_t* src, uint8_t* dst, size_t len, bool streaming);

}  // namespace zyl

#endif  // ZYLCC_SRC_VECTOR_ROW_COPIES_H_
