// CIE Lab planes (three planes with a step each: not a standard shape, so these
// rows are registered here) on a 1920x1080 frame, beside a memcpy of the source
// bytes. Sources hold R, G, B in [0, 1) (forward) or L in [0, 100), a and b in
// [-100, 100) (inverse). Single-threaded; read the _min rows on a busy machine.
//
// With OpenCV, the <export>/crosscheck:opencv rows compare the 8-bit LUV and
// Lab conversions with cv::cvtColor's linear-RGB codes (the same 8-bit
// encodings) on random colours: forward on every colour, inverse on the codes
// of in-gamut colours (our forward results). Each row reports the largest code
// difference (max_code_diff) and fails when it is above one.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "bench_support.h"
#include "zylcc.h"

#if ZYLCC_BENCH_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace {

constexpr int kWidth = 1920, kHeight = 1080;

template <typename T>
using PlanesFn = Status(ZYL_CALL*)(const T* const[3], const int[3], T* const[3], const int[3],
                                   ImageSize);

template <typename T>
void RunPlanes(benchmark::State& state, PlanesFn<T> fn, bool forward) {
  const std::size_t plane = std::size_t{1} * kWidth * kHeight;
  zyl::bench::Buffer src[3], dst[3];
  uint32_t seed = 5;
  for (int k = 0; k < 3; ++k) {
    src[k] = zyl::bench::AlignedBuffer(plane * sizeof(T));
    dst[k] = zyl::bench::AlignedBuffer(plane * sizeof(T));
    T* p = reinterpret_cast<T*>(src[k].get());
    for (std::size_t i = 0; i < plane; ++i) {
      seed = seed * 1664525u + 1013904223u;
      const T u = static_cast<T>((seed >> 8) * 0x1p-24);
      p[i] = forward ? u : (k == 0 ? u * 100 : u * 200 - 100);
    }
  }
  const T* in[3] = {reinterpret_cast<const T*>(src[0].get()),
                    reinterpret_cast<const T*>(src[1].get()),
                    reinterpret_cast<const T*>(src[2].get())};
  T* out[3] = {reinterpret_cast<T*>(dst[0].get()), reinterpret_cast<T*>(dst[1].get()),
               reinterpret_cast<T*>(dst[2].get())};
  const int step = kWidth * static_cast<int>(sizeof(T));
  const int steps[3] = {step, step, step};
  for (auto _ : state) {
    benchmark::DoNotOptimize(fn(in, steps, out, steps, {kWidth, kHeight}));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(6 * plane * sizeof(T)));
}

template <typename T>
void Register(const char* name, PlanesFn<T> fn, bool forward) {
  const std::string n = name;
  zyl::bench::Register(n + "/best",
                       [fn, forward](benchmark::State& s) { RunPlanes<T>(s, fn, forward); });
  const std::size_t bytes = std::size_t{3} * kWidth * kHeight * sizeof(T);
  zyl::bench::Register(n + "/memcpy",
                       [bytes](benchmark::State& s) { zyl::bench::RunMemcpy(s, bytes); });
}

#if ZYLCC_BENCH_HAVE_OPENCV
using Pixels8 = Status(ZYL_CALL*)(const uint8_t*, int, uint8_t*, int, ImageSize);

// Largest difference between our codes and OpenCV's for `forward` (and, when
// `inverse` is given, for the inverse of our forward codes), on a 1920x64 image
// of random colours.
void CrossCheck(benchmark::State& state, Pixels8 forward, int forwardCode, Pixels8 inverse,
                int inverseCode) {
  constexpr int kRows = 64;
  cv::Mat rgb(kRows, kWidth, CV_8UC3), ours(kRows, kWidth, CV_8UC3), theirs;
  uint32_t seed = 17;
  for (int y = 0; y < kRows; ++y) {
    for (int x = 0; x < 3 * kWidth; ++x) {
      seed = seed * 1664525u + 1013904223u;
      rgb.ptr<uint8_t>(y)[x] = static_cast<uint8_t>(seed >> 24);
    }
  }
  double worst = 0;
  for (auto _ : state) {
    const ImageSize size{kWidth, kRows};
    const int step = static_cast<int>(rgb.step);
    forward(rgb.data, step, ours.data, step, size);
    cv::cvtColor(rgb, theirs, forwardCode);
    worst = cv::norm(ours, theirs, cv::NORM_INF);
    if (inverse != nullptr) {
      const cv::Mat codes = ours.clone();
      inverse(codes.data, step, ours.data, step, size);
      cv::cvtColor(codes, theirs, inverseCode);
      worst = std::max(worst, cv::norm(ours, theirs, cv::NORM_INF));
    }
  }
  state.counters["max_code_diff"] = worst;
  if (worst > 1) state.SkipWithError("more than one code from OpenCV");
}
#endif

[[maybe_unused]] const bool kRegistered = [] {
#if ZYLCC_BENCH_HAVE_OPENCV
  const struct {
    const char* name;
    Pixels8 forward;
    int forwardCode;
    Pixels8 inverse;
    int inverseCode;
  } kChecks[] = {
      {"zyliRGBToLab_8u_C3R", zyliRGBToLab_8u_C3R, cv::COLOR_LRGB2Lab, zyliLabToRGB_8u_C3R,
       cv::COLOR_Lab2LRGB},
      {"zyliBGRToLab_8u_C3R", zyliBGRToLab_8u_C3R, cv::COLOR_LBGR2Lab, zyliLabToBGR_8u_C3R,
       cv::COLOR_Lab2LBGR},
      {"zyliRGBToLUV_8u_C3R", zyliRGBToLUV_8u_C3R, cv::COLOR_LRGB2Luv, zyliLUVToRGB_8u_C3R,
       cv::COLOR_Luv2LRGB},
      {"zyliBGRToLUV_8u_C3R", zyliBGRToLUV_8u_C3R, cv::COLOR_LBGR2Luv, zyliLUVToBGR_8u_C3R,
       cv::COLOR_Luv2LBGR},
  };
  for (const auto& c : kChecks) {
    zyl::bench::WithMin(benchmark::RegisterBenchmark(
                            (std::string(c.name) + "/crosscheck:opencv").c_str(),
                            [c](benchmark::State& s) {
                              CrossCheck(s, c.forward, c.forwardCode, c.inverse, c.inverseCode);
                            })
                            ->Iterations(1));
  }
#endif
  Register<float>("zyliRGBToLab_32f_P3R", zyliRGBToLab_32f_P3R, true);
  Register<float>("zyliLabToRGB_32f_P3R", zyliLabToRGB_32f_P3R, false);
  Register<double>("zyliRGBToLab_64f_P3R", zyliRGBToLab_64f_P3R, true);
  Register<double>("zyliLabToRGB_64f_P3R", zyliLabToRGB_64f_P3R, false);
  return true;
}();

}  // namespace
