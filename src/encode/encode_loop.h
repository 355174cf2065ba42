// The image loop of the chroma-subsampling encoders: a source in pixel order or in planes, a
// destination with a full-resolution row (luma, or pixel-order 4:2:2) and up to two subsampled
// chroma rows (Cb and Cr planes, or one plane of interleaved pairs), each plane with its own step.
//
// The loop walks groups of kRows source rows (1 for 4:2:2 and 4:1:1, 2 for 4:2:0, where a last
// odd row belongs to no group and is neither read nor written) and hands each group's row
// addresses to a row kernel. A YCrCb twin passes its chroma planes in the other order to the
// kernel of its YCbCr twin (SwappedChroma).
#ifndef ZYLCC_SRC_ENCODE_ENCODE_LOOP_H_
#define ZYLCC_SRC_ENCODE_ENCODE_LOOP_H_

#include <cstddef>
#include <cstdint>

#include "frame/image.h"
#include "zylcc/types.h"

namespace zyl {

// Source layouts of the encoders, in the byte order of their names.
enum class SourceLayout {
  kBgrC3,  // B, G, R
  kBgrC4,  // B, G, R and a fourth byte that is loaded with its pixel but never used
  kRgbC3,  // R, G, B
  kRgbC4,  // R, G, B and an unused fourth byte
  kRgbP3,  // three planes R, G, B sharing one step
};

// The rows of one group, as a row kernel receives them.
struct EncodeRows {
  const uint8_t* src[2][3];  // [row of the group][plane]; a pixel-order source uses plane 0
  uint8_t* luma[2];          // full-resolution rows: Y, or the pixel-order 4:2:2 row
  uint8_t* chroma[2];        // Cb and Cr rows, or the interleaved chroma row in [0]
};

struct EncodeSource {
  const uint8_t* plane[3];  // plane 0 only for pixel order
  int step;                 // shared by the planes
};

struct EncodeDest {
  uint8_t* luma;
  int lumaStep;
  uint8_t* chroma[2];  // null where the layout has none
  int chromaStep[2];
};

inline EncodeSource PixelSource(const uint8_t* src, int step) {
  return {{src, nullptr, nullptr}, step};
}
inline EncodeSource PlanarSource(const uint8_t* const src[3], int step) {
  return {{src[0], src[1], src[2]}, step};
}
// A pixel-order destination (luma and chroma in one row).
inline EncodeDest PixelDest(uint8_t* dst, int step) { return {dst, step, {}, {}}; }
// Three planes with a step each: Y, then the two chroma planes in the order of the name.
inline EncodeDest PlanarDest(uint8_t* const dst[3], const int step[3]) {
  return {dst[0], step[0], {dst[1], dst[2]}, {step[1], step[2]}};
}
// A two-plane image: Y and one plane of chroma pairs.
inline EncodeDest TwoPlaneDest(uint8_t* y, int yStep, uint8_t* chroma, int chromaStep) {
  return {y, yStep, {chroma, nullptr}, {chromaStep, 0}};
}
// The destination with its two chroma planes exchanged.
inline EncodeDest SwappedChroma(EncodeDest d) {
  return {d.luma, d.lumaStep, {d.chroma[1], d.chroma[0]}, {d.chromaStep[1], d.chromaStep[0]}};
}

// row(rows, width) for each group of kRows rows.
template <int kRows, class Row>
void EncodeLoop(Row row, const EncodeSource& src, const EncodeDest& dst, ImageSize size) {
  static_assert(kRows == 1 || kRows == 2, "groups of one row or of a row pair");
  const int groups = size.height / kRows;
  for (int g = 0; g < groups; ++g) {
    EncodeRows rows{};
    for (int r = 0; r < kRows; ++r) {
      const int y = kRows * g + r;
      for (int k = 0; k < 3; ++k) {
        if (src.plane[k] != nullptr) rows.src[r][k] = RowAt(src.plane[k], src.step, y);
      }
      rows.luma[r] = RowAt(dst.luma, dst.lumaStep, y);
    }
    for (int k = 0; k < 2; ++k) {
      if (dst.chroma[k] != nullptr) rows.chroma[k] = RowAt(dst.chroma[k], dst.chromaStep[k], g);
    }
    row(rows, static_cast<std::size_t>(size.width));
  }
}

// Whether a pixel-order source, three destination planes and their four steps all lie on
// 16-byte boundaries: the YUV encoders whose aligned kernels compute other bytes choose by it.
inline bool AllAligned16(const uint8_t* src, int srcStep, uint8_t* const dst[3],
                         const int dstStep[3]) {
  const auto on16 = [](const void* p) { return (reinterpret_cast<std::uintptr_t>(p) & 15) == 0; };
  return on16(src) && on16(dst[0]) && on16(dst[1]) && on16(dst[2]) && srcStep % 16 == 0 &&
         dstStep[0] % 16 == 0 && dstStep[1] % 16 == 0 && dstStep[2] % 16 == 0;
}

// The status after a conversion that covers only whole chroma blocks of `blockWidth` by
// `blockHeight` pixels.
constexpr Status OddSizeStatus(ImageSize size, int blockWidth, int blockHeight) {
  return (size.width % blockWidth != 0 || size.height % blockHeight != 0) ? StatusOddSizeWarning
                                                                          : StatusOk;
}

}  // namespace zyl

#endif  // ZYLCC_SRC_ENCODE_ENCODE_LOOP_H_
