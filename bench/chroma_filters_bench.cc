// Benchmarks of the interlaced chroma filters, chroma resampling, 4:1:1 rearrangements and the
// four-tap up-sampling (subsampled planes, shape Custom in the export list): each export on a
// 1920x1080 frame beside a memcpy of the larger side's bytes, single-threaded. No library has
// these filters; the four-tap pass has a peer that does part of its work: OpenCV's filter2D with
// the vertical kernel (-1, 9, 9, -1) / 16 over both 960x540 chroma planes held as 16-bit samples
// (no luma copy, no even rows, no clamping to bytes). Rows:
//   <export>/best        the export with the dispatcher's choice of vector target
//   <export>/<TARGET>    the export forced onto one vector target (SSE4, AVX2, AVX3)
//   <export>/memcpy      memcpy of the larger side's bytes
//   <export>/peer:<lib>  the peer
// bytes_per_second counts bytes read plus bytes written. Run with
//   taskset -c 2 zylcc_bench --benchmark_filter='Interlace|1620|411|_Filter_8u_P(2|3)P3R|
//       Filter_8u_P3R' --benchmark_repetitions=10 --benchmark_report_aggregates_only=true
// and read the _min rows.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "bench_support.h"
#include "hwy/targets.h"
#include "zylcc.h"

#if ZYLCC_BENCH_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace {

constexpr int kW = 1920, kH = 1080;

// Plane sizes (bytes a row, rows) of one side.
struct PlaneDims {
  int rowBytes, rows;
};
using Dims = std::vector<PlaneDims>;

// The layouts of a 1920x1080 frame: pixel order 4:2:2, planes of 4:2:2, 4:2:0, 4:1:1 and 1620,
// and two-plane 4:2:0 and 4:1:1.
const Dims kC2 = {{2 * kW, kH}};
const Dims kP422 = {{kW, kH}, {kW / 2, kH}, {kW / 2, kH}};
const Dims kP420 = {{kW, kH}, {kW / 2, kH / 2}, {kW / 2, kH / 2}};
const Dims kP411 = {{kW, kH}, {kW / 4, kH}, {kW / 4, kH}};
const Dims kP1620 = {{kW, kH}, {kW / 4, kH / 4}, {kW / 4, kH / 4}};
const Dims kT420 = {{kW, kH}, {kW, kH / 2}};
const Dims kT411 = {{kW, kH}, {kW / 2, kH}};

std::size_t Bytes(const Dims& d) {
  std::size_t n = 0;
  for (const PlaneDims& p : d) n += std::size_t{1} * p.rowBytes * p.rows;
  return n;
}

// The planes of one side in aligned buffers, random bytes.
struct Side {
  explicit Side(const Dims& dims) {
    uint32_t seed = 777;
    for (const PlaneDims& d : dims) {
      buffers.push_back(zyl::bench::AlignedBuffer(std::size_t{1} * d.rowBytes * d.rows));
      uint8_t* p = buffers.back().get();
      for (int i = 0; i < d.rowBytes * d.rows; ++i) {
        seed = seed * 1664525u + 1013904223u;
        p[i] = static_cast<uint8_t>(seed >> 24);
      }
      planes.push_back(p);
      steps.push_back(d.rowBytes);
    }
    planes.resize(3, nullptr);
    steps.resize(3, 0);
  }
  std::vector<zyl::bench::Buffer> buffers;
  std::vector<uint8_t*> planes;
  std::vector<int> steps;
};

struct Frame {
  Frame(const Dims& s, const Dims& d) : src(s), dst(d) {}
  Side src, dst;
};

using Run = std::function<int(Frame&)>;

using P3P3 = Status(ZYL_CALL*)(const uint8_t* const*, const int*, uint8_t* const*, const int*,
                               ImageSize);
using C2P3 = Status(ZYL_CALL*)(const uint8_t*, int, uint8_t* const*, const int*, ImageSize);
using P3C2 = Status(ZYL_CALL*)(const uint8_t* const*, const int*, uint8_t*, int, ImageSize);
using P2P3 = Status(ZYL_CALL*)(const uint8_t*, int, const uint8_t*, int, uint8_t* const*,
                               const int*, ImageSize);
using P3P2 = Status(ZYL_CALL*)(const uint8_t* const*, const int*, uint8_t*, int, uint8_t*, int,
                               ImageSize);
using P2C2 = Status(ZYL_CALL*)(const uint8_t*, int, const uint8_t*, int, uint8_t*, int, ImageSize);

const uint8_t* const* In(Frame& f) { return f.src.planes.data(); }
Run Ours(P3P3 fn) {
  return [fn](Frame& f) {
    return fn(In(f), f.src.steps.data(), f.dst.planes.data(), f.dst.steps.data(), {kW, kH});
  };
}
Run Ours(C2P3 fn) {
  return [fn](Frame& f) {
    return fn(f.src.planes[0], f.src.steps[0], f.dst.planes.data(), f.dst.steps.data(), {kW, kH});
  };
}
Run Ours(P3C2 fn) {
  return [fn](Frame& f) {
    return fn(In(f), f.src.steps.data(), f.dst.planes[0], f.dst.steps[0], {kW, kH});
  };
}
Run Ours(P2P3 fn) {
  return [fn](Frame& f) {
    return fn(f.src.planes[0], f.src.steps[0], f.src.planes[1], f.src.steps[1], f.dst.planes.data(),
              f.dst.steps.data(), {kW, kH});
  };
}
Run Ours(P3P2 fn) {
  return [fn](Frame& f) {
    return fn(In(f), f.src.steps.data(), f.dst.planes[0], f.dst.steps[0], f.dst.planes[1],
              f.dst.steps[1], {kW, kH});
  };
}
Run Ours(P2C2 fn) {
  return [fn](Frame& f) {
    return fn(f.src.planes[0], f.src.steps[0], f.src.planes[1], f.src.steps[1], f.dst.planes[0],
              f.dst.steps[0], {kW, kH});
  };
}

struct Case {
  const char* name;
  Dims src, dst;
  Run run;
  bool fourTapPeer = false;
};

std::vector<Case> Cases() {
  return {
      {"zyliCbYCr422ToYCbCr420_Interlace_8u_C2P3R", kC2, kP420,
       Ours(zyliCbYCr422ToYCbCr420_Interlace_8u_C2P3R)},
      {"zyliYCbCr420ToCbYCr422_Interlace_8u_P3C2R", kP420, kC2,
       Ours(zyliYCbCr420ToCbYCr422_Interlace_8u_P3C2R)},
      {"zyliYCbCr420To422_Interlace_8u_P3R", kP420, kP422,
       Ours(zyliYCbCr420To422_Interlace_8u_P3R)},
      {"zyliYCbCr422To420_Interlace_8u_P3R", kP422, kP420,
       Ours(zyliYCbCr422To420_Interlace_8u_P3R)},
      {"zyliYCbCr1620To420_8u_P3R", kP1620, kP420, Ours(zyliYCbCr1620To420_8u_P3R)},
      {"zyliYCbCr411To420_8u_P3R", kP411, kP420, Ours(zyliYCbCr411To420_8u_P3R)},
      {"zyliYCbCr420To1620_8u_P3R", kP420, kP1620, Ours(zyliYCbCr420To1620_8u_P3R)},
      {"zyliYCbCr420To411_8u_P3R", kP420, kP411, Ours(zyliYCbCr420To411_8u_P3R)},
      {"zyliYCbCr411ToYCbCr420_8u_P2P3R", kT411, kP420, Ours(zyliYCbCr411ToYCbCr420_8u_P2P3R)},
      {"zyliYCbCr411ToYCbCr420_8u_P3P2R", kP411, kT420, Ours(zyliYCbCr411ToYCbCr420_8u_P3P2R)},
      {"zyliYCbCr411ToYCbCr420_8u_P3R", kP411, kP420, Ours(zyliYCbCr411ToYCbCr420_8u_P3R)},
      {"zyliYCbCr411ToYCrCb420_8u_P2P3R", kT411, kP420, Ours(zyliYCbCr411ToYCrCb420_8u_P2P3R)},
      {"zyliYCbCr420ToYCbCr411_8u_P2P3R", kT420, kP411, Ours(zyliYCbCr420ToYCbCr411_8u_P2P3R)},
      {"zyliYCbCr420ToYCbCr411_8u_P3P2R", kP420, kT411, Ours(zyliYCbCr420ToYCbCr411_8u_P3P2R)},
      {"zyliYCrCb420ToYCbCr411_8u_P3P2R", kP420, kT411, Ours(zyliYCrCb420ToYCbCr411_8u_P3P2R)},
      {"zyliYCbCr411ToYCbCr422_8u_P2C2R", kT411, kC2, Ours(zyliYCbCr411ToYCbCr422_8u_P2C2R)},
      {"zyliYCbCr411ToYCbCr422_8u_P2P3R", kT411, kP422, Ours(zyliYCbCr411ToYCbCr422_8u_P2P3R)},
      {"zyliYCbCr411ToYCbCr422_8u_P3C2R", kP411, kC2, Ours(zyliYCbCr411ToYCbCr422_8u_P3C2R)},
      {"zyliYCbCr411ToYCbCr422_8u_P3R", kP411, kP422, Ours(zyliYCbCr411ToYCbCr422_8u_P3R)},
      {"zyliYCbCr411ToYCrCb422_8u_P3C2R", kP411, kC2, Ours(zyliYCbCr411ToYCrCb422_8u_P3C2R)},
      {"zyliYCbCr411ToYCrCb422_8u_P3R", kP411, kP422, Ours(zyliYCbCr411ToYCrCb422_8u_P3R)},
      {"zyliYCbCr411_8u_P2P3R", kT411, kP411, Ours(zyliYCbCr411_8u_P2P3R)},
      {"zyliYCbCr411_8u_P3P2R", kP411, kT411, Ours(zyliYCbCr411_8u_P3P2R)},
      {"zyliYCbCr420ToYCbCr422_Filter_8u_P2P3R", kT420, kP422,
       Ours(zyliYCbCr420ToYCbCr422_Filter_8u_P2P3R), true},
      {"zyliYCbCr420ToYCbCr422_Filter_8u_P3R", kP420, kP422,
       Ours(zyliYCbCr420ToYCbCr422_Filter_8u_P3R), true},
      {"zyliYCrCb420ToYCbCr422_Filter_8u_P3R", kP420, kP422,
       Ours(zyliYCrCb420ToYCbCr422_Filter_8u_P3R), true},
  };
}

// target 0 leaves the dispatcher's choice; any other forces that target.
void Time(benchmark::State& state, const Case& c, int64_t target = 0) {
  Frame f(c.src, c.dst);
  hwy::SetSupportedTargetsForTest(target);
  if (c.run(f) < 0) state.SkipWithError("the conversion failed");
  for (auto _ : state) {
    benchmark::DoNotOptimize(c.run(f));
    benchmark::ClobberMemory();
  }
  hwy::SetSupportedTargetsForTest(0);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(Bytes(c.src) + Bytes(c.dst)));
}

#if ZYLCC_BENCH_HAVE_OPENCV
// filter2D on both 16-bit chroma planes (960x540), kernel (-1, 9, 9, -1) / 16 down a column,
// rows repeated at the edges: the interpolation of the odd rows alone.
void TimeFilter2D(benchmark::State& state) {
  const int cw = kW / 2, ch = kH / 2;
  std::vector<cv::Mat> in, out;
  for (int p = 0; p < 2; ++p) {
    in.emplace_back(ch, cw, CV_16SC1);
    cv::randu(in.back(), 0, 256);
    out.emplace_back(ch, cw, CV_16SC1);
  }
  const cv::Mat kernel = (cv::Mat_<float>(4, 1) << -1.f / 16, 9.f / 16, 9.f / 16, -1.f / 16);
  cv::setNumThreads(1);
  for (auto _ : state) {
    for (int p = 0; p < 2; ++p) {
      cv::filter2D(in[p], out[p], CV_16S, kernel, cv::Point(0, 1), 8.0 / 16, cv::BORDER_REPLICATE);
    }
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 2 * 2 * 2 * cw * ch);
}
#endif

bool RegisterChromaFilters() {
  static const std::vector<Case> cases = Cases();
  const std::vector<int64_t> targets = hwy::SupportedAndGeneratedTargets();
  for (const Case& c : cases) {
    zyl::bench::Register(std::string(c.name) + "/best", [&c](benchmark::State& s) { Time(s, c); });
    for (const int64_t target : targets) {
      zyl::bench::Register(std::string(c.name) + "/" + hwy::TargetName(target),
                           [&c, target](benchmark::State& s) { Time(s, c, target); });
    }
    const std::size_t bytes = std::max(Bytes(c.src), Bytes(c.dst));
    zyl::bench::Register(std::string(c.name) + "/memcpy",
                         [bytes](benchmark::State& s) { zyl::bench::RunMemcpy(s, bytes); });
#if ZYLCC_BENCH_HAVE_OPENCV
    if (c.fourTapPeer) {
      zyl::bench::Register(std::string(c.name) + "/peer:opencv_filter2D_16s", TimeFilter2D);
    }
#endif
  }
  return true;
}

// Registered before main runs the benchmarks.
[[maybe_unused]] const bool kRegistered = RegisterChromaFilters();

}  // namespace
