// The AHD band engine: one row pipeline that reconstructs a rectangle (the interior or a border
// band) through the caller's 30-row work area.
//
// For every pixel two candidates are built: the horizontal one, whose green at red and blue
// sites is interpolated along the row, and the vertical one, along the column; red and blue are
// then interpolated as differences against each candidate's green. Both are converted to Y, Cb,
// Cr; each pixel counts how many of its four neighbours look alike in either candidate (the
// homogeneity value, horizontal count minus vertical count), and the 3x3 sum of these values
// picks the candidate written (a zero sum keeps the direction taken to its left in the row).
//
// The green rows n = y - 3 .. y + h + 2 are visited in order; step n makes the greens and raw
// copies of row n, completes the candidates of row n - 1, the homogeneity row of n - 2 and the
// output row n - 3. The work area holds rings of rows: five slots for each green plane, four
// for each colour plane and four homogeneity rows, so its size does not depend on the height.
// A row position p stands for column x - 3 + p (p = 0 .. w + 5).
//
// The engine is templated on the source access: a border band reads through mirrored indices
// (so it may touch any image edge); the interior, which keeps five pixels of image on every
// side, reads directly. Both give the same value for the same pixel.
#ifndef ZYLCC_SRC_AHD_AHD_ENGINE_H_
#define ZYLCC_SRC_AHD_AHD_ENGINE_H_

#include <cstddef>
#include <cstdint>

#include "ahd/ahd_split.h"
#include "demosaic/bayer.h"
#include "frame/unaligned.h"

namespace zyl {

// Green estimate at a red or blue site from its two green neighbours a, b, its own sample c and
// the nearest samples of its colour c1, c2 along the same line: the mean of the greens plus a
// quarter of the curvature (each shift rounding down), kept between the two greens.
inline int32_t AhdGreenEstimate(int32_t a, int32_t b, int32_t c, int32_t c1, int32_t c2) {
  const int32_t t = ((a + b) >> 1) + ((2 * c - c1 - c2) >> 2);
  const int32_t lo = a < b ? a : b, hi = a < b ? b : a;
  return t < lo ? lo : (t > hi ? hi : t);
}

// Y, Cb, Cr of a candidate pixel: studio-range weights in 1/256, rounding term, no offsets.
struct AhdYcc {
  int32_t y, cb, cr;
};
inline AhdYcc AhdConvert(int32_t r, int32_t g, int32_t b) {
  return {(66 * r + 129 * g + 25 * b + 128) >> 8, (-38 * r - 74 * g + 112 * b + 128) >> 8,
          (112 * r - 94 * g - 18 * b + 128) >> 8};
}

// The homogeneity value of a centre pixel from the conversions of both candidates at the
// centre and its left, right, upper and lower neighbours: count_H - count_V. Chroma distances
// of 16-bit candidates exceed the int32 range (they stay below 2^32), so they are formed in
// 64 bits.
inline int32_t AhdHomogeneity(const AhdYcc (&h)[5], const AhdYcc (&v)[5]) {
  // Index 0 the centre, 1 left, 2 right, 3 up, 4 down.
  const auto dY = [](const AhdYcc& n, const AhdYcc& c) {
    const int32_t d = n.y - c.y;
    return d < 0 ? -d : d;
  };
  const auto dC = [](const AhdYcc& n, const AhdYcc& c) {
    const int64_t cb = n.cb - c.cb, cr = n.cr - c.cr;
    return cb * cb + cr * cr;
  };
  const auto max = [](auto a, auto b) { return a > b ? a : b; };
  const auto min = [](auto a, auto b) { return a < b ? a : b; };
  const int32_t epsY =
      min(max(dY(h[1], h[0]), dY(h[2], h[0])), max(dY(v[3], v[0]), dY(v[4], v[0])));
  const int64_t epsC =
      min(max(dC(h[1], h[0]), dC(h[2], h[0])), max(dC(v[3], v[0]), dC(v[4], v[0])));
  int32_t count = 0;
  for (int k = 1; k <= 4; ++k) {
    count += dY(h[k], h[0]) <= epsY && dC(h[k], h[0]) <= epsC;
    count -= dY(v[k], v[0]) <= epsY && dC(v[k], v[0]) <= epsC;
  }
  return count;
}

// Direct reads of an image sample, or reads through the mirrored index.
struct AhdDirectAccess {
  static int64_t Column(int64_t c, int64_t /*maxX*/) { return c; }
  static int64_t Row(int64_t r, int64_t /*maxY*/) { return r; }
};
struct AhdMirroredAccess {
  static int64_t Column(int64_t c, int64_t maxX) { return AhdMirrorIndex(c, maxX); }
  static int64_t Row(int64_t r, int64_t maxY) { return AhdMirrorIndex(r, maxY); }
};

// Where a band lives and where its pipeline keeps its rows. Steps in bytes.
struct AhdBandCall {
  const uint8_t* src;  // sample (0, 0) of the mosaic
  std::ptrdiff_t srcStep;
  AhdRect band;
  uint8_t* dst;  // destination of the band's first pixel, three samples a pixel
  std::ptrdiff_t dstStep;
  uint8_t* work;  // 30 rows
  std::ptrdiff_t workStep;
  int64_t maxX, maxY;
  BayerGrid grid;  // colours of the whole mosaic (mirrored indices keep parities)
};

// What differs between the sample types: the value range, and the element of a homogeneity
// row (a signed byte, or a 16-bit word for 16-bit samples).
template <typename T>
struct AhdSample;
template <>
struct AhdSample<uint8_t> {
  static constexpr int32_t kMax = 255;
  using Map = int8_t;
};
template <>
struct AhdSample<uint16_t> {
  static constexpr int32_t kMax = 65535;
  using Map = int16_t;
};

// The row pipeline over one band, scalar. Work rows hold elements of T; samples and
// destination pixels are accessed at any byte address (steps are used as given).
template <typename T, class Access>
class AhdBandEngine {
 public:
  using Map = typename AhdSample<T>::Map;
  static constexpr int32_t kMax = AhdSample<T>::kMax;

  explicit AhdBandEngine(const AhdBandCall& call) : c_(call) {}

  void Run() {
    const int64_t by = c_.band.y, bh = c_.band.h;
    for (int64_t n = by - 3; n <= by + bh + 2; ++n) {
      GreenStage(n);
      if (n - 1 >= by - 2) CandidateStage(n - 1);
      if (n - 2 >= by - 1) HomogeneityStage(n - 2);
      if (n - 3 >= by) OutputStage(n - 3);
    }
  }

  // The stages, one row each, over all their positions or a range of them (the vector interior
  // runs its blocks and leaves the rest of each row to these).
  void GreenStage(int64_t n) { GreenStage(n, 0, c_.band.w + 6); }
  void CandidateStage(int64_t m) { CandidateStage(m, 1, c_.band.w + 5); }
  void HomogeneityStage(int64_t m) { HomogeneityStage(m, 0, c_.band.w + 2); }
  void OutputStage(int64_t y);
  // Green estimates and raw copies of row n at positions [begin, end).
  void GreenStage(int64_t n, int64_t begin, int64_t end);
  // Candidates of row m at positions [begin, end) (within 1 .. w + 4).
  void CandidateStage(int64_t m, int64_t begin, int64_t end);
  // Homogeneity values [begin, end) of row m (value q at position q + 2).
  void HomogeneityStage(int64_t m, int64_t begin, int64_t end);
  // The direction of output pixel i of row y, carrying the state of the row from pixel to pixel.
  bool Vertical(int64_t y, int64_t i, int32_t& state) const {
    const Map* rows[3] = {Homogeneity(y - 1), Homogeneity(y), Homogeneity(y + 1)};
    int32_t s = 0;
    for (const Map* h : rows) s += h[i] + h[i + 1] + h[i + 2];
    if (s != 0) state = s;
    return state < 0;
  }

  // Work-area rows of image row r.
  T* Green(bool vertical, int64_t r) const {
    return Row(2 * Mod(r - c_.band.y + 3, 5) + (vertical ? 0 : 1));
  }
  T* Colour(bool red, bool vertical, int64_t r) const {
    return Row(10 + 5 * Mod(r - c_.band.y + 2, 4) + (red ? 0 : 2) + (vertical ? 0 : 1));
  }
  Map* Homogeneity(int64_t m) const {
    return reinterpret_cast<Map*>(Row(14 + 5 * Mod(m - c_.band.y + 3, 4)));
  }

  BayerColour ColourAt(int64_t column, int64_t row) const {
    return SampleColour(c_.grid, column & 1, row & 1);
  }
  bool RowIsRed(int64_t row) const {
    return ColourAt(0, row) == BayerColour::kRed || ColourAt(1, row) == BayerColour::kRed;
  }
  int32_t S(int64_t column, int64_t row) const {
    return LoadElement(reinterpret_cast<const T*>(c_.src + Access::Row(row, c_.maxY) * c_.srcStep +
                                                  Access::Column(column, c_.maxX) *
                                                      static_cast<int64_t>(sizeof(T))));
  }
  const AhdBandCall& call() const { return c_; }

 private:
  static int64_t Mod(int64_t v, int64_t m) { return ((v % m) + m) % m; }
  T* Row(int64_t k) const { return reinterpret_cast<T*>(c_.work + k * c_.workStep); }
  static T Saturate(int32_t v) { return static_cast<T>(v < 0 ? 0 : (v > kMax ? kMax : v)); }

  AhdBandCall c_;
};

template <typename T, class Access>
void AhdBandEngine<T, Access>::GreenStage(int64_t n, int64_t begin, int64_t end) {
  const int64_t x0 = c_.band.x - 3;
  const bool red = RowIsRed(n);
  T* gh = Green(false, n);
  T* gv = Green(true, n);
  T* rawH = Colour(red, false, n);
  T* rawV = Colour(red, true, n);
  for (int64_t p = begin; p < end; ++p) {
    const int64_t x = x0 + p;
    const int32_t s = S(x, n);
    rawH[p] = rawV[p] = static_cast<T>(s);
    if (ColourAt(x, n) == BayerColour::kGreen) {
      gh[p] = gv[p] = static_cast<T>(s);
    } else {
      gh[p] =
          static_cast<T>(AhdGreenEstimate(S(x - 1, n), S(x + 1, n), s, S(x - 2, n), S(x + 2, n)));
      gv[p] =
          static_cast<T>(AhdGreenEstimate(S(x, n - 1), S(x, n + 1), s, S(x, n - 2), S(x, n + 2)));
    }
  }
}

template <typename T, class Access>
void AhdBandEngine<T, Access>::CandidateStage(int64_t m, int64_t begin, int64_t end) {
  const int64_t x0 = c_.band.x - 3;
  const bool red = RowIsRed(m);
  for (int d = 0; d < 2; ++d) {
    const bool vertical = d == 1;
    const T* g = Green(vertical, m);
    const T* gUp = Green(vertical, m - 1);
    const T* gDown = Green(vertical, m + 1);
    T* own = Colour(red, vertical, m);
    T* other = Colour(!red, vertical, m);
    const T* up = Colour(!red, vertical, m - 1);
    const T* down = Colour(!red, vertical, m + 1);
    const auto diff = [](const T* plane, const T* green, int64_t p) {
      return static_cast<int32_t>(plane[p]) - green[p];
    };
    for (int64_t p = begin; p < end; ++p) {
      if (ColourAt(x0 + p, m) == BayerColour::kGreen) {
        // Only the colour sites p - 1, p + 1 of this plane are read; only green sites written.
        own[p] = Saturate(g[p] + ((diff(own, g, p - 1) + diff(own, g, p + 1)) >> 1));
        other[p] = Saturate(g[p] + ((diff(up, gUp, p) + diff(down, gDown, p)) >> 1));
      } else {
        const int32_t sum = diff(up, gUp, p - 1) + diff(up, gUp, p + 1) + diff(down, gDown, p - 1) +
                            diff(down, gDown, p + 1);
        other[p] = Saturate(g[p] + (sum >> 2));
      }
    }
  }
}

template <typename T, class Access>
void AhdBandEngine<T, Access>::HomogeneityStage(int64_t m, int64_t begin, int64_t end) {
  if (begin >= end) return;
  Map* out = Homogeneity(m);
  // Planes R, G, B of each candidate in rows m - 1, m, m + 1.
  const T* planes[2][3][3];
  for (int d = 0; d < 2; ++d) {
    for (int k = 0; k < 3; ++k) {
      planes[d][k][0] = Colour(true, d == 1, m - 1 + k);
      planes[d][k][1] = Green(d == 1, m - 1 + k);
      planes[d][k][2] = Colour(false, d == 1, m - 1 + k);
    }
  }
  const auto convert = [&](int d, int k, int64_t p) {
    return AhdConvert(planes[d][k][0][p], planes[d][k][1][p], planes[d][k][2][p]);
  };
  // A window over the centre row: the left neighbour, the centre, the right neighbour.
  AhdYcc row[2][3];
  for (int d = 0; d < 2; ++d) {
    row[d][1] = convert(d, 1, begin + 1);
    row[d][2] = convert(d, 1, begin + 2);
  }
  for (int64_t q = begin; q < end; ++q) {
    const int64_t p = q + 2;
    AhdYcc h[5], v[5];
    AhdYcc* both[2] = {h, v};
    for (int d = 0; d < 2; ++d) {
      row[d][0] = row[d][1];
      row[d][1] = row[d][2];
      row[d][2] = convert(d, 1, p + 1);
      AhdYcc* c = both[d];
      c[0] = row[d][1];
      c[1] = row[d][0];
      c[2] = row[d][2];
      c[3] = convert(d, 0, p);
      c[4] = convert(d, 2, p);
    }
    out[q] = static_cast<Map>(AhdHomogeneity(h, v));
  }
}

template <typename T, class Access>
void AhdBandEngine<T, Access>::OutputStage(int64_t y) {
  uint8_t* out = c_.dst + (y - c_.band.y) * c_.dstStep;
  const T* planes[2][3] = {{Colour(true, false, y), Green(false, y), Colour(false, false, y)},
                           {Colour(true, true, y), Green(true, y), Colour(false, true, y)}};
  int32_t state = 1;  // horizontal until a non-zero sum decides
  for (int64_t i = 0; i < c_.band.w; ++i) {
    const T* const* chosen = planes[Vertical(y, i, state) ? 1 : 0];
    const int64_t p = i + 3;
    T* pixel = reinterpret_cast<T*>(out + 3 * i * static_cast<int64_t>(sizeof(T)));
    for (int k = 0; k < 3; ++k) StoreElement(pixel + k, chosen[k][p]);
  }
}

}  // namespace zyl

#endif  // ZYLCC_SRC_AHD_AHD_ENGINE_H_
