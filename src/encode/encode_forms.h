// The fixed-point forms of the chroma-subsampling encoders, as scalar rules.
//
// A row of an encoder is converted in two stages: vector blocks, then the remaining pairs (4:2:2,
// 4:2:0) or groups (4:1:1) in scalar code. Each stage has its own fixed-point form of the
// coefficient set, and the forms can differ by one in a result, so every form is written here
// once as the definition; the vector kernels (encoder-inl.h) compute the same values.
//
//   BlockForm  the 16-bit-lane form of the vector blocks: each product is rounded or floored to
//              a fixed fraction before the three are summed;
//   PairForm   the 32-bit form of the scalar stage: Q16 coefficients, exact sums, one shift.
//
// Chroma is always computed from the sums of the R, G and B samples that share it (two pixels
// for 4:2:2, a 2x2 block for 4:2:0, four pixels for 4:1:1); the division lies in the final shift
// (pair forms) or in the prescale of the sums (block forms).
#ifndef ZYLCC_SRC_ENCODE_ENCODE_FORMS_H_
#define ZYLCC_SRC_ENCODE_ENCODE_FORMS_H_

#include <cstddef>
#include <cstdint>

#include "frame/coefficients.h"

namespace zyl {

// Block form. Luma of one pixel:
//   rounding:  Y = (r(R, yR) + r(G, yG) + r(B, yB) + yOffset) >> 6, r(x, c) = (x·c + 128) >> 8
//              (the rounding 16-bit multiply of x·128 by c);
//   floored:   Y = (t(R, yR) + t(G, yG) + t(B, yB) + yOffset) >> 7, t(x, c) = floor(x·c / 256)
//              (the high half of x·256 times c).
// Chroma from the sums S of the samples sharing it, prescaled by 2^sumShift into a 16-bit lane:
//   rounding:  q(S, c) = (S·2^sumShift·c + 2^14) >> 15;  floored: u(S, c) = floor(S·2^sumShift·c / 2^16);
//   Cb = (q(Bs, cbB) − q(Rs, cbR) − q(Gs, cbG) + cOffset) >> cShift,
//   Cr = (q(Rs, crR) − q(Gs, crG) − q(Bs, crB) + cOffset) >> cShift,
// every result then limited to lo..hi (a no-op except for "709HDTV", whose bytes are 1..254).
// With addNegated the two subtracted products are instead the products by the negated
// constants, added: a floored product of a negative constant floors the other way, so such a
// form can differ by one from the subtracting one.
struct BlockForm {
  bool rounding;
  int yR, yG, yB, yOffset;
  int sumShift;
  int cbB, cbR, cbG, crR, crG, crB;
  int cOffset, cShift;
  int lo, hi;
  bool addNegated = false;
};

// Pair form: Y = (yR·R + yG·G + yB·B + yOffset) >> 16; chroma from the sums of the samples that
// share it: Cb = (cbR·Rs + cbG·Gs + cbB·Bs + cOffset) >> cShift, Cr likewise with the offset
// cOffset + crOffsetDelta (signed Q16 coefficients, cShift = 16 + log2 of the samples summed);
// every result limited to lo..hi.
struct PairForm {
  int yR, yG, yB, yOffset;
  int cbR, cbG, cbB, crR, crG, crB;
  int cOffset, cShift;
  int lo, hi;
  int crOffsetDelta = 0;
};

constexpr int LimitTo(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

// ---- Block forms: the scalar rules ----

constexpr int BlockProduct(const BlockForm& f, int x, int c) {
  return f.rounding ? (x * c + 128) >> 8 : (x * c) >> 8;
}
constexpr int BlockSumProduct(const BlockForm& f, int s, int c) {
  const int prescaled = s << f.sumShift;
  return f.rounding ? (prescaled * c + 16384) >> 15 : (prescaled * c) >> 16;
}
constexpr int BlockLuma(const BlockForm& f, int r, int g, int b) {
  const int sum = BlockProduct(f, r, f.yR) + BlockProduct(f, g, f.yG) +
                  BlockProduct(f, b, f.yB) + f.yOffset;
  return LimitTo(sum >> (f.rounding ? 6 : 7), f.lo, f.hi);
}
// p(a, ca) − p(b, cb) − p(c, cc), or p(a, ca) + p(b, −cb) + p(c, −cc) for addNegated.
constexpr int BlockChromaSum(const BlockForm& f, int a, int ca, int b, int cb, int c, int cc) {
  return f.addNegated ? BlockSumProduct(f, a, ca) + BlockSumProduct(f, b, -cb) +
                            BlockSumProduct(f, c, -cc)
                      : BlockSumProduct(f, a, ca) - BlockSumProduct(f, b, cb) -
                            BlockSumProduct(f, c, cc);
}
constexpr int BlockCb(const BlockForm& f, int rs, int gs, int bs) {
  return LimitTo((BlockChromaSum(f, bs, f.cbB, rs, f.cbR, gs, f.cbG) + f.cOffset) >> f.cShift,
                 f.lo, f.hi);
}
constexpr int BlockCr(const BlockForm& f, int rs, int gs, int bs) {
  return LimitTo((BlockChromaSum(f, rs, f.crR, gs, f.crG, bs, f.crB) + f.cOffset) >> f.cShift,
                 f.lo, f.hi);
}

// ---- Pair forms: the scalar rules ----

constexpr int PairLuma(const PairForm& f, int r, int g, int b) {
  return LimitTo((f.yR * r + f.yG * g + f.yB * b + f.yOffset) >> 16, f.lo, f.hi);
}
constexpr int PairCb(const PairForm& f, int rs, int gs, int bs) {
  return LimitTo((f.cbR * rs + f.cbG * gs + f.cbB * bs + f.cOffset) >> f.cShift, f.lo, f.hi);
}
constexpr int PairCr(const PairForm& f, int rs, int gs, int bs) {
  return LimitTo((f.crR * rs + f.crG * gs + f.crB * bs + f.cOffset + f.crOffsetDelta) >> f.cShift,
                 f.lo, f.hi);
}

// ---- The forms of the encoders ----

namespace detail {

// BT.601 rounding block form with 14-bit weights on samples prescaled by 128.
constexpr BlockForm Bt601Rounding(int yOffset, int sumShift, int cOffset) {
  using C = Bt601StudioCoefficients;
  return {true,       C::kYR14,  C::kYG14,  C::kYB14,  yOffset,  sumShift, C::kCbB14, C::kCbR14,
          C::kCbG14, C::kCrR14, C::kCrG14, C::kCrB14, cOffset, 6,        0,         255};
}

// Floored block form of a studio-range set on 4-sample sums (prescale 32): luma weights the Q16
// ones halved, halves rounded up, offset 2112 = 16.5·128; chroma the Q16 magnitudes, offset
// 16400 = 128·128 + 16 (128 plus one eighth).
template <class C>
constexpr BlockForm StudioFloor() {
  return {false,  (C::kYR + 1) / 2, (C::kYG + 1) / 2, (C::kYB + 1) / 2, 2112, 5,   C::kCbB,
          -C::kCbR, -C::kCbG,       C::kCrR,          -C::kCrG,         -C::kCrB, 16400, 7,
          0,        255};
}

// Q16 form of a set on sums of 2^(cShift − 16) samples.
template <class C>
constexpr PairForm Q16(int yOffset, int cOffset, int cShift, int lo = 0, int hi = 255,
                       int crOffsetDelta = 0) {
  return {C::kYR,  C::kYG,  C::kYB,   yOffset, C::kCbR, C::kCbG, C::kCbB, C::kCrR,
          C::kCrG, C::kCrB, cOffset, cShift,  lo,      hi,      crOffsetDelta};
}

}  // namespace detail

// 4:2:2 blocks (pair sums, prescale 64): 1056 = 16.5·64, 8224 = 128.5·64.
inline constexpr BlockForm kBlock422Bt601 = detail::Bt601Rounding(1056, 6, 8224);
// 4:2:0 rounding blocks (2x2 sums, prescale 32): luma offset 1026 = 16·64 + 2 (two-plane and RGB
// forms) or 1056 = 16.5·64 (BGR three-plane form); chroma 8194 = 128·64 + 2.
inline constexpr BlockForm kBlock420Bt601Round1026 = detail::Bt601Rounding(1026, 5, 8194);
inline constexpr BlockForm kBlock420Bt601Round1056 = detail::Bt601Rounding(1056, 5, 8194);
// 4:1:1 three-channel blocks: floor after the sums, 16 and 128 added after the shift.
inline constexpr BlockForm kBlock411Bt601Round = detail::Bt601Rounding(1024, 5, 8192);
// Floored blocks of 4-sample sums.
inline constexpr BlockForm kBlockBt601Floor = detail::StudioFloor<Bt601StudioCoefficients>();
inline constexpr BlockForm kBlockBt709Floor = detail::StudioFloor<Bt709StudioCoefficients>();
// "709HDTV" blocks: no luma offset (64 is half a unit), chroma 8224 = 128.5·64 with weights of
// their own (the Q16 ones near halved), every byte limited to 1..254.
inline constexpr BlockForm kBlockHdtvFloor = {false, 6980,  23429, 2359, 64,   5,    16744, 3834,
                                              12911, 16744, 15204, 1540, 8224, 6,
                                              Bt709HdtvCoefficients::kMinByte,
                                              Bt709HdtvCoefficients::kMaxByte};

// 4:2:2 pairs: luma 1081344 = 16.5·65536; chroma from pair sums, shift 17, offset
// 128.125·131072 (form 1) or 128.5·131072 (form 2).
inline constexpr PairForm kPair422Bt601Form1 =
    detail::Q16<Bt601StudioCoefficients>(1081344, 16793600, 17);
inline constexpr PairForm kPair422Bt601Form2 =
    detail::Q16<Bt601StudioCoefficients>(1081344, 16842752, 17);
// 4-sample groups (2x2 blocks, 4:1:1 groups): shift 18, chroma offset 33587200 = 128·2^18 + 2^15
// (128 plus one eighth); "709HDTV" luma 32768 (half a unit, no offset), bytes 1..254.
inline constexpr PairForm kQuadBt601 = detail::Q16<Bt601StudioCoefficients>(1081344, 33587200, 18);
inline constexpr PairForm kQuadBt709 = detail::Q16<Bt709StudioCoefficients>(1081344, 33587200, 18);
inline constexpr PairForm kQuadHdtv =
    detail::Q16<Bt709HdtvCoefficients>(32768, 33587200, 18, Bt709HdtvCoefficients::kMinByte,
                                       Bt709HdtvCoefficients::kMaxByte);

// CbYCr 4:2:2 (pair sums, prescale 64), floored. "709HDTV": luma as kBlockHdtvFloor, chroma
// offset 8224 = 128.5·64, bytes 1..254; the four-channel form adds the products of the negated
// constants, the three-channel one subtracts. BT.601 four-channel: luma offset 2112 = 16.5·128,
// chroma the Q16 magnitudes shifted by 7 with offset 16448 = 128.5·128, negated constants added.
inline constexpr BlockForm kBlockCbYCrHdtvAdd = {
    false, 6980,  23429, 2359, 64,   6, 16744, 3834, 12911, 16744, 15204, 1540, 8224, 6,
    Bt709HdtvCoefficients::kMinByte, Bt709HdtvCoefficients::kMaxByte, true};
inline constexpr BlockForm kBlockCbYCrHdtvSub = {
    false, 6980,  23429, 2359, 64,   6, 16744, 3834, 12911, 16744, 15204, 1540, 8224, 6,
    Bt709HdtvCoefficients::kMinByte, Bt709HdtvCoefficients::kMaxByte, false};
inline constexpr BlockForm kBlockCbYCrBt601Add = {
    false, 8422, 16515, 3212, 2112, 6, 28770, 9699, 19071, 28770, 24117, 4653, 16448, 7,
    0,     255,  true};
// CbYCr 4:2:2 pairs: chroma offset 16842752 = 128.5·131072 for Cb, two less for Cr; the last
// pixel of an odd row: Cb of that pixel alone, offset 8421376 = 128.5·65536 (and its Y).
inline constexpr PairForm kPairCbYCrHdtv =
    detail::Q16<Bt709HdtvCoefficients>(32768, 16842752, 17, Bt709HdtvCoefficients::kMinByte,
                                       Bt709HdtvCoefficients::kMaxByte, -2);
inline constexpr PairForm kPairCbYCrBt601 =
    detail::Q16<Bt601StudioCoefficients>(1081344, 16842752, 17, 0, 255, -2);
inline constexpr PairForm kLastCbYCrHdtv =
    detail::Q16<Bt709HdtvCoefficients>(32768, 8421376, 16, Bt709HdtvCoefficients::kMinByte,
                                       Bt709HdtvCoefficients::kMaxByte);
inline constexpr PairForm kLastCbYCrBt601 =
    detail::Q16<Bt601StudioCoefficients>(1081344, 8421376, 16);

// Which leading pixels of a row (or row pair) a block plan converts in blocks: always a prefix
// of the row, a multiple of 4 pixels.
enum class BlockPlan {
  k16_8,    // blocks of 16, then one of 8 when width AND 8: width AND NOT 7
  k16_8_4,  // as k16_8, then one of 4 when width AND 4: width AND NOT 3
  k8_4,     // blocks of 8 over width AND NOT 15 only, then one of 4 when width AND 4
  k32_16,   // blocks of 32, then one of 16 when width AND 16: width AND NOT 15
  k32_8,    // blocks of 16 over width AND NOT 31, then one of 8 when width AND 8
};

constexpr std::size_t BlockPlanEnd(BlockPlan plan, std::size_t width) {
  switch (plan) {
    case BlockPlan::k16_8: return width & ~std::size_t{7};
    case BlockPlan::k16_8_4: return width & ~std::size_t{3};
    case BlockPlan::k8_4: return (width & ~std::size_t{15}) | (width & 4);
    case BlockPlan::k32_16: return width & ~std::size_t{15};
    case BlockPlan::k32_8: return (width & ~std::size_t{31}) | (width & 8);
  }
  return 0;
}

}  // namespace zyl

#endif  // ZYLCC_SRC_ENCODE_ENCODE_FORMS_H_
