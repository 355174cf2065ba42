// RGB to HSV and back, for 8-bit and 16-bit pixels.
//
// V is the largest channel, S = (V - MIN)/V, and the hue is counted in sextants (60 degrees):
// 8-bit H codes 0..255 (42.5 codes a sextant), 16-bit 0..65535; the largest H code stands for
// 360 degrees and converts back like 0.
//
// The 16-bit forward rule divides; the 8-bit forward rule multiplies by the reciprocal estimate
// of vector/estimates.h, never refined (the same bits on every machine), and breaks ties between
// equal largest channels one way in groups of 4 pixels and another way in the rest of a row. The
// inverse has one rule for the whole row. The scalar functions are the definition; the vector
// kernels compute the same values.
#ifndef ZYLCC_SRC_HUE_HSV_H_
#define ZYLCC_SRC_HUE_HSV_H_

#include <cstdint>

#include "frame/saturate.h"
#include "hue/hls.h"
#include "vector/estimates.h"

namespace zyl {

namespace hsv {

constexpr float kCodesPerSextant8u = 42.5f;

constexpr int32_t Largest(int32_t r, int32_t g, int32_t b) {
  return r > g ? (r > b ? r : b) : (g > b ? g : b);
}
constexpr int32_t Smallest(int32_t r, int32_t g, int32_t b) {
  return r < g ? (r < b ? r : b) : (g < b ? g : b);
}

// The hue in sextants from the channel that holds V.
enum class Sector { kRed, kGreen, kBlue };

// Groups of 4 pixels: red if R = V; green if G = V and not red; blue if B = V and not green;
// blue wins over green and green over red, so R = G goes to red, R = B to blue, G = B to green.
inline Sector GroupSector(int32_t r, int32_t g, int32_t b, int32_t v) {
  const bool red = r == v;
  const bool green = g == v && !red;
  const bool blue = b == v && !green;
  return blue ? Sector::kBlue : (green ? Sector::kGreen : Sector::kRed);
}

// The rest of a row: R = V, then G = V, then B = V, each later match replacing the earlier, so B
// wins every tie and G wins over R.
inline Sector RemainderSector(int32_t r, int32_t g, int32_t b, int32_t v) {
  Sector s = Sector::kRed;
  if (r == v) s = Sector::kRed;
  if (g == v) s = Sector::kGreen;
  if (b == v) s = Sector::kBlue;
  return s;
}

}  // namespace hsv

// 8-bit RGB to HSV with the sector rule of the part of the row: H, S, V as int32 (the groups
// saturate them to 0..255, the rest of the row keeps them; both stay in range).
template <hsv::Sector (*kSector)(int32_t, int32_t, int32_t, int32_t)>
inline Triple<int32_t> HsvForward8u(int32_t r, int32_t g, int32_t b) {
  const int32_t v = hsv::Largest(r, g, b), delta = v - hsv::Smallest(r, g, b);
  if (v == 0 || delta == 0) return {0, 0, v};
  const float fv = static_cast<float>(v), fd = static_cast<float>(delta);
  const int32_t s = hue::Nearest((ReciprocalEstimate(fv) * fd) * 255.0f);
  const float q = ReciprocalEstimate(fd);
  const float kr = q * (fv - static_cast<float>(r)), kg = q * (fv - static_cast<float>(g)),
              kb = q * (fv - static_cast<float>(b));
  float h;
  switch (kSector(r, g, b, v)) {
    case hsv::Sector::kRed:
      h = kb - kg;
      break;
    case hsv::Sector::kGreen:
      h = (kr - kb) + 2.0f;
      break;
    default:
      h = (kg - kr) + 4.0f;
      break;
  }
  float codes = h * hsv::kCodesPerSextant8u;
  if (codes < 0.0f) codes = codes + 255.0f;
  return {hue::Nearest(codes), s, v};
}

inline Triple<int32_t> HsvForward8uGroup(int32_t r, int32_t g, int32_t b) {
  return HsvForward8u<hsv::GroupSector>(r, g, b);
}
inline Triple<int32_t> HsvForward8uRemainder(int32_t r, int32_t g, int32_t b) {
  return HsvForward8u<hsv::RemainderSector>(r, g, b);
}

// 16-bit RGB to HSV: integer compares, true divisions in single precision, H and S rounded by
// adding 0.5 and truncating.
inline Triple<int32_t> HsvForward16u(int32_t r, int32_t g, int32_t b) {
  const int32_t v = hsv::Largest(r, g, b), delta = v - hsv::Smallest(r, g, b);
  if (v == 0 || delta == 0) return {0, 0, v};
  const float fv = static_cast<float>(v), fd = static_cast<float>(delta);
  const int32_t s = hue::Truncate(0.5f + 65535.0f * (fd / fv));
  const float rd = 1.0f / fd;
  const float cr = (fv - static_cast<float>(r)) * rd, cg = (fv - static_cast<float>(g)) * rd,
              cb = (fv - static_cast<float>(b)) * rd;
  float h;
  if (b == v) {
    h = (4.0f - cr) + cg;
  } else if (g == v) {
    h = (cr + 2.0f) - cb;
  } else {
    h = cb - cg;
  }
  if (h + hue::kFloatEpsilon < 0.0f) h = h + 6.0f;
  return {hue::Truncate(0.5f + (65535.0f * h) / 6.0f), s, v};
}

// HSV to RGB, 8-bit (kMaxCode 255) and 16-bit (65535): V passes through, p, q and t are rounded to
// nearest; every result lies in 0..V.
template <int32_t kMaxCode>
inline Triple<int32_t> HsvInverse(int32_t hc, int32_t sc, int32_t vc) {
  if (sc == 0) return {vc, vc, vc};
  const float k = kMaxCode == 255 ? hue::kDegreesPer8u : hue::kDegreesPer16u;
  const float u = kMaxCode == 255 ? hue::kOneOver255 : hue::kOneOver65535;
  const float hp = static_cast<float>(hc == kMaxCode ? 0 : hc);
  const float h = (hp * hue::kOneOver60) * k;  // sextants, 0 to just below 6
  const int32_t i = hue::Truncate(h);
  const float f = h - static_cast<float>(i);
  const float v = static_cast<float>(vc);
  const float vs = v * (static_cast<float>(sc) * u), fvs = f * vs;
  const int32_t p = hue::Nearest(v - vs), q = hue::Nearest(v - fvs),
                t = hue::Nearest((v - vs) + fvs);
  switch (i) {
    case 0:
      return {vc, t, p};
    case 1:
      return {q, vc, p};
    case 2:
      return {p, vc, t};
    case 3:
      return {p, q, vc};
    case 4:
      return {t, p, vc};
    default:
      return {vc, p, q};
  }
}

}  // namespace zyl

#endif  // ZYLCC_SRC_HUE_HSV_H_
