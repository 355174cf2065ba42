// Benchmarks of the colour twist (shape Custom in the export list: the matrix argument keeps
// zylcc_bench.cc's generic call away): the three-channel and four-channel exports on a 1920x1080
// frame beside a memcpy of the same bytes and OpenCV's cv::transform with the same 3x4 matrix
// (8UC3 and 32FC3; it rounds and saturates 8-bit results as the integer twist does),
// single-threaded. Rows:
//   <export>/best        the export with the dispatcher's choice of vector target
//   <export>/<TARGET>    the export forced onto one vector target (SSE4, AVX2, AVX3)
//   <export>/memcpy      memcpy of the frame
//   <export>/peer:<lib>  the peer on the same source bytes
// bytes_per_second counts bytes read plus bytes written. Run with
//   taskset -c 2 zylcc_bench --benchmark_filter='ColorTwist'
//       --benchmark_repetitions=10 --benchmark_report_aggregates_only=true
// and read the _min rows.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "hwy/targets.h"
#include "zylcc.h"

#if ZYLCC_BENCH_HAVE_OPENCV
#include <opencv2/core.hpp>
#endif

namespace {

constexpr int kW = 1920, kH = 1080;

const float kTwist[3][4] = {{0.299f, 0.587f, 0.114f, 0.0f},
                            {-0.169f, -0.331f, 0.5f, 128.0f},
                            {0.5f, -0.419f, -0.081f, 128.0f}};

struct Frame {
  std::vector<uint8_t> src, dst;
  int step;  // bytes a row, both sides
};

// A frame of `channels` elements of `elementBytes` a pixel: random bytes for integers, values in
// [0, 255) for floats.
Frame MakeFrame(int channels, int elementBytes) {
  Frame f;
  f.step = kW * channels * elementBytes;
  f.src.resize(static_cast<std::size_t>(f.step) * kH);
  f.dst.resize(f.src.size());
  uint32_t s = 12345;
  if (elementBytes == 4) {
    for (std::size_t k = 0; k < f.src.size(); k += 4) {
      s = s * 1664525u + 1013904223u;
      const float v = static_cast<float>(s >> 8) / 65793.0f;
      std::memcpy(&f.src[k], &v, 4);
    }
  } else {
    for (uint8_t& b : f.src) {
      s = s * 1664525u + 1013904223u;
      b = static_cast<uint8_t>(s >> 24);
    }
  }
  return f;
}

void Run(benchmark::State& state, Frame& f, const std::function<Status(Frame&)>& call,
         int64_t target) {
  hwy::SetSupportedTargetsForTest(target);
  if (call(f) != StatusOk) state.SkipWithError("the call did not return StatusOk");
  for (auto _ : state) {
    benchmark::DoNotOptimize(call(f));
    benchmark::ClobberMemory();
  }
  hwy::SetSupportedTargetsForTest(0);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(2 * f.src.size()));
}

using zyl::bench::Register;

struct Case {
  const char* name;
  int channels, elementBytes;
  std::function<Status(Frame&)> call;
  const char* peerName = nullptr;
  std::function<Status(Frame&)> peer = nullptr;
};

template <typename T>
T* As(std::vector<uint8_t>& v) {
  return reinterpret_cast<T*>(v.data());
}

#if ZYLCC_BENCH_HAVE_OPENCV
std::function<Status(Frame&)> CvTransform(int type) {
  return [type](Frame& f) {
    const cv::Mat m(3, 4, CV_32F, const_cast<float*>(&kTwist[0][0]));
    cv::Mat src(kH, kW, type, f.src.data(), f.step), dst(kH, kW, type, f.dst.data(), f.step);
    cv::transform(src, dst, m);
    return static_cast<Status>(dst.data == f.dst.data() ? StatusOk : -1);
  };
}
#endif

std::vector<Case> Cases() {
  std::vector<Case> c = {
      {"zyliColorTwist32f_8u_C3R", 3, 1,
       [](Frame& f) {
         return zyliColorTwist32f_8u_C3R(f.src.data(), f.step, f.dst.data(), f.step, {kW, kH},
                                         kTwist);
       }},
      {"zyliColorTwist32f_8u_AC4R", 4, 1,
       [](Frame& f) {
         return zyliColorTwist32f_8u_AC4R(f.src.data(), f.step, f.dst.data(), f.step, {kW, kH},
                                          kTwist);
       }},
      {"zyliColorTwist32f_16u_C3R", 3, 2,
       [](Frame& f) {
         return zyliColorTwist32f_16u_C3R(As<uint16_t>(f.src), f.step, As<uint16_t>(f.dst), f.step,
                                          {kW, kH}, kTwist);
       }},
      {"zyliColorTwist_32f_C3R", 3, 4,
       [](Frame& f) {
         return zyliColorTwist_32f_C3R(As<float>(f.src), f.step, As<float>(f.dst), f.step, {kW, kH},
                                       kTwist);
       }},
      {"zyliColorTwist_32f_AC4R", 4, 4,
       [](Frame& f) {
         return zyliColorTwist_32f_AC4R(As<float>(f.src), f.step, As<float>(f.dst), f.step,
                                        {kW, kH}, kTwist);
       }},
  };
#if ZYLCC_BENCH_HAVE_OPENCV
  c[0].peerName = "opencv_transform_8UC3";
  c[0].peer = CvTransform(CV_8UC3);
  c[3].peerName = "opencv_transform_32FC3";
  c[3].peer = CvTransform(CV_32FC3);
#endif
  return c;
}

bool RegisterTwists() {
  static std::vector<Case> cases = Cases();
  const std::vector<int64_t> targets = hwy::SupportedAndGeneratedTargets();
  for (Case& c : cases) {
    const std::string name = c.name;
    Case* p = &c;
    Register(name + "/best", [p](benchmark::State& s) {
      Frame f = MakeFrame(p->channels, p->elementBytes);
      Run(s, f, p->call, 0);
    });
    for (const int64_t target : targets) {
      Register(name + "/" + hwy::TargetName(target), [p, target](benchmark::State& s) {
        Frame f = MakeFrame(p->channels, p->elementBytes);
        Run(s, f, p->call, target);
      });
    }
    Register(name + "/memcpy", [p](benchmark::State& s) {
      Frame f = MakeFrame(p->channels, p->elementBytes);
      Run(
          s, f,
          [](Frame& g) {
            std::memcpy(g.dst.data(), g.src.data(), g.src.size());
            return StatusOk;
          },
          0);
    });
    if (p->peer) {
      Register(name + "/peer:" + p->peerName, [p](benchmark::State& s) {
        Frame f = MakeFrame(p->channels, p->elementBytes);
        Run(s, f, p->peer, 0);
      });
    }
  }
  return true;
}

// Registered before main runs the benchmarks.
[[maybe_unused]] const bool kRegistered = RegisterTwists();

}  // namespace
