// 4:1:1 rearrangements: lossless moves between 4:2:0 and 4:1:1, column duplication from 4:1:1
// to 4:2:2, and the 4:1:1 two-plane and three-plane layouts. No sample is computed; the rows
// below are the definition of where every chroma byte goes (m counts 4:1:1 chroma columns,
// n = w' / 4 of them a row), and the vector kernels move the same bytes.
//
// 4:1:1 and 4:2:0 both hold two samples of each component per 4 x 2 pixels: 4:1:1 one for the
// upper and one for the lower row, 4:2:0 one for the left and one for the right half. The upper
// sample goes to the left position and the lower one to the right:
//   A420[j][2m] = A411[2j][m],  A420[j][2m + 1] = A411[2j + 1][m].
#ifndef ZYLCC_SRC_LAYOUT_REARRANGE411_H_
#define ZYLCC_SRC_LAYOUT_REARRANGE411_H_

#include <cstddef>
#include <cstdint>

namespace zyl {

// 4:1:1 pair rows `upper` (2j) and `lower` (2j + 1) to 4:2:0 Cb and Cr rows j (2n samples).
inline void PairRows411To420Scalar(const uint8_t* upper, const uint8_t* lower, uint8_t* cb,
                                   uint8_t* cr, std::size_t n) {
  for (std::size_t m = 0; m < n; ++m) {
    cb[2 * m] = upper[2 * m];
    cb[2 * m + 1] = lower[2 * m];
    cr[2 * m] = upper[2 * m + 1];
    cr[2 * m + 1] = lower[2 * m + 1];
  }
}

// 4:1:1 Cb and Cr rows 2j and 2j + 1 to 4:2:0 pair row j: pair 2m from the upper rows, pair
// 2m + 1 from the lower rows.
inline void PlaneRows411To420PairsScalar(const uint8_t* cbUpper, const uint8_t* crUpper,
                                         const uint8_t* cbLower, const uint8_t* crLower, uint8_t* d,
                                         std::size_t n) {
  for (std::size_t m = 0; m < n; ++m) {
    d[4 * m] = cbUpper[m];
    d[4 * m + 1] = crUpper[m];
    d[4 * m + 2] = cbLower[m];
    d[4 * m + 3] = crLower[m];
  }
}

// 4:2:0 pair row j to 4:1:1 Cb and Cr rows 2j (pairs 2m) and 2j + 1 (pairs 2m + 1).
inline void PairRow420To411Scalar(const uint8_t* p, uint8_t* cbUpper, uint8_t* crUpper,
                                  uint8_t* cbLower, uint8_t* crLower, std::size_t n) {
  for (std::size_t m = 0; m < n; ++m) {
    cbUpper[m] = p[4 * m];
    crUpper[m] = p[4 * m + 1];
    cbLower[m] = p[4 * m + 2];
    crLower[m] = p[4 * m + 3];
  }
}

// 4:2:0 Cb and Cr rows j to 4:1:1 pair rows 2j (even samples) and 2j + 1 (odd samples).
inline void PlaneRows420To411PairsScalar(const uint8_t* cb, const uint8_t* cr, uint8_t* upper,
                                         uint8_t* lower, std::size_t n) {
  for (std::size_t m = 0; m < n; ++m) {
    upper[2 * m] = cb[2 * m];
    upper[2 * m + 1] = cr[2 * m];
    lower[2 * m] = cb[2 * m + 1];
    lower[2 * m + 1] = cr[2 * m + 1];
  }
}

// 4:1:1 to 4:2:2 by duplication: d[2m] = d[2m + 1] = s[m].
inline void DoubleSamplesScalar(const uint8_t* s, uint8_t* d, std::size_t n) {
  for (std::size_t m = 0; m < n; ++m) d[2 * m] = d[2 * m + 1] = s[m];
}

// A row of 4:1:1 pairs duplicated into 4:2:2 Cb and Cr rows: cb[2m] = cb[2m + 1] = p[2m],
// cr[2m] = cr[2m + 1] = p[2m + 1].
inline void DoublePairsScalar(const uint8_t* p, uint8_t* cb, uint8_t* cr, std::size_t n) {
  for (std::size_t m = 0; m < n; ++m) {
    cb[2 * m] = cb[2 * m + 1] = p[2 * m];
    cr[2 * m] = cr[2 * m + 1] = p[2 * m + 1];
  }
}

// One 4:2:2 pixel-order row of 4n pixels from a luma row and the 4:1:1 chroma of that row, each
// 4:1:1 sample written into both pixel pairs of its 4-pixel group: Y0 F Y1 S Y2 F Y3 S, F and S
// being the first and second chroma bytes of the byte order (Cb and Cr for YCbCr422).
inline void GroupsTo422PixelsScalar(const uint8_t* y, const uint8_t* first, const uint8_t* second,
                                    std::size_t chromaStride, uint8_t* d, std::size_t n) {
  for (std::size_t m = 0; m < n; ++m) {
    const uint8_t f = first[m * chromaStride], s = second[m * chromaStride];
    uint8_t* out = d + 8 * m;
    out[0] = y[4 * m];
    out[1] = f;
    out[2] = y[4 * m + 1];
    out[3] = s;
    out[4] = y[4 * m + 2];
    out[5] = f;
    out[6] = y[4 * m + 3];
    out[7] = s;
  }
}

}  // namespace zyl

#endif  // ZYLCC_SRC_LAYOUT_REARRANGE411_H_
