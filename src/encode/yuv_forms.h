// The fixed-point forms of the YUV 4:2:0 and 4:2:2 encoders (analog YUV set: Y = 0.299R +
// 0.587G + 0.114B, U = 128 + 32244(B − Y)/65536, V = 128 + 57475(R − Y)/65536, chroma from the
// means of the pixels sharing it), as scalar rules. The vector kernels (yuv420.cc, yuv422.cc)
// compute the same values in 16-bit lanes.
//
// ">>" is an arithmetic shift (floor) throughout. U never needs saturation (16..239 in every
// form); V and the vector forms' bytes are saturated to 0..255. Forms of one export differ by up
// to 1 in Y and U and 2 in V, so each stage's form is part of the result.
#ifndef ZYLCC_SRC_ENCODE_YUV_FORMS_H_
#define ZYLCC_SRC_ENCODE_YUV_FORMS_H_

#include <cstdint>

namespace zyl {

constexpr int SaturateByte(int v) { return v < 0 ? 0 : v > 255 ? 255 : v; }

// (x·c + 128) >> 8 and (d·c + 16384) >> 15: the rounded products of 16-bit lanes.
constexpr int YuvRound8(int x, int c) { return (x * c + 128) >> 8; }
constexpr int YuvRound15(int d, int c) { return (d * c + 16384) >> 15; }

struct YuvBytes {
  int u, v;
};

// ---- 4:2:0: one U and V per 2x2 block; b4, r4 the sums of its four B and R ----

// Form A (RGB vector blocks): luma q in 1/64 units by rounded products; h = (sum of the four q)
// >> 1 (the block's mean luma in 1/128 units).
constexpr int Yuv420AQ(int r, int g, int b) {
  return YuvRound8(r, 4899) + YuvRound8(g, 9617) + YuvRound8(b, 1868);
}
constexpr int Yuv420AY(int q) { return q >> 6; }
constexpr YuvBytes Yuv420AChroma(int qSum, int r4, int b4) {
  const int h = qSum >> 1;
  return {SaturateByte((YuvRound15(32 * b4 - h, 8061) >> 6) + 128),
          SaturateByte((YuvRound15(32 * r4 - h, 14369) >> 6) + 128)};
}

// Form B (RGB pairs, Q14): kY 0 in the aligned kernel, 2 in the other.
constexpr int Yuv420BProduct(int r, int g, int b) { return 4899 * r + 9617 * g + 1868 * b; }
constexpr int Yuv420BY(int product, int kY) { return (product + kY) >> 14; }
constexpr YuvBytes Yuv420BChroma(int productSum, int r4, int b4) {
  const int d = (16384 * b4 - productSum) >> 14, e = (16384 * r4 - productSum) >> 14;
  return {((d * 8061) >> 16) + 128, SaturateByte(((e * 14369) >> 16) + 128)};
}

// Form C (Q16): 131071 is one less than 2·65536.
constexpr int Yuv420CProduct(int r, int g, int b) { return 19595 * r + 38470 * g + 7471 * b; }
constexpr int Yuv420CY(int product) { return product >> 16; }
constexpr YuvBytes Yuv420CChroma(int productSum, int r4, int b4) {
  const int d = (65536 * b4 - productSum + 131071) >> 16;
  const int e = (65536 * r4 - productSum + 131071) >> 16;
  return {((d * 32244) >> 18) + 128, SaturateByte(((e * 57475) >> 18) + 128)};
}

// Form D (BGR four-channel vector blocks): luma q in 1/2 units by floored products; the block
// means from floor(B4/2) and the sum of the four q shifted by 2.
constexpr int Yuv420DQ(int r, int g, int b) {
  return ((9798 * r) >> 14) + ((19235 * g) >> 14) + ((3736 * b) >> 14);
}
constexpr int Yuv420DY(int q) { return q >> 1; }
constexpr YuvBytes Yuv420DChroma(int qSum, int r4, int b4) {
  const int d = (b4 >> 1) - (qSum >> 2), e = (r4 >> 1) - (qSum >> 2);
  return {SaturateByte(((d * 16121) >> 16) + 128), SaturateByte(((e * 28737) >> 16) + 128)};
}

// ---- 4:2:2: one U and V per pair; bs, rs the sums of its two B and R ----

// Form M (vector): m = ((9798R + 19235G) >> 14) + ((3736B) >> 14) in 1/2 units, q = m + t (t 1:
// luma rounded, in the pixel-order kernel; 0: truncated).
constexpr int Yuv422MQ(int r, int g, int b, int t) {
  return ((9798 * r + 19235 * g) >> 14) + ((3736 * b) >> 14) + t;
}
constexpr int Yuv422MY(int q) { return SaturateByte(q >> 1); }
constexpr YuvBytes Yuv422MChroma(int qa, int qb, int rs, int bs) {
  const int h = (qa + qb) >> 1;
  return {SaturateByte((((bs - h) * 16121) >> 16) + 128),
          SaturateByte((((rs - h) * 28737) >> 16) + 128)};
}

// Form A (aligned planar vector blocks): rounded products as 4:2:0 form A, on pair sums.
constexpr int Yuv422AY(int q) { return SaturateByte(q >> 6); }
constexpr YuvBytes Yuv422AChroma(int qa, int qb, int rs, int bs) {
  return {SaturateByte((YuvRound15(64 * bs - (qa + qb), 8061) >> 6) + 128),
          SaturateByte((YuvRound15(64 * rs - (qa + qb), 14369) >> 6) + 128)};
}

// Form X (planar-source vector blocks): each byte widened to (257·x) >> 6 (255 becomes 1023)
// before floored products.
constexpr int Yuv422Widen(int x) { return (257 * x) >> 6; }
constexpr int Yuv422XQ(int r, int g, int b) {
  return ((9798 * Yuv422Widen(r)) >> 16) + ((19235 * Yuv422Widen(g)) >> 16) +
         ((3736 * Yuv422Widen(b)) >> 16);
}
constexpr int Yuv422XY(int q) { return SaturateByte(q >> 1); }
// rp, bp: (widened a + widened b) >> 1 of R and B.
constexpr YuvBytes Yuv422XChroma(int qa, int qb, int rp, int bp) {
  const int qp = qa + qb;
  return {SaturateByte(((((bp - qp) * 16121) >> 16) >> 1) + 128),
          SaturateByte(((((rp - qp) * 28737) >> 16) >> 1) + 128)};
}

// Form Q (pairs, Q16): kY = k = 32768 in the pixel-order kernel (luma rounded); kY = 0 and
// k = 65535 in the planar ones.
constexpr int Yuv422QProduct(int r, int g, int b) { return 19595 * r + 38470 * g + 7471 * b; }
constexpr int Yuv422QY(int product, int kY) { return (product + kY) >> 16; }
constexpr YuvBytes Yuv422QChroma(int productSum, int rs, int bs, int k) {
  const int d = (65536 * bs - productSum + k) >> 16, e = (65536 * rs - productSum + k) >> 16;
  return {((d * 32244) >> 17) + 128, SaturateByte(((e * 57475) >> 17) + 128)};
}

// Form L15 (the last pixel of an odd planar row, Q15): ku = 16383 and kv = 32767 in the
// three-channel function, 0 and 0 in the planar-source one (whose weights add up to 32769).
struct Yuv422Last {
  int y, u, v;
};
constexpr Yuv422Last Yuv422L15(int r, int g, int b, int ku, int kv) {
  const int yq = 9798 * r + 19235 * g + 3736 * b;
  const int d = (32768 * b - yq + ku) >> 15, e = (32768 * r - yq + kv) >> 15;
  return {yq >> 15, ((d * 16121) >> 15) + 128, SaturateByte(((e * 28737) >> 15) + 128)};
}

// Form L16 (the last pixel of an odd pixel-order row, Q16): Y and U (no V).
constexpr Yuv422Last Yuv422L16(int r, int g, int b) {
  const int yq = Yuv422QProduct(r, g, b);
  const int d = (65536 * b - yq + 32768) >> 16;
  return {(yq + 32768) >> 16, ((d * 32244) >> 16) + 128, 0};
}

}  // namespace zyl

#endif  // ZYLCC_SRC_ENCODE_YUV_FORMS_H_
