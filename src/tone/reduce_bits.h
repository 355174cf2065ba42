// Bit-depth reduction: every sample goes to one of `levels` equally spaced output levels, by plain
// rounding, with error diffusion (Floyd-Steinberg, Jarvis-Judice-Ninke, Stucki) or with the 4x4
// Bayer ordered dither, optionally with noise on the rounding thresholds; and the reduction of
// 8-bit images to packed 1-bit rows.
//
// The scalar functions here are the definition of every result: the pseudo-random generator whose
// sequence is part of the output, the type pairs' working domains and output conversions, the
// three quantisers (plain, diffusing, ordered) and the fixed-point Stucki step of the 1-bit form.
// All float arithmetic is float32, each operation rounded on its own (the build never contracts
// a product and a sum); float to integer conversions truncate toward zero, a NaN or a value
// outside the int32 range giving -2^31, as the processor's truncating conversion does
// (TruncToInt32).
#ifndef ZYLCC_SRC_TONE_REDUCE_BITS_H_
#define ZYLCC_SRC_TONE_REDUCE_BITS_H_

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

#include "frame/float_to_int.h"
#include "zylcc/types.h"

namespace zyl {

// ---------------------------------------------------------------------------------------------
// Conversions and work-buffer layout.

// The dither types of the reduction functions.
enum DitherKind : int32_t {
  kDitherNone = 0,
  kDitherFloydSteinberg = 1,
  kDitherJarvisJudiceNinke = 2,
  kDitherStucki = 3,
  kDitherBayer = 4,
};

// Channel layouts as the exports hand them to the image loops.
enum ReduceLayout : int32_t { kLayoutC1 = 1, kLayoutC3 = 3, kLayoutAC4 = 4, kLayoutC4 = 5 };

// The work buffer, from its first 64-byte aligned address A: the noise thresholds (1024 floats),
// the noise offsets (1024 int16), the two generator states, then the error rows (at A when the
// call has no noise).
inline constexpr std::ptrdiff_t kNoiseTableLength = 1024;
inline constexpr std::ptrdiff_t kNoiseOffsetsAt = 4096;
inline constexpr std::ptrdiff_t kNoiseStatesAt = 6144;
inline constexpr int32_t kNoiseStateBytes = 56;
inline constexpr std::ptrdiff_t kNoiseErrorRowsAt = kNoiseStatesAt + 2 * kNoiseStateBytes;

inline uint8_t* AlignWorkBuffer(uint8_t* buffer) {
  const uintptr_t address = reinterpret_cast<uintptr_t>(buffer);
  return buffer + ((0u - address) & 63u);
}

// The size the work buffer must have, in 64-bit arithmetic (the caller turns a size beyond int32
// into an error): Floyd-Steinberg two error rows of width + 2 floats, Jarvis-Judice-Ninke and
// Stucki three of width + 4; with noise the tables and both states (each rounded up to 16
// bytes); 64 bytes for the alignment of the start. No buffer for plain rounding nor for Bayer
// dither without noise. ditherType must be 0 to 4.
inline int64_t ReduceBitsBufferBytes(int64_t width, int32_t noise, int32_t ditherType) {
  if (ditherType == kDitherNone) return 0;
  int64_t bytes = 0;
  if (ditherType == kDitherFloydSteinberg) bytes = 8 * width + 16;
  if (ditherType == kDitherJarvisJudiceNinke || ditherType == kDitherStucki) {
    bytes = 12 * width + 48;
  }
  const int64_t stateRounded = (kNoiseStateBytes + 15) / 16 * 16;
  if (noise != 0) bytes += 6144 + 2 * stateRounded;
  return bytes != 0 ? bytes + 64 : 0;
}

// ---------------------------------------------------------------------------------------------
// The pseudo-random generator: a subtract-with-borrow sequence added to a congruential one, both
// on 32-bit words, mapped linearly onto [lo, hi]. Its state is 56 bytes in the caller's buffer.

struct NoiseState {
  int32_t id;  // 38: int16 output, 39: float32 output
  uint32_t seed;
  union {
    int16_t i16[2];
    float f32[2];
  } bounds;
  double mid;    // (lo + hi) / 2
  double scale;  // (hi - lo) / 2^32
  uint32_t x;    // the congruential word
  uint32_t s0, s1, s2;  // the newest three words of the subtract-with-borrow sequence
  int32_t borrow;       // 0 or -1
};
static_assert(sizeof(NoiseState) == kNoiseStateBytes, "the generator state is 56 bytes");

inline constexpr int32_t kNoiseId16s = 38;
inline constexpr int32_t kNoiseId32f = 39;
inline constexpr Status kNoiseWrongStateStatus = -13;

inline Status NoiseStateSize(int32_t* size) {
  if (size == nullptr) return StatusNullPointerError;
  *size = kNoiseStateBytes;
  return StatusOk;
}

namespace noise_detail {
inline void Seed(NoiseState* state, uint32_t seed, double mid, double scale) {
  state->seed = seed;
  state->mid = mid;
  state->scale = scale;
  state->x = 1131199209u;
  state->s0 = seed;
  state->s1 = seed * 69069u + 1013904243u;
  state->s2 = state->s1 * 69069u + 1013904243u;
  state->borrow = -1;
}

// The next value of the sequence as a double in [mid - (hi - lo)/2, mid + (hi - lo)/2).
struct Words {
  uint32_t x, s0, s1, s2;
  int32_t borrow;
  double Next(double mid, double scale) {
    uint32_t t = s1 - s2 + static_cast<uint32_t>(borrow);
    if (static_cast<int32_t>(t) < 0) {
      t -= 18u;
      borrow = -1;
    } else {
      borrow = 0;
    }
    s2 = s1;
    s1 = s0;
    s0 = t;
    x = x * 69069u + 1013904243u;
    const int32_t r = static_cast<int32_t>(t + x);
    return mid + scale * static_cast<double>(r);
  }
};

template <class Out>
Status Fill(Out* dst, int32_t len, NoiseState* state, int32_t id) {
  if (dst == nullptr || state == nullptr) return StatusNullPointerError;
  if (len < 1) return StatusSizeError;
  if (state->id != id) return kNoiseWrongStateStatus;
  Words w{state->x, state->s0, state->s1, state->s2, state->borrow};
  for (int32_t i = 0; i < len; ++i) {
    const double v = w.Next(state->mid, state->scale);
    if constexpr (std::is_same_v<Out, int16_t>) {
      // Rounded in the current rounding mode (nearest, ties to even, by default); the low 16 bits.
      dst[i] = static_cast<int16_t>(static_cast<uint16_t>(
          static_cast<uint32_t>(static_cast<int32_t>(std::nearbyint(v)))));
    } else {
      dst[i] = static_cast<float>(v);
    }
  }
  state->x = w.x;
  state->s0 = w.s0;
  state->s1 = w.s1;
  state->s2 = w.s2;
  state->borrow = w.borrow;
  return StatusOk;
}
}  // namespace noise_detail

// int16 output: the sum and difference of the bounds exact in int32.
inline Status NoiseInit_16s(NoiseState* state, int16_t lo, int16_t hi, uint32_t seed) {
  if (state == nullptr) return StatusNullPointerError;
  state->id = kNoiseId16s;
  state->bounds.f32[0] = 0.0f;
  state->bounds.f32[1] = 0.0f;
  state->bounds.i16[0] = lo;
  state->bounds.i16[1] = hi;
  noise_detail::Seed(state, seed, static_cast<double>(int32_t{lo} + int32_t{hi}) * 0.5,
                     static_cast<double>(int32_t{hi} - int32_t{lo}) * 0x1p-32);
  return StatusOk;
}

// float32 output: the sum and difference of the bounds rounded to float32 first.
inline Status NoiseInit_32f(NoiseState* state, float lo, float hi, uint32_t seed) {
  if (state == nullptr) return StatusNullPointerError;
  state->id = kNoiseId32f;
  state->bounds.f32[0] = lo;
  state->bounds.f32[1] = hi;
  const float sum = lo + hi;
  const float difference = hi - lo;
  noise_detail::Seed(state, seed, static_cast<double>(sum) * 0.5,
                     static_cast<double>(difference) * 0x1p-32);
  return StatusOk;
}

inline Status NoiseFill_16s(int16_t* dst, int32_t len, NoiseState* state) {
  return noise_detail::Fill(dst, len, state, kNoiseId16s);
}

inline Status NoiseFill_32f(float* dst, int32_t len, NoiseState* state) {
  return noise_detail::Fill(dst, len, state, kNoiseId32f);
}

// ---------------------------------------------------------------------------------------------
// Type pairs: the working domain of the source, the level parameters and the output conversion.

template <typename S, typename D>
struct ReducePair {
  using Src = S;
  using Dst = D;
  static constexpr bool kFloatSource = std::is_same_v<S, float>;
  static constexpr bool k8uSource = std::is_same_v<S, uint8_t>;
  static constexpr bool k16sSource = std::is_same_v<S, int16_t>;
  static constexpr bool k8uDest = std::is_same_v<D, uint8_t>;
  static constexpr bool k16sDest = std::is_same_v<D, int16_t>;
  // 16-bit sources reduced to bytes drop the low 8 bits of the 16-bit result.
  static constexpr bool kShiftToByte = !kFloatSource && !k8uSource && k8uDest;

  // The top of the working domain: 65535 for 16-bit sources, 255 for bytes, 1 for floats.
  static constexpr float kTop = kFloatSource ? 1.0f : k8uSource ? 255.0f : 65535.0f;
  // The largest integer result before the byte shift and the signed offset: the domain's top,
  // or the destination's 0..D scale for float sources.
  static constexpr int32_t kResultMax = kFloatSource ? (k8uDest ? 255 : 65535)
                                        : k8uSource  ? 255
                                                     : 65535;
  // The scale D of the plain quantiser's output.
  static constexpr float kQuantizeScale = k8uDest ? 255.0f : 65535.0f;
  static constexpr int32_t kDstMin = k16sDest ? -32768 : 0;
  static constexpr int32_t kDstMax = k16sDest ? 32767 : k8uDest ? 255 : 65535;

  // The sample in the working domain.
  static float Domain(S s) {
    if constexpr (kFloatSource) {
      return s;
    } else if constexpr (k16sSource) {
      return static_cast<float>(int32_t{s} + 32768);
    } else {
      return static_cast<float>(s);
    }
  }

  // The distance between two levels in the working domain, and the levels per unit of it.
  static float LevelStep(float lf) {
    if constexpr (kFloatSource) {
      return 1.0f / lf;
    } else if constexpr (k8uSource) {
      const float scaled = 65280.0f / lf;  // 255 · 256: the byte step in 8 fraction bits
      return scaled * 0.00390625f;
    } else {
      return 65535.0f / lf;
    }
  }
  static float LevelScale(float lf) {
    if constexpr (kFloatSource) {
      return lf;
    } else if constexpr (k8uSource) {
      return lf / 255.0f;
    } else {
      return lf / 65535.0f;
    }
  }

  // A level's value q (working domain) as the stored element: truncated (plus 0.5f first where
  // the kernel rounds half up), scaled by D first for float sources, limited to 0..kResultMax,
  // shifted to a byte for 16-bit sources with byte destinations, offset for int16 destinations.
  static D Output(float q, bool roundHalfUp) {
    float scaled = q;
    if constexpr (kFloatSource) scaled = q * (k8uDest ? 255.0f : 65535.0f);
    if (roundHalfUp) scaled = scaled + 0.5f;
    int32_t t = TruncToInt32(scaled);
    t = t < 0 ? 0 : (t > kResultMax ? kResultMax : t);
    if constexpr (kShiftToByte) t >>= 8;
    if constexpr (k16sDest) t -= 32768;
    return static_cast<D>(t);
  }

  // The sample normalised to 0..1 for the plain quantiser (1/65535 and 1/255 rounded to float).
  static float Normalised(S s) {
    if constexpr (kFloatSource) {
      return s;
    } else if constexpr (k16sSource) {
      return static_cast<float>(int32_t{s} + 32768) * 1.5259022e-5f;
    } else if constexpr (k8uSource) {
      return static_cast<float>(s) * 0.003921569f;
    } else {
      return static_cast<float>(s) * 1.5259022e-5f;
    }
  }
};

// ---------------------------------------------------------------------------------------------
// Plain rounding (no dither): x normalised, k = trunc(x·L), q = k/L, one level up when the rest
// exceeds half a level, then q·D truncated, offset for int16 and saturated to the destination.

struct QuantizeParams {
  float lf, inv, half;
  explicit QuantizeParams(int32_t levelSteps)
      : lf(static_cast<float>(levelSteps)), inv(1.0f / lf), half(0.5f / lf) {}
};

template <class P>
inline typename P::Dst QuantizeSample(typename P::Src s, const QuantizeParams& c) {
  const float x = P::Normalised(s);
  const int32_t k = TruncToInt32(x * c.lf);
  float q = static_cast<float>(k) * c.inv;
  if ((x - q) > c.half) q = c.inv + q;
  int64_t t = TruncToInt32(q * P::kQuantizeScale);
  if constexpr (P::k16sDest) t -= 32768;
  t = t < P::kDstMin ? P::kDstMin : (t > P::kDstMax ? P::kDstMax : t);
  return static_cast<typename P::Dst>(t);
}

// Plain rounding of a 16-bit sample (16s offset by 32768, 0..65535) to bytes at 256 levels (L =
// 255), when the float sequence above runs rounding to nearest: for every sample it gives
// (s·255 + 32767) / 65535, the nearest of the 256 levels (a tie is never met). The row kernels
// take this integer form where it applies; the tests check it against the float sequence for
// every sample. In the directed rounding modes the sequence gives other bytes for some samples.
inline uint8_t QuantizeWordToByteAt256(uint32_t domain) {
  return static_cast<uint8_t>((domain * 255u + 32767u) / 65535u);
}

// ---------------------------------------------------------------------------------------------
// Error diffusion.

// The Floyd-Steinberg kernels of 16s-to-byte and of float sources sum the row above in another
// order and round their output half up; the float ones have a bottom of 2^-23.
template <class P>
struct FloydSteinbergForm {
  static constexpr bool kOrderA = P::kFloatSource || (P::k16sSource && P::k8uDest);
  static constexpr bool kRoundHalfUp = kOrderA;
  static constexpr float kBottom = P::kFloatSource ? 1.1920929e-7f : 0.0f;
};

// `step` where `up` holds, else +0: adding it moves a level q >= 0 up or leaves its bits as they
// are. Formed without a branch, so that the rows' long dependency chains do not also pay for
// mispredicted jumps on noise-like data.
inline float StepIf(bool up, float step) {
  uint32_t bits;
  std::memcpy(&bits, &step, sizeof bits);
  bits &= 0u - static_cast<uint32_t>(up);
  float result;
  std::memcpy(&result, &bits, sizeof result);
  return result;
}

// The diffusing quantiser: v at or above the top, or below the bottom, stores the destination's
// extreme and passes no error; otherwise v goes to the level at or below it, one up when the rest
// exceeds thr, and the rest after that is the error. A NaN (from a NaN float sample) stores the
// bottom level and passes no error, so it cannot spread over the image.
template <class P>
inline float DiffuseSample(float v, float thr, float levelStep, float levelScale, float bottom,
                           bool roundHalfUp, typename P::Dst* out) {
  if (v >= P::kTop) {
    *out = static_cast<typename P::Dst>(P::kDstMax);
    return 0.0f;
  }
  if (v < bottom || std::isnan(v)) {
    *out = static_cast<typename P::Dst>(P::kDstMin);
    return 0.0f;
  }
  const int32_t k = TruncToInt32(v * levelScale);
  float q = static_cast<float>(k) * levelStep;
  q = q + StepIf((v - q) > thr, levelStep);
  *out = P::Output(q, roundHalfUp);
  return v - q;
}

// The error weights, in gathering form: two rows above (offsets -2..2), the row above, and the
// two pixels to the left in this row (offsets -2, -1), and the factor the weighted sum takes.
struct DiffusionWeights {
  float a[5], b[5], c[2], k;
};
inline constexpr DiffusionWeights kJarvisJudiceNinkeWeights = {
    {1, 3, 5, 3, 1}, {3, 5, 7, 5, 3}, {5, 7}, 0.020833334f};
inline constexpr DiffusionWeights kStuckiWeights = {
    {1, 2, 4, 2, 1}, {2, 4, 8, 4, 2}, {4, 8}, 0.023809524f};
inline const DiffusionWeights& JarvisStuckiWeights(int32_t ditherType) {
  return ditherType == kDitherStucki ? kStuckiWeights : kJarvisJudiceNinkeWeights;
}

// Floyd-Steinberg error sum of pixel i: prev is the row above, cur this row (cur[i - 1] already
// holds the left neighbour's error).
template <bool kOrderA>
inline float FloydSteinbergSum(const float* prev, const float* cur, std::ptrdiff_t i) {
  const float right = 3.0f * prev[i + 1];
  const float above = 5.0f * prev[i];
  const float left = 7.0f * cur[i - 1];
  if constexpr (kOrderA) return ((right + above) + prev[i - 1]) + left;
  return ((right + prev[i - 1]) + above) + left;
}

// Jarvis-Judice-Ninke or Stucki error sum of pixel p: four column terms (two rows above and the
// row above, plus this row's two left neighbours in the first two), reduced pairwise, then the
// right-most column.
inline float JarvisStuckiSum(const DiffusionWeights& w, const float* r0, const float* r1,
                             const float* r2, std::ptrdiff_t p) {
  float m[4];
  for (int k = 0; k < 4; ++k) m[k] = w.a[k] * r0[p - 2 + k] + w.b[k] * r1[p - 2 + k];
  const float n0 = m[0] + w.c[0] * r2[p - 2];
  const float n1 = m[1] + w.c[1] * r2[p - 1];
  return (((n0 + m[2]) + (n1 + m[3])) + w.a[4] * r0[p + 2]) + w.b[4] * r1[p + 2];
}

// The noise threshold of pixel index j in a row of error diffusion (rowIndex2 = 2·row) or of
// ordered dither (2·row as well): the offsets are read as unsigned 16-bit numbers.
inline float NoiseThreshold(const float* thresholds, const int16_t* offsets, int32_t rowIndex2,
                            int32_t j) {
  const int32_t offset = static_cast<uint16_t>(offsets[j & 1023]);
  return thresholds[(offset + rowIndex2 + j) & 1023];
}

// ---------------------------------------------------------------------------------------------
// Ordered dither with the 4x4 Bayer matrix, anchored at the region's first pixel.

inline constexpr int kBayerMatrix[4][4] = {
    {0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

// Entry M/15 rounded to float (a float division of exact integers is the nearest float).
inline float BayerFraction(int row, int x) {
  return static_cast<float>(kBayerMatrix[row & 3][x & 3]) / 15.0f;
}

// The threshold of pixel x of row `row`: levelStep · F, with noise levelStep · (F + noise).
inline float BayerThreshold(float levelStep, int32_t row, int32_t x) {
  return levelStep * BayerFraction(row, x);
}
inline float BayerNoiseThreshold(float levelStep, const float* thresholds, const int16_t* offsets,
                                 int32_t row, int32_t x) {
  const float sum = BayerFraction(row, x) + NoiseThreshold(thresholds, offsets, 2 * row, x);
  return levelStep * sum;
}

// The ordered quantiser: the level at or below v, one up when the rest exceeds thr.
template <class P>
inline typename P::Dst BayerSample(float v, float thr, float levelStep, float levelScale,
                                   bool roundHalfUp) {
  const int32_t k = TruncToInt32(v * levelScale);
  float q = levelStep * static_cast<float>(k);
  if ((v - q) > thr) q = q + levelStep;
  return P::Output(q, roundHalfUp);
}

// The noise kernels for one and for three-or-AC4 channels round half up for float sources and
// for 16s to bytes; the four-channel noise kernels and all kernels without noise truncate.
template <class P>
constexpr bool BayerRoundsHalfUp(bool noise, int32_t layout) {
  return noise && layout != kLayoutC4 && (P::kFloatSource || (P::k16sSource && P::k8uDest));
}

// ---------------------------------------------------------------------------------------------
// One-bit reduction by Stucki diffusion in fixed point: samples carry 13 fraction bits, stored
// errors 3; r0, r1, r2 are the rows two above, above and this one (entries x - 1, x - 2 of r2
// already written). Returns the bit and stores the error of pixel x in r2[x].
inline bool StuckiBit(uint8_t sample, uint8_t threshold, const int32_t* r0, const int32_t* r1,
                      int32_t* r2, std::ptrdiff_t x) {
  const int32_t e = (r0[x - 2] + r0[x + 2]) +
                    2 * (r0[x - 1] + r0[x + 1] + r1[x - 2] + r1[x + 2]) +
                    4 * (r0[x] + r1[x - 1] + r1[x + 1] + r2[x - 2]) + 8 * (r1[x] + r2[x - 1]);
  const int32_t v = (int32_t{sample} << 13) + 23 * e;
  int32_t err = v >> 10;
  const bool white = v > (int32_t{threshold} << 13);
  if (white) err -= 2047;
  r2[x] = err;
  return white;
}

}  // namespace zyl

#endif  // ZYLCC_SRC_TONE_REDUCE_BITS_H_
