// YCoCg and the reversible YCoCg-R (lifting) transform, forward and inverse. ≫ is an arithmetic
// shift (division rounded towards minus infinity). What a result becomes when it does not fit
// its element type is part of each storage rule below; every row computes the same values in its
// vector blocks and in its scalar remainder.
// The scalar functions below are the definition; the vector kernels compute the same values.
#ifndef ZYLCC_SRC_LINEAR_YCOCG_H_
#define ZYLCC_SRC_LINEAR_YCOCG_H_

#include <algorithm>
#include <cstdint>

namespace zyl {

struct YCoCgValues {
  int32_t y, co, cg;
};
struct BgrValues {
  int32_t b, g, r;
};

// The value modulo 65536 in the int16 range (computed on uint32 so that no intermediate
// overflows).
constexpr int32_t Low16(uint32_t v) { return static_cast<int16_t>(static_cast<uint16_t>(v)); }
constexpr int32_t Clamp8(int32_t v) { return std::min(std::max(v, 0), 255); }
constexpr int32_t Saturate16(int32_t v) { return std::min(std::max(v, -32768), 32767); }

// Plain forward: Y = (R + 2G + B + 2) ≫ 2, Co = (R − B + 1) ≫ 1, Cg = (2G − R − B + 2) ≫ 2,
// exact in 32 bits for 8- and 16-bit samples.
constexpr YCoCgValues YCoCgPlain(int32_t r, int32_t g, int32_t b) {
  return {(r + 2 * g + b + 2) >> 2, (r - b + 1) >> 1, (2 * g - r - b + 2) >> 2};
}

// Reversible forward, exact: Co = R − B, t = B + (Co ≫ 1), Cg = G − t, Y = t + (Cg ≫ 1).
constexpr YCoCgValues YCoCgRev(int32_t r, int32_t g, int32_t b) {
  const int32_t co = r - b;
  const int32_t t = b + (co >> 1);
  const int32_t cg = g - t;
  return {t + (cg >> 1), co, cg};
}

// Reversible forward in 16-bit two's complement: each of Co, t, Cg, Y is reduced modulo 65536
// as soon as it is formed, and the shifts act on the reduced values.
constexpr YCoCgValues YCoCgRev16(int32_t r, int32_t g, int32_t b) {
  const int32_t co = Low16(static_cast<uint32_t>(r - b));
  const int32_t t = Low16(static_cast<uint32_t>(b + (co >> 1)));
  const int32_t cg = Low16(static_cast<uint32_t>(g - t));
  return {Low16(static_cast<uint32_t>(t + (cg >> 1))), co, cg};
}

// The 8-bit planes of RGB to YCoCg: Y unchanged, Co + 128 and Cg + 128 limited to at most 255
// (the sums lie in 1..256).
constexpr YCoCgValues YCoCgOffset8u(int32_t r, int32_t g, int32_t b) {
  const YCoCgValues v = YCoCgPlain(r, g, b);
  return {v.y, std::min(v.co + 128, 255), std::min(v.cg + 128, 255)};
}

// The 16-bit planes of the plain SBGR transform: Y always fits; Co and Cg reach 32768 only, which
// saturates to 32767.
constexpr YCoCgValues YCoCgPlain16s(int32_t r, int32_t g, int32_t b) {
  const YCoCgValues v = YCoCgPlain(r, g, b);
  return {v.y, Saturate16(v.co), Saturate16(v.cg)};
}

// Plain inverse, R = Y + Co − Cg, G = Y + Cg, B = Y − Co − Cg, each reduced to 16 bits (its low
// 16 bits, as int16).
constexpr BgrValues InverseYCoCgPlain16(int32_t y, int32_t co, int32_t cg) {
  const uint32_t uy = static_cast<uint32_t>(y), uco = static_cast<uint32_t>(co),
                 ucg = static_cast<uint32_t>(cg);
  return {Low16(uy - uco - ucg), Low16(uy + ucg), Low16(uy + uco - ucg)};
}

// Reversible inverse, t = Y − (Cg ≫ 1), G = Cg + t, B = t − (Co ≫ 1), R = B + Co, each reduced to
// 16 bits. The shifts act on the plane values only, so 16-bit wrapping arithmetic throughout gives
// the same values.
constexpr BgrValues InverseYCoCgRev16(int32_t y, int32_t co, int32_t cg) {
  const uint32_t t = static_cast<uint32_t>(y) - static_cast<uint32_t>(cg >> 1);
  const uint32_t b = t - static_cast<uint32_t>(co >> 1);
  return {Low16(b), Low16(static_cast<uint32_t>(cg) + t), Low16(b + static_cast<uint32_t>(co))};
}

// The 8-bit results of 16-bit planes: reduced to 16 bits first, then limited to 0..255.
constexpr BgrValues Clamp8(const BgrValues& v) { return {Clamp8(v.b), Clamp8(v.g), Clamp8(v.r)}; }

// YCoCg to RGB from 8-bit planes holding Y, Co + 128, Cg + 128: R = Y + Co′ − Cg′,
// G = Y + Cg′ − 128, B = Y − Co′ − Cg′ + 256, each limited to 0..255.
constexpr BgrValues InverseYCoCgOffset8u(int32_t y, int32_t co, int32_t cg) {
  return {Clamp8(y - co - cg + 256), Clamp8(y + cg - 128), Clamp8(y + co - cg)};
}

}  // namespace zyl

#endif  // ZYLCC_SRC_LINEAR_YCOCG_H_
