// The rules of the two RGB CbYCr 4:2:2 encoders that filter chroma over three pixels: for pair k
// the chroma is centred on pixel 2k with weight 1/2 and takes 1/4 of each neighbour, pixels
// 2k − 1 and 2k + 1 (pixel −1 contributes 0, so the first pair's weights add up to 3/4).
//
//   form D  (blocks of the plain encoder) each pixel's rounded quarter- or half-weight chroma
//           terms dCb, dCr in 1/128 units; Cb = (dCb(2k − 1) + dCb(2k) + dCb(2k + 1) + 16448) >> 7
//           (16448 = 128.5·128); luma as the BT.601 4:2:2 rounding block form.
//   form E  (pairs of the plain encoder) the Q16 chroma sums c(p) of each pixel; Cb = (c(2k)/2 +
//           q + c(2k + 1)/4 + 8421375) >> 16, each division floored, q the left neighbour's
//           carried quarter (c(2k − 1)/4 after a pair, 512·dCb(2k − 1) after a block, 0 for pair
//           0); 8421375 is one less than 128.5·65536.
//   form G  (the gamma-corrected encoder, on transfer-table values) exact 32-bit sums of Q15
//           terms: Cb = (centre(2k) + side(2k − 1) + side(2k + 1) + 4210687) >> 15 (4210687 is
//           one less than 128.5·32768); Y = (8422R + 16515G + 3212B + 540672) >> 15.
// No form needs a clamp: every result lies in 16..240.
#ifndef ZYLCC_SRC_ENCODE_CBYCR422_H_
#define ZYLCC_SRC_ENCODE_CBYCR422_H_

namespace zyl {

// (x·c + 128) >> 8: the rounded product of the 16-bit lanes.
constexpr int RoundedProduct8(int x, int c) { return (x * c + 128) >> 8; }

// Form D: the chroma terms of an even (centre, weight 1/2) or odd (side, weight 1/4) pixel.
constexpr int FilterBlockCb(bool even, int r, int g, int b) {
  return even ? RoundedProduct8(b, 7193) - RoundedProduct8(g, 4768) - RoundedProduct8(r, 2425)
              : RoundedProduct8(b, 3596) - RoundedProduct8(g, 2384) - RoundedProduct8(r, 1212);
}
constexpr int FilterBlockCr(bool even, int r, int g, int b) {
  return even ? RoundedProduct8(r, 7193) - RoundedProduct8(g, 6029) - RoundedProduct8(b, 1163)
              : RoundedProduct8(r, 3596) - RoundedProduct8(g, 3015) - RoundedProduct8(b, 582);
}
constexpr int FilterBlockChroma(int left, int centre, int right) {
  return (left + centre + right + 16448) >> 7;
}

// Form E: the Q16 chroma sums of one pixel, and a pair's chroma from them.
constexpr int FilterPairCbSum(int r, int g, int b) { return -9699 * r - 19071 * g + 28770 * b; }
constexpr int FilterPairCrSum(int r, int g, int b) { return 28770 * r - 24117 * g - 4653 * b; }
constexpr int FilterPairChroma(int centreSum, int carriedQuarter, int rightSum) {
  return ((centreSum >> 1) + carriedQuarter + (rightSum >> 2) + 8421375) >> 16;
}
// The carried quarter of a pair's right pixel, and of a block's last pixel.
constexpr int FilterPairQuarter(int sum) { return sum >> 2; }
constexpr int FilterBlockQuarter(int term) { return 512 * term; }

// Form G on transfer-table values.
constexpr int GammaLuma(int r, int g, int b) { return (8422 * r + 16515 * g + 3212 * b + 540672) >> 15; }
constexpr int GammaCbCentre(int r, int g, int b) { return 7193 * b - 2426 * r - 4769 * g; }
constexpr int GammaCbSide(int r, int g, int b) { return 3596 * b - 1213 * r - 2385 * g; }
constexpr int GammaCrCentre(int r, int g, int b) { return 7193 * r - 6030 * g - 1164 * b; }
constexpr int GammaCrSide(int r, int g, int b) { return 3596 * r - 3015 * g - 582 * b; }
constexpr int GammaChroma(int left, int centre, int right) {
  return (left + centre + right + 4210687) >> 15;
}

}  // namespace zyl

#endif  // ZYLCC_SRC_ENCODE_CBYCR422_H_
