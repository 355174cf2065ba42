// Bit-depth reduction (arguments beyond the standard image prototype: noise, dither type, levels
// and a work buffer, so the rows are registered here) on a 1920x1080 frame, beside a memcpy of
// the source bytes and, for plain rounding, OpenCV's Mat::convertTo with the scale that maps the
// source range onto the destination's (one multiply and a rounding to nearest; no levels, no
// dither: less work than a reduction to 256 levels, which also snaps every value to a level).
// Single-threaded; read the _min rows on a busy machine.
//
//   zylcc_bench --benchmark_filter='ReduceBits' --benchmark_repetitions=10
//               --benchmark_report_aggregates_only=true   (one command line)
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "bench_support.h"
#include "zylcc.h"

#if ZYLCC_BENCH_HAVE_OPENCV
#include <opencv2/core.hpp>
#endif

namespace {

using zyl::bench::AlignedBuffer;
using zyl::bench::Buffer;
using zyl::bench::Register;

constexpr int kWidth = 1920, kHeight = 1080;

// Integer samples from a pattern over the whole range; floats in [0, 1).
template <typename S>
Buffer SourceFrame(std::size_t elements) {
  Buffer b = AlignedBuffer(elements * sizeof(S));
  uint32_t seed = 12345;
  for (std::size_t i = 0; i < elements; ++i) {
    seed = seed * 1664525u + 1013904223u;
    S v;
    if constexpr (std::is_same_v<S, float>) {
      // The top 24 bits of the seed fit a float's significand exactly, so nothing rounds up to 1:
      // the largest value is 16777215 / 16777216.
      v = static_cast<float>(seed >> 8) * 0x1p-24f;
    } else {
      // Keeps the high half of the seed. A 16-bit type gets all 16 bits (for int16_t, 0x8000 and
      // above become negative); uint8_t keeps only bits 16 to 23.
      v = static_cast<S>(seed >> 16);
    }
    std::memcpy(b.get() + i * sizeof(S), &v, sizeof v);
  }
  return b;
}

// After the image size come noise, dither type, levels and the work buffer. Noise and dither are
// both plain ints, so the compiler won't catch a swap.
template <typename S, typename D>
using ReduceFn = Status(ZYL_CALL*)(const S*, int, D*, int, ImageSize, int, int, int, uint8_t*);

// Allocation, filling and the buffer size query all happen before the loop, so only the conversion
// is timed.
template <typename S, typename D>
void RunReduce(benchmark::State& state, ReduceFn<S, D> fn, int channels, int noise, int dither,
               int levels) {
  const std::size_t elements = std::size_t{kWidth} * kHeight * channels;
  const Buffer src = SourceFrame<S>(elements);
  const Buffer dst = AlignedBuffer(elements * sizeof(D));
  int bytes = 0;
  zyliReduceBitsGetBufferSize(1, {kWidth, kHeight}, noise, dither, &bytes);
  // A size of 0 still gets a one-byte buffer, so the allocation is never asked for zero or
  // negative bytes.
  const Buffer work = AlignedBuffer(bytes > 0 ? bytes : 1);
  for (auto _ : state) {
    // Steps are in bytes, not samples: a three-channel 16-bit source row is 1920 * 3 * 2 = 11520
    // bytes.
    benchmark::DoNotOptimize(fn(reinterpret_cast<const S*>(src.get()),
                                static_cast<int>(kWidth * channels * sizeof(S)),
                                reinterpret_cast<D*>(dst.get()),
                                static_cast<int>(kWidth * channels * sizeof(D)),
                                {kWidth, kHeight}, noise, dither, levels, work.get()));
    benchmark::ClobberMemory();
  }
  // Counts bytes read plus written: one-channel 16-bit to 8-bit gives 2073600 * (2 + 1) = 6220800
  // per iteration.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(elements * (sizeof(S) + sizeof(D))));
}

#if ZYLCC_BENCH_HAVE_OPENCV
template <typename S, typename D>
void RunConvertTo(benchmark::State& state, int channels, double scale) {
  const std::size_t elements = std::size_t{kWidth} * kHeight * channels;
  const Buffer src = SourceFrame<S>(elements);
  const Buffer dst = AlignedBuffer(elements * sizeof(D));
  // Both matrices wrap the existing buffers without owning them, so src and dst must outlive them.
  // As d already has the size and type convertTo asks for, the call writes into dst and does not
  // reallocate.
  const cv::Mat s(kHeight, kWidth, CV_MAKETYPE(cv::DataType<S>::depth, channels), src.get());
  cv::Mat d(kHeight, kWidth, CV_MAKETYPE(cv::DataType<D>::depth, channels), dst.get());
  for (auto _ : state) {
    s.convertTo(d, cv::DataType<D>::depth, scale);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(elements * (sizeof(S) + sizeof(D))));
}
#endif

// Has its own runner because the one-bit export takes an extra argument after the destination step
// and so does not fit ReduceFn.
void RunOneBit(benchmark::State& state, int dither) {
  const std::size_t pixels = std::size_t{kWidth} * kHeight;
  const Buffer src = SourceFrame<uint8_t>(pixels);
  // Eight pixels share a byte; 1920 divides evenly by 8, so a row is 240 bytes with no partial
  // byte.
  const Buffer dst = AlignedBuffer(pixels / 8);
  int bytes = 0;
  // The size is queried for dither type 3 whichever type is run, so both one-bit rows get the same
  // work buffer size.
  zyliReduceBitsGetBufferSize(1, {kWidth, kHeight}, 0, 3, &bytes);
  const Buffer work = AlignedBuffer(bytes);
  for (auto _ : state) {
    benchmark::DoNotOptimize(zyliReduceBits_8u1u_C1R(src.get(), kWidth, dst.get(), kWidth / 8, 0,
                                                      {kWidth, kHeight}, 0, 0, dither, 127,
                                                      work.get()));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(pixels + pixels / 8));
}

// The fields run type then noise, while RunReduce takes noise before dither; RegisterFamily swaps
// them when it passes them on.
struct Dither {
  const char* name;
  int type, noise;
};
constexpr Dither kDithers[] = {{"none", 0, 0},   {"bayer", 4, 0}, {"bayer_noise", 4, 20},
                               {"fs", 1, 0},     {"fs_noise", 1, 20}, {"jjn", 2, 0},
                               {"stucki_noise", 3, 20}};

// S and D are deduced from the export's pointer, which also fixes the sample sizes used for
// buffers, steps and byte counts.
template <typename S, typename D>
void RegisterFamily(const std::string& name, ReduceFn<S, D> fn, int channels, int levels,
                    double peerScale) {
  for (const Dither& d : kDithers) {
    // Captures by copy, including the Dither behind the reference, because the body can run after
    // this function has returned.
    Register(name + "/" + d.name, [=](benchmark::State& state) {
      RunReduce<S, D>(state, fn, channels, d.noise, d.type, levels);
    });
  }
  Register(name + "/memcpy", [=](benchmark::State& state) {
    zyl::bench::RunMemcpy(state, std::size_t{kWidth} * kHeight * channels * sizeof(S));
  });
#if ZYLCC_BENCH_HAVE_OPENCV
  // A scale of 0 means the family gets no convertTo row.
  if (peerScale > 0) {
    Register(name + "/none/peer:opencv_convertTo", [=](benchmark::State& state) {
      RunConvertTo<S, D>(state, channels, peerScale);
    });
  }
#else
  (void)peerScale;
#endif
}

// Registration happens as a side effect of initialising this constant, before main runs.
const bool kRegistered = [] {
  // The scale 1 / 257 maps 65535 to exactly 255; the float families below use the destination
  // maximum itself, 255 or 65535, since their source lies in [0, 1).
  RegisterFamily("zyliReduceBits_16u8u_C1R", &zyliReduceBits_16u8u_C1R, 1, 256, 1.0 / 257);
  RegisterFamily("zyliReduceBits_16u8u_C3R", &zyliReduceBits_16u8u_C3R, 3, 256, 1.0 / 257);
  RegisterFamily("zyliReduceBits_16u8u_C4R", &zyliReduceBits_16u8u_C4R, 4, 256, 1.0 / 257);
  RegisterFamily("zyliReduceBits_16u8u_AC4R", &zyliReduceBits_16u8u_AC4R, 4, 256, 0);
  RegisterFamily("zyliReduceBits_16s8u_C1R", &zyliReduceBits_16s8u_C1R, 1, 256, 0);
  RegisterFamily("zyliReduceBits_16u_C1R", &zyliReduceBits_16u_C1R, 1, 4096, 0);
  RegisterFamily("zyliReduceBits_32f8u_C1R", &zyliReduceBits_32f8u_C1R, 1, 256, 255.0);
  RegisterFamily("zyliReduceBits_32f16u_C3R", &zyliReduceBits_32f16u_C3R, 3, 65536, 65535.0);
  RegisterFamily("zyliReduceBits_8u_C1R", &zyliReduceBits_8u_C1R, 1, 16, 0);
  Register("zyliReduceBits_8u1u_C1R/threshold",
           [](benchmark::State& state) { RunOneBit(state, 0); });
  Register("zyliReduceBits_8u1u_C1R/stucki", [](benchmark::State& state) { RunOneBit(state, 3); });
  Register("zyliReduceBits_8u1u_C1R/memcpy", [](benchmark::State& state) {
    zyl::bench::RunMemcpy(state, std::size_t{kWidth} * kHeight);
  });
  return true;
}();

}  // namespace
