// ColorToGray (the caller's weights: an argument beyond the standard image prototype, so these
// rows are registered here rather than from the export list's shapes) on a 1920x1080 frame,
// beside a memcpy of the source bytes and OpenCV's cv::transform with the same 1x3 weight matrix
// (the same weighted sum, its own rounding). Single-threaded; read the _min rows on a busy
// machine, as for zylcc_bench's own rows.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "zylcc.h"

#if ZYLCC_BENCH_HAVE_OPENCV
#include <opencv2/core.hpp>
#endif

namespace {

// Times weighted RGB-to-gray conversion for several element types, with three- and four-channel
// sources. A static initializer registers the rows before main, and each row's lambda later calls
// RunGray, which fills its own buffers before the timed loop starts. Our function and the OpenCV
// peer run through that same loop, so both get identical pixels, steps and weights. The peer
// branch and its row sit behind the same OpenCV switch, so a build without it never registers a
// row with an empty loop body.
constexpr int kWidth = 1920, kHeight = 1080;

// Memory from std::aligned_alloc must go back through std::free; the default deleter would call
// delete.
struct Free {
  void operator()(uint8_t* p) const { std::free(p); }
};

// 64-byte aligned, pages touched before timing; integer elements random, floats in [0, 1).
std::unique_ptr<uint8_t, Free> Frame(std::size_t bytes, int elementBytes) {
  // aligned_alloc wants a size that is a multiple of the alignment, so the byte count is rounded
  // up: 100 becomes 128, 128 stays 128.
  std::unique_ptr<uint8_t, Free> b(
      static_cast<uint8_t*>(std::aligned_alloc(64, (bytes + 63) & ~std::size_t{63})));
  uint32_t seed = 99;
  for (std::size_t i = 0; i + elementBytes <= bytes; i += elementBytes) {
    seed = seed * 1664525u + 1013904223u;
    if (elementBytes == 4) {
      // The 24 bits left after the shift fit a float exactly, so the largest value is
      // 16777215/16777216 and rounding can't reach 1.
      const float v = static_cast<float>(seed >> 8) * 0x1p-24f;
      std::memcpy(b.get() + i, &v, 4);
    } else if (elementBytes == 8) {
      const double v = static_cast<double>(seed) * 0x1p-32;
      std::memcpy(b.get() + i, &v, 8);
    } else {
      // The low bits of this kind of generator repeat quickly, so the upper half is used. On a
      // little-endian machine a one-byte element gets bits 16 to 23 of the seed.
      const uint32_t high = seed >> 16;
      std::memcpy(b.get() + i, &high, elementBytes);
    }
  }
  return b;
}

template <typename T, typename W>
using GrayFn = Status(ZYL_CALL*)(const T*, int, T*, int, ImageSize, const W*);

template <typename T, typename W>
void RunGray(benchmark::State& state, GrayFn<T, W> fn, int channels, bool peer) {
  const int srcStep = kWidth * channels * sizeof(T), dstStep = kWidth * sizeof(T);
  const auto src = Frame(std::size_t{1} * srcStep * kHeight, sizeof(T));
  const auto dst = Frame(std::size_t{1} * dstStep * kHeight, sizeof(T));
  // The weights sum to 1, so the gray value stays within the range of the source channels.
  const W w[3] = {W(0.2126), W(0.7152), W(0.0722)};
  for (auto _ : state) {
    if (!peer) {
      benchmark::DoNotOptimize(fn(reinterpret_cast<const T*>(src.get()), srcStep,
                                  reinterpret_cast<T*>(dst.get()), dstStep, {kWidth, kHeight}, w));
    }
#if ZYLCC_BENCH_HAVE_OPENCV
    else {
      const int depth = cv::DataType<T>::depth;
      cv::Mat s(kHeight, kWidth, CV_MAKETYPE(depth, channels), src.get(), srcStep);
      cv::Mat d(kHeight, kWidth, CV_MAKETYPE(depth, 1), dst.get(), dstStep);
      // One column per source channel, zero-filled: with four channels the last column stays 0 and
      // alpha adds nothing to the sum.
      cv::Mat m(1, channels, CV_64F, cv::Scalar(0));
      for (int k = 0; k < 3; ++k) m.at<double>(0, k) = static_cast<double>(w[k]);
      cv::transform(s, d, m);
    }
#endif
    benchmark::ClobberMemory();
  }
  // Counts bytes read plus bytes written. The 64-bit type matters: a four-channel double frame is
  // 82,944,000 bytes, which passes the int range at 26 iterations.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          (int64_t{srcStep} + dstStep) * kHeight);
}

benchmark::internal::Benchmark* Row(benchmark::internal::Benchmark* b) {
  return zyl::bench::WithMin(b->UseRealTime()->Unit(benchmark::kMillisecond));
}

template <typename T, typename W>
void Register(const char* name, GrayFn<T, W> fn, int channels) {
  const std::string n = name;
  // The lambdas capture by value because they run long after this function has returned.
  Row(benchmark::RegisterBenchmark((n + "/best").c_str(), [fn, channels](benchmark::State& s) {
    RunGray<T, W>(s, fn, channels, false);
  }));
  const std::size_t bytes = std::size_t{1} * kWidth * kHeight * channels * sizeof(T);
  Row(benchmark::RegisterBenchmark(
      (n + "/memcpy").c_str(), [bytes](benchmark::State& s) { zyl::bench::RunMemcpy(s, bytes); }));
#if ZYLCC_BENCH_HAVE_OPENCV
  Row(benchmark::RegisterBenchmark((n + "/peer:opencv_transform").c_str(),
                                   [fn, channels](benchmark::State& s) {
                                     RunGray<T, W>(s, fn, channels, true);
                                   }));
#endif
}

[[maybe_unused]] const bool kRegistered = [] {
  Register<uint8_t, float>("zyliColorToGray_8u_C3C1R", zyliColorToGray_8u_C3C1R, 3);
  Register<uint8_t, float>("zyliColorToGray_8u_AC4C1R", zyliColorToGray_8u_AC4C1R, 4);
  Register<uint16_t, float>("zyliColorToGray_16u_C3C1R", zyliColorToGray_16u_C3C1R, 3);
  Register<uint16_t, float>("zyliColorToGray_16u_AC4C1R", zyliColorToGray_16u_AC4C1R, 4);
  Register<int16_t, float>("zyliColorToGray_16s_C3C1R", zyliColorToGray_16s_C3C1R, 3);
  Register<int16_t, float>("zyliColorToGray_16s_AC4C1R", zyliColorToGray_16s_AC4C1R, 4);
  Register<float, float>("zyliColorToGray_32f_C3C1R", zyliColorToGray_32f_C3C1R, 3);
  Register<float, float>("zyliColorToGray_32f_AC4C1R", zyliColorToGray_32f_AC4C1R, 4);
  Register<double, double>("zyliColorToGray_64f_C3C1R", zyliColorToGray_64f_C3C1R, 3);
  Register<double, double>("zyliColorToGray_64f_AC4C1R", zyliColorToGray_64f_AC4C1R, 4);
  return true;
}();

}  // namespace
