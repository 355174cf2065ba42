// Bit-depth reduction: the exports, the image loops that carve the work buffer and walk the
// image, and the row kernels of error diffusion and ordered dither.
//
// One template serves every type pair (ReducePair<Src, Dst>) and layout. Error diffusion runs
// channel by channel over the whole image, every row left to right, with error rows in the
// caller's work buffer that carry on from one channel to the next; ordered dither and plain
// rounding treat all channels of a row at once and run vector rows (reduce_bits_rows.cc).
#include "tone/reduce_bits.h"

#include <cstring>
#include <type_traits>
#include <utility>

#include "frame/checks.h"
#include "frame/fp_control.h"
#include "frame/image.h"
#include "frame/image_loop.h"
#include "frame/unaligned.h"
#include "tone/reduce_bits_rows.h"
#include "zylcc/tone.h"

// Inlined into the paired-row loops, where the two rows' pixels interleave.
#define ZYL_PIXEL_INLINE_ inline __attribute__((always_inline))

namespace zyl {
namespace {

// ---------------------------------------------------------------------------------------------
// Checks of the reduction parameters.

// StatusNoiseError unless 0 <= noise <= 100 (compared unsigned, so negative values fail too).
constexpr Status NoiseInRange(int32_t noise) {
  return static_cast<uint32_t>(noise) > 100u ? StatusNoiseError : StatusOk;
}

// StatusLevelCountError unless 2 <= levels <= maxLevels.
constexpr Status LevelsInRange(int32_t levels, int32_t maxLevels) {
  return (levels < 2 || levels > maxLevels) ? StatusLevelCountError : StatusOk;
}

// ---------------------------------------------------------------------------------------------
// The work buffer's noise tables.

struct NoiseTables {
  float* thresholds;
  int16_t* offsets;
};

// Fills the offsets (0..1024) and the thresholds (lo..hi) from seed 0, each from its own state in
// the buffer, and returns the tables.
inline NoiseTables BuildNoiseTables(uint8_t* aligned, float lo, float hi) {
  NoiseTables t{reinterpret_cast<float*>(aligned),
                reinterpret_cast<int16_t*>(aligned + kNoiseOffsetsAt)};
  auto* offsetState = reinterpret_cast<NoiseState*>(aligned + kNoiseStatesAt);
  auto* thresholdState = reinterpret_cast<NoiseState*>(aligned + kNoiseStatesAt + kNoiseStateBytes);
  NoiseInit_16s(offsetState, 0, 1024, 0);
  NoiseFill_16s(t.offsets, kNoiseTableLength, offsetState);
  NoiseInit_32f(thresholdState, lo, hi, 0);
  NoiseFill_32f(t.thresholds, kNoiseTableLength, thresholdState);
  return t;
}

// The channels reduced and the elements from one pixel to the next, by layout.
constexpr int ChannelsOf(int32_t layout) { return layout == kLayoutC1 ? 1 : layout == kLayoutC4 ? 4 : 3; }
constexpr int StrideOf(int32_t layout) {
  return layout == kLayoutC1 ? 1 : layout == kLayoutC3 ? 3 : 4;
}

// ---------------------------------------------------------------------------------------------
// Error-diffusion rows: one channel of one row, pixel i at src[i·stride] and dst[i·stride]. A row
// is an object whose Pixel(i) reduces pixel i; the pixels of a row run left to right, each
// reading the errors its left neighbours left in this row.

// Floyd-Steinberg: prev holds the row above's errors, cur receives this row's.
template <class P, bool kNoise>
struct FloydSteinbergRow {
  using Form = FloydSteinbergForm<P>;
  static constexpr int kLag = 2;  // pixel i reads prev[i + 1]: see PairedRows
  const typename P::Src* src;
  typename P::Dst* dst;
  const float* prev;
  float* cur;
  int stride;
  int32_t rowIndex2;
  float levelStep, levelScale, half;
  NoiseTables noise;

  ZYL_PIXEL_INLINE_ void Pixel(int i) const {
    const float t = FloydSteinbergSum<Form::kOrderA>(prev, cur, i);
    const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(i) * stride;
    const float v = P::Domain(LoadElement(src + at)) + 0.0625f * t;
    const float thr =
        kNoise ? NoiseThreshold(noise.thresholds, noise.offsets, rowIndex2, i) : half;
    typename P::Dst out;
    cur[i] = DiffuseSample<P>(v, thr, levelStep, levelScale, Form::kBottom, Form::kRoundHalfUp,
                              &out);
    StoreElement(dst + at, out);
  }
};

// Jarvis-Judice-Ninke or Stucki: r0 and r1 hold the errors of two rows above and of the row
// above, r2 receives this row's. With noise, the pixels of each whole group of four take the
// threshold of the group's first pixel; the pixels after the last group take their own.
template <class P, bool kNoise>
struct JarvisStuckiRow {
  static constexpr int kLag = 3;  // pixel p reads r0[p + 2] and r1[p + 2]: see PairedRows
  const typename P::Src* src;
  typename P::Dst* dst;
  const float* r0;
  const float* r1;
  float* r2;
  int stride;
  int32_t rowIndex2;
  float levelStep, levelScale, half;
  NoiseTables noise;
  const DiffusionWeights* weights;
  int groupEnd;

  ZYL_PIXEL_INLINE_ void Pixel(int p) const {
    const DiffusionWeights& w = *weights;
    const float sum = JarvisStuckiSum(w, r0, r1, r2, p);
    const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(p) * stride;
    const float v = P::Domain(LoadElement(src + at)) + sum * w.k;
    const int j = p < groupEnd ? (p & ~3) : p;
    const float thr =
        kNoise ? NoiseThreshold(noise.thresholds, noise.offsets, rowIndex2, j) : half;
    typename P::Dst out;
    r2[p] = DiffuseSample<P>(v, thr, levelStep, levelScale, 0.0f, false, &out);
    StoreElement(dst + at, out);
  }
};

// Two consecutive rows of the diffusion at once, the second kLag pixels behind the first: its
// pixel i - kLag reads the first row's errors up to i - kLag + 2 < i, all written, and writes
// into the error row that the first row has stopped reading (left of i - 2). Each pixel computes
// exactly what it computes when the rows run one after the other; the two independent chains
// of dependent float operations overlap in the processor.
template <class Row>
void PairedRows(const Row& first, const Row& second, int width) {
  constexpr int kLag = Row::kLag;
  int i = 0;
  for (; i < width && i < kLag; ++i) first.Pixel(i);
  for (; i < width; ++i) {
    first.Pixel(i);
    second.Pixel(i - kLag);
  }
  for (int k = i - kLag < 0 ? 0 : i - kLag; k < width; ++k) second.Pixel(k);
}

// The error-diffusion image loop: clears the error rows once, then runs every row of channel 0,
// every row of channel 1, ..., rotating the rows after each (the rows of all channels form one
// sequence); steps in elements. Rows are run in pairs (PairedRows).
template <class P, bool kNoise, bool kJarvisStucki>
Status DiffuseImage(const typename P::Src* src, std::ptrdiff_t srcStep, typename P::Dst* dst,
                    std::ptrdiff_t dstStep, int width, int height, int32_t levelSteps,
                    int32_t noise, int32_t layout, int32_t ditherType, uint8_t* workBuffer) {
  if (workBuffer == nullptr) return StatusNullPointerError;
  const float lf = static_cast<float>(levelSteps);
  const float levelStep = P::LevelStep(lf);
  const float levelScale = P::LevelScale(lf);
  const float half = levelStep * 0.5f;
  uint8_t* aligned = AlignWorkBuffer(workBuffer);
  NoiseTables tables{nullptr, nullptr};
  if constexpr (kNoise) {
    const float lo = (static_cast<float>(50 - noise) * levelStep) / 100.0f;
    const float hi = (static_cast<float>(50 + noise) * levelStep) / 100.0f;
    tables = BuildNoiseTables(aligned, lo, hi);
  }
  float* rows = reinterpret_cast<float*>(aligned + (kNoise ? kNoiseErrorRowsAt : 0));
  const std::ptrdiff_t w = width;
  const std::ptrdiff_t cleared = kJarvisStucki ? 3 * w + 12 : 2 * w + 4;
  std::memset(rows, 0, static_cast<std::size_t>(cleared) * sizeof(float));
  // Each row is used through a pointer past its left guard cells; r[0] is the oldest.
  float* r[3];
  if constexpr (kJarvisStucki) {
    r[0] = rows + 2;
    r[1] = rows + w + 6;
    r[2] = rows + 2 * w + 10;
  } else {
    r[0] = rows + 1;
    r[1] = rows + w + 3;
  }
  constexpr int kRows = kJarvisStucki ? 3 : 2;
  const int channels = ChannelsOf(layout);
  const int stride = StrideOf(layout);
  const DiffusionWeights* weights = &JarvisStuckiWeights(ditherType);
  // Row m of the sequence: channel m / height, row m % height; rot counts the rotations so far.
  const auto rowOf = [&](int m, int rot) {
    const int c = m / height, y = m % height;
    const typename P::Src* s = src + y * srcStep + c;
    typename P::Dst* d = dst + y * dstStep + c;
    float* e0 = r[rot % kRows];
    float* e1 = r[(rot + 1) % kRows];
    if constexpr (kJarvisStucki) {
      float* e2 = r[(rot + 2) % kRows];
      return JarvisStuckiRow<P, kNoise>{s, d, e0, e1, e2, stride, 2 * y, levelStep, levelScale,
                                        half, tables, weights, width & ~3};
    } else {
      return FloydSteinbergRow<P, kNoise>{s, d, e0, e1, stride, 2 * y, levelStep, levelScale,
                                          half, tables};
    }
  };
  const int total = channels * height;
  int m = 0;
  for (; m + 1 < total; m += 2) PairedRows(rowOf(m, m), rowOf(m + 1, m + 1), width);
  if (m < total) {
    const auto last = rowOf(m, m);
    for (int i = 0; i < width; ++i) last.Pixel(i);
  }
  return StatusOk;
}

// ---------------------------------------------------------------------------------------------
// Ordered dither and plain rounding: the image loops around the rows of reduce_bits_rows.cc.

// Bayer dither. C1, C3 and AC4 rows lie element steps apart, C4 rows byte steps apart (the
// caller passes the row addressing).
template <class P, class RowAddress>
Status BayerImage(RowAddress rowAt, int width, int height, int32_t levelSteps, int32_t noise,
                  int32_t layout, uint8_t* workBuffer) {
  const float lf = static_cast<float>(levelSteps);
  BayerRowArgs args;
  args.width = width;
  args.levelStep = P::LevelStep(lf);
  args.levelScale = P::LevelScale(lf);
  args.layout = layout;
  args.roundHalfUp = BayerRoundsHalfUp<P>(noise != 0, layout);
  if (noise != 0) {
    if (workBuffer == nullptr) return StatusNullPointerError;
    const float lo = static_cast<float>(-noise) / 100.0f;
    const float hi = static_cast<float>(noise) / 100.0f;
    const NoiseTables t = BuildNoiseTables(AlignWorkBuffer(workBuffer), lo, hi);
    args.noiseThresholds = t.thresholds;
    args.noiseOffsets = t.offsets;
  }
  const auto row = BayerRowKernel<typename P::Src, typename P::Dst>(noise != 0);
  for (int y = 0; y < height; ++y) {
    const auto [s, d] = rowAt(y);
    args.row = y;
    row(s, d, args);
  }
  return StatusOk;
}

// The export body shared by every type pair and layout, in the order of its checks.
template <class P>
Status ReduceBits(const typename P::Src* src, int srcStep, typename P::Dst* dst, int dstStep,
                  ImageSize size, int noise, int ditherType, int levels, uint8_t* workBuffer,
                  int32_t layout) {
  using S = typename P::Src;
  using D = typename P::Dst;
  ZYL_CHECKS(NotNull(src, dst), SizeAtLeast(size), NoiseInRange(noise),
             LevelsInRange(levels, P::k8uDest ? 256 : 65536));
  const int32_t levelSteps = levels - 1;
  const std::ptrdiff_t srcElements = ElementStep<S>(srcStep);
  const std::ptrdiff_t dstElements = ElementStep<D>(dstStep);
  const int w = size.width, h = size.height;
  if (ditherType == kDitherNone) {
    QuantizeRowArgs args{w, levelSteps, layout};
    // The float sequence follows the caller's rounding mode; the rows' shortcuts hold when it
    // rounds to nearest.
    const bool nearest = (ReadMxcsr() & kMxcsrRounding) == 0;
    const auto row = QuantizeRowKernel<S, D>(levelSteps, nearest);
    for (int y = 0; y < h; ++y) row(RowAt(src, srcStep, y), RowAt(dst, dstStep, y), args);
    return StatusOk;
  }
  if (ditherType == kDitherBayer) {
    if (layout == kLayoutC4) {
      return BayerImage<P>(
          [&](int y) { return std::pair(RowAt(src, srcStep, y), RowAt(dst, dstStep, y)); }, w,
          h, levelSteps, noise, layout, workBuffer);
    }
    return BayerImage<P>(
        [&](int y) { return std::pair(src + y * srcElements, dst + y * dstElements); }, w, h,
        levelSteps, noise, layout, workBuffer);
  }
  // The diffusion loops with and without noise (the work buffer's layout differs).
  const auto diffuse = [&](auto jarvisStucki) {
    constexpr bool kJarvisStucki = decltype(jarvisStucki)::value;
    return noise == 0 ? DiffuseImage<P, false, kJarvisStucki>(src, srcElements, dst, dstElements,
                                                             w, h, levelSteps, noise, layout,
                                                             ditherType, workBuffer)
                      : DiffuseImage<P, true, kJarvisStucki>(src, srcElements, dst, dstElements,
                                                            w, h, levelSteps, noise, layout,
                                                            ditherType, workBuffer);
  };
  if (ditherType == kDitherFloydSteinberg) return diffuse(std::false_type());
  if (ditherType == kDitherJarvisJudiceNinke || ditherType == kDitherStucki) {
    return diffuse(std::true_type());
  }
  return StatusDitherTypeError;
}

// ---------------------------------------------------------------------------------------------
// One-bit rows: pixel x in bit 7 - ((o + x) mod 8) of byte (o + x) / 8; bits of the first and
// last bytes that hold no pixel keep their values.
template <class BitOf>
void PackBitsRow(uint8_t* dst, int width, int bitOffset, BitOf bitOf) {
  // A run of `count` pixels from x into the bits below `bit` (7 = the most significant) of *out,
  // the other bits kept.
  const auto partial = [&](uint8_t* out, int bit, int x, int count) {
    uint8_t bits = 0, mask = 0;
    for (int k = 0; k < count; ++k) {
      const uint8_t one = static_cast<uint8_t>(1u << (bit - k));
      mask |= one;
      if (bitOf(x + k)) bits |= one;
    }
    *out = static_cast<uint8_t>((*out & ~mask) | bits);
  };
  int x = 0;
  uint8_t* out = dst;
  if (bitOffset != 0) {
    const int count = width < 8 - bitOffset ? width : 8 - bitOffset;
    partial(out++, 7 - bitOffset, 0, count);
    x = count;
  }
  // Whole bytes, the first pixel in the most significant bit, without branches on the bits.
  for (; x + 8 <= width; x += 8) {
    unsigned byte = 0;
    for (int k = 0; k < 8; ++k) byte = (byte << 1) | static_cast<unsigned>(bitOf(x + k));
    *out++ = static_cast<uint8_t>(byte);
  }
  if (x < width) partial(out, 7, x, width - x);
}

}  // namespace

#define ZYL_REDUCE_BITS(stem, S, D, layout)                                                    \
  Status ZYL_CALL stem(const S* src, int srcStep, D* dst, int dstStep, ImageSize size,        \
                       int noise, int ditherType, int levels, uint8_t* workBuffer) {          \
    return ReduceBits<ReducePair<S, D>>(src, srcStep, dst, dstStep, size, noise, ditherType, \
                                        levels, workBuffer, layout);                         \
  }
#define ZYL_REDUCE_BITS_LAYOUTS(types, S, D)                                 \
  ZYL_REDUCE_BITS(ReduceBits_##types##_C1R, S, D, kLayoutC1)               \
  ZYL_REDUCE_BITS(ReduceBits_##types##_C3R, S, D, kLayoutC3)               \
  ZYL_REDUCE_BITS(ReduceBits_##types##_AC4R, S, D, kLayoutAC4)             \
  ZYL_REDUCE_BITS(ReduceBits_##types##_C4R, S, D, kLayoutC4)

ZYL_FOR_EACH_REDUCE_PAIR(ZYL_REDUCE_BITS_LAYOUTS)

#undef ZYL_REDUCE_BITS_LAYOUTS
#undef ZYL_REDUCE_BITS

// The size is computed in 64 bits; one that does not fit the int32 result is a size error.
Status ZYL_CALL ReduceBitsGetBufferSize(int channelCode, ImageSize size, int noise,
                                        int ditherType, int* bufferSize) {
  if (bufferSize == nullptr) return StatusNullPointerError;
  if (size.width < 1) return StatusSizeError;
  if (channelCode != 1 && channelCode != 3 && channelCode != 4 && channelCode != 9) {
    return StatusChannelLayoutError;
  }
  ZYL_CHECKS(NoiseInRange(noise));
  if (ditherType == kDitherNone) {
    *bufferSize = 0;
    return StatusOk;
  }
  if (ditherType < kDitherFloydSteinberg || ditherType > kDitherBayer) {
    return StatusDitherTypeError;
  }
  int32_t stateBytes = 0;
  NoiseStateSize(&stateBytes);  // asked for each of the two states
  NoiseStateSize(&stateBytes);
  const int64_t bytes = ReduceBitsBufferBytes(size.width, noise, ditherType);
  if (bytes > INT32_MAX) return StatusSizeError;
  *bufferSize = static_cast<int>(bytes);
  return StatusOk;
}

// Packed one-bit output by threshold or by fixed-point Stucki diffusion; its own argument order.
Status ZYL_CALL ReduceBits_8u1u_C1R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep,
                                    int dstBitOffset, ImageSize size, int /*reserved0*/,
                                    int /*reserved1*/, int ditherType, uint8_t threshold,
                                    uint8_t* workBuffer) {
  ZYL_CHECKS(NotNull(src, dst), SizeAtLeast(size));
  if (dstBitOffset < 0) return StatusSizeError;
  if (ditherType != kDitherNone) {
    if (ditherType != kDitherStucki) return StatusDitherTypeError;
    if (workBuffer == nullptr) return StatusNullPointerError;
  }
  const int width = size.width;
  const int bitOffset = dstBitOffset & 7;
  if (ditherType == kDitherNone) {
    for (int y = 0; y < size.height; ++y) {
      const uint8_t* s = RowAt(src, srcStep, y);
      PackBitsRow(RowAt(dst, dstStep, y), width, bitOffset,
                  [&](int x) { return s[x] > threshold; });
    }
    return StatusOk;
  }
  int32_t* rows = reinterpret_cast<int32_t*>(AlignWorkBuffer(workBuffer));
  const std::ptrdiff_t w = width;
  std::memset(rows, 0, static_cast<std::size_t>(3 * w + 12) * sizeof(int32_t));
  int32_t* r0 = rows + 2;
  int32_t* r1 = rows + w + 6;
  int32_t* r2 = rows + 2 * w + 10;
  for (int y = 0; y < size.height; ++y) {
    const uint8_t* s = RowAt(src, srcStep, y);
    PackBitsRow(RowAt(dst, dstStep, y), width, bitOffset,
                [&](int x) { return StuckiBit(s[x], threshold, r0, r1, r2, x); });
    int32_t* oldest = r0;
    r0 = r1;
    r1 = r2;
    r2 = oldest;
  }
  return StatusOk;
}

}  // namespace zyl
