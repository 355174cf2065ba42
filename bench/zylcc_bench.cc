// zylcc benchmarks: each conversion on a 1920x1080 frame, beside a memcpy of the same bytes and
// the nearest peer library, on the best vector target and on every compiled target.
//
// Build and run (release build; the benchmarks are built when Google Benchmark is found):
//   cmake --preset release -G Ninja && cmake --build build/release -j8
//   build/release/bench/zylcc_bench                                   # everything
//   build/release/bench/zylcc_bench --benchmark_filter='YCbCr_8u_C3R'  # one export
//   build/release/bench/zylcc_bench --benchmark_filter='/best|/memcpy|/peer' # no target sweep
//   build/release/bench/zylcc_bench --benchmark_format=json > bench.json
// Pin the process (taskset -c 2 ...) and keep the machine quiet for stable numbers; on a busy
// machine use many short repetitions and read the _min rows:
//   zylcc_bench --benchmark_repetitions=20 --benchmark_min_time=0.02
//               --benchmark_report_aggregates_only=true   (one command line)
//
// Names: <export>/best        the export with the dispatcher's own choice of vector target;
//        <export>/<TARGET>    the export forced onto one target (SSE4, AVX2, AVX3, ...);
//        <export>/memcpy      memcpy of max(source bytes, destination bytes) -- for the equal-size
//                             forms exactly the traffic of the conversion;
//        <export>/peer:<lib>  the nearest function of another library, single-threaded.
// bytes_per_second counts bytes read plus bytes written: source + destination for a conversion
// (the AC4 destination's kept byte 3 counted once), source + what the peer writes for a peer,
// twice the copied size for memcpy. Times are
// wall-clock per frame. Exports that this build does not contain yet are skipped.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "hwy/targets.h"
#include "zylcc.h"

#if ZYLCC_BENCH_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif
#if ZYLCC_BENCH_HAVE_LIBYUV
#include <libyuv/convert_from_argb.h>
#endif

// Exports still being written: weak references keep this program linking against a library
// without them; a missing export's address is null and its benchmarks are not registered.
#pragma weak zyliRGBToYUV_8u_C3R
#pragma weak zyliRGBToYUV_8u_AC4R
#pragma weak zyliRGBToYUV_8u_C3P3R
#pragma weak zyliRGBToYUV_8u_AC4P4R
#pragma weak zyliRGBToYUV_8u_P3R

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// Memory layouts of the images: pixel order with 3 or 4 bytes a pixel, or 3 or 4 planes of one
// byte a pixel sharing one step.
enum class Layout { kC3, kAC4, kP3, kP4 };

int PlaneCount(Layout l) { return l == Layout::kP3 ? 3 : l == Layout::kP4 ? 4 : 1; }
int BytesPerPixel(Layout l) { return l == Layout::kC3 || l == Layout::kP3 ? 3 : 4; }
std::size_t FrameBytes(Layout l) {
  return static_cast<std::size_t>(BytesPerPixel(l)) * kWidth * kHeight;
}

struct FreeDeleter {
  void operator()(uint8_t* p) const { std::free(p); }
};

// A 64-byte aligned frame in one of the layouts, planes one after another.
class Frame {
 public:
  explicit Frame(Layout layout) : layout_(layout) {
    const std::size_t bytes = FrameBytes(layout);
    storage_.reset(static_cast<uint8_t*>(std::aligned_alloc(64, (bytes + 63) & ~std::size_t{63})));
    step_ = kWidth * BytesPerPixel(layout) / PlaneCount(layout);
    for (int k = 0; k < PlaneCount(layout); ++k) {
      plane_[k] = storage_.get() + static_cast<std::size_t>(k) * step_ * kHeight;
    }
    std::memset(storage_.get(), 0, bytes);  // fault the pages in before timing
  }

  void FillRandom(uint32_t seed) {
    for (std::size_t i = 0; i < FrameBytes(layout_); ++i) {
      seed = seed * 1664525u + 1013904223u;
      storage_.get()[i] = static_cast<uint8_t>(seed >> 24);
    }
  }

  uint8_t* data() { return plane_[0]; }
  uint8_t* const* planes() { return plane_; }
  const uint8_t* const* constPlanes() const { return plane_; }
  int step() const { return step_; }

 private:
  Layout layout_;
  std::unique_ptr<uint8_t, FreeDeleter> storage_;
  uint8_t* plane_[4] = {};
  int step_ = 0;
};

// Source and destination of one conversion.
struct Io {
  Io(Layout in, Layout out) : src(in), dst(out) { src.FillRandom(12345); }
  Frame src, dst;
  const ImageSize size{kWidth, kHeight};
};

using Run = std::function<Status(Io&)>;

// Adapters from the three signature shapes of the exports to Run; null when the export is
// absent from this build.
using PixelToPixel = Status(ZYL_CALL*)(const uint8_t*, int, uint8_t*, int, ImageSize);
using PixelToPlanes = Status(ZYL_CALL*)(const uint8_t*, int, uint8_t* const*, int, ImageSize);
using PlanesToPlanes = Status(ZYL_CALL*)(const uint8_t* const*, int, uint8_t* const*, int,
                                         ImageSize);

Run Bind(PixelToPixel f) {
  if (f == nullptr) return nullptr;
  return [f](Io& io) {
    return f(io.src.data(), io.src.step(), io.dst.data(), io.dst.step(), io.size);
  };
}
Run Bind(PixelToPlanes f) {
  if (f == nullptr) return nullptr;
  return [f](Io& io) {
    return f(io.src.data(), io.src.step(), io.dst.planes(), io.dst.step(), io.size);
  };
}
Run Bind(PlanesToPlanes f) {
  if (f == nullptr) return nullptr;
  return [f](Io& io) {
    return f(io.src.constPlanes(), io.src.step(), io.dst.planes(), io.dst.step(), io.size);
  };
}

// Peers. OpenCV's cvtColor writes pixel order (Y, Cr, Cb or Y, U, V) from 3- or 4-byte pixels;
// libyuv's ARGBToI444 reads B, G, R, A bytes and writes three planes -- other byte orders than
// ours, the same amount of work.
struct Peer {
  const char* name = nullptr;
  Run run;
  Layout out = Layout::kC3;  // what the peer writes
};

#if ZYLCC_BENCH_HAVE_OPENCV
Peer OpenCvCvtColor(int code, int srcChannels, const char* name) {
  return {name,
          [code, srcChannels](Io& io) {
            cv::Mat src(kHeight, kWidth, CV_8UC(srcChannels), io.src.data(), io.src.step());
            // Wraps the destination's first plane (or its pixels) as 3-byte pixels: cvtColor
            // writes into it without reallocating.
            cv::Mat dst(kHeight, kWidth, CV_8UC3, io.dst.data(), kWidth * 3);
            cv::cvtColor(src, dst, code);
            return static_cast<Status>(dst.data == io.dst.data() ? StatusOk : -1);
          },
          Layout::kC3};
}
#endif
#if ZYLCC_BENCH_HAVE_LIBYUV
Peer LibyuvArgbToI444() {
  return {"libyuv_ARGBToI444",
          [](Io& io) {
            uint8_t* const* p = io.dst.planes();
            const int s = io.dst.step();
            return static_cast<Status>(libyuv::ARGBToI444(io.src.data(), io.src.step(), p[0], s,
                                                          p[1], s, p[2], s, kWidth, kHeight));
          },
          Layout::kP3};
}
#endif

struct Conversion {
  const char* name;
  Layout in, out;
  Run run;
  Peer peer;
};

std::vector<Conversion> Conversions() {
  Peer none;
#if ZYLCC_BENCH_HAVE_OPENCV
  const Peer cvYcc3 = OpenCvCvtColor(cv::COLOR_RGB2YCrCb, 3, "opencv_cvtColor_RGB2YCrCb");
  const Peer cvYcc4 = OpenCvCvtColor(cv::COLOR_RGB2YCrCb, 4, "opencv_cvtColor_RGBA2YCrCb");
  const Peer cvYuv3 = OpenCvCvtColor(cv::COLOR_RGB2YUV, 3, "opencv_cvtColor_RGB2YUV");
  const Peer cvYuv4 = OpenCvCvtColor(cv::COLOR_RGB2YUV, 4, "opencv_cvtColor_RGBA2YUV");
#else
  const Peer cvYcc3, cvYcc4, cvYuv3, cvYuv4;
#endif
#if ZYLCC_BENCH_HAVE_LIBYUV
  const Peer yuv444 = LibyuvArgbToI444();
#else
  const Peer yuv444;
#endif
  using L = Layout;
  // One row per export: name, source and destination layouts, the export, its nearest peer.
  return {
      {"zyliRGBToYCbCr_8u_C3R", L::kC3, L::kC3, Bind(&zyliRGBToYCbCr_8u_C3R), cvYcc3},
      {"zyliRGBToYCbCr_8u_AC4R", L::kAC4, L::kAC4, Bind(&zyliRGBToYCbCr_8u_AC4R), cvYcc4},
      {"zyliRGBToYCbCr_8u_C3P3R", L::kC3, L::kP3, Bind(&zyliRGBToYCbCr_8u_C3P3R), cvYcc3},
      {"zyliRGBToYCbCr_8u_AC4P3R", L::kAC4, L::kP3, Bind(&zyliRGBToYCbCr_8u_AC4P3R), yuv444},
      {"zyliRGBToYCbCr_8u_P3R", L::kP3, L::kP3, Bind(&zyliRGBToYCbCr_8u_P3R), none},
      {"zyliRGBToYUV_8u_C3R", L::kC3, L::kC3, Bind(&zyliRGBToYUV_8u_C3R), cvYuv3},
      {"zyliRGBToYUV_8u_AC4R", L::kAC4, L::kAC4, Bind(&zyliRGBToYUV_8u_AC4R), cvYuv4},
      {"zyliRGBToYUV_8u_C3P3R", L::kC3, L::kP3, Bind(&zyliRGBToYUV_8u_C3P3R), cvYuv3},
      {"zyliRGBToYUV_8u_AC4P4R", L::kAC4, L::kP4, Bind(&zyliRGBToYUV_8u_AC4P4R), yuv444},
      {"zyliRGBToYUV_8u_P3R", L::kP3, L::kP3, Bind(&zyliRGBToYUV_8u_P3R), none},
  };
}

// Times one call per iteration on a source of layout `in` and a destination of layout `out`;
// `written` is the layout the function writes (a peer may write less than `out` holds). target 0
// leaves the dispatcher's choice; any other value forces that vector target for the library's
// dispatch (the library shares libhwy with this program).
void RunConversion(benchmark::State& state, Layout in, Layout out, Layout written, const Run& run,
                   int64_t target) {
  Io io(in, out);
  hwy::SetSupportedTargetsForTest(target);
  if (run(io) != StatusOk) state.SkipWithError("the conversion did not return StatusOk");
  for (auto _ : state) {
    benchmark::DoNotOptimize(run(io));
    benchmark::ClobberMemory();
  }
  hwy::SetSupportedTargetsForTest(0);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(FrameBytes(in) + FrameBytes(written)));
}

void RunMemcpy(benchmark::State& state, std::size_t bytes) {
  Frame from(Layout::kAC4), to(Layout::kAC4);  // the largest frame: room for every copy
  from.FillRandom(1);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(2 * bytes));
}

// With --benchmark_repetitions, a "_min" row joins mean, median and spread: on a shared machine
// the fastest repetition is the one least disturbed by other work.
benchmark::internal::Benchmark* Configure(benchmark::internal::Benchmark* b) {
  return b->Unit(benchmark::kMillisecond)->UseRealTime()->ComputeStatistics(
      "min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
}

void RegisterAll() {
  static const std::vector<Conversion> conversions = Conversions();
  for (const Conversion& c : conversions) {
    const std::string name = c.name;
    if (c.run) {
      Configure(benchmark::RegisterBenchmark((name + "/best").c_str(), [&c](benchmark::State& s) {
        RunConversion(s, c.in, c.out, c.out, c.run, 0);
      }));
      for (const int64_t target : hwy::SupportedAndGeneratedTargets()) {
        Configure(benchmark::RegisterBenchmark(
            (name + "/" + hwy::TargetName(target)).c_str(), [&c, target](benchmark::State& s) {
              RunConversion(s, c.in, c.out, c.out, c.run, target);
            }));
      }
    } else {
      std::fprintf(stderr, "%s is not in this build: its benchmarks are skipped\n", c.name);
    }
    const std::size_t copyBytes = std::max(FrameBytes(c.in), FrameBytes(c.out));
    Configure(benchmark::RegisterBenchmark(
        (name + "/memcpy").c_str(), [copyBytes](benchmark::State& s) { RunMemcpy(s, copyBytes); }));
    if (c.peer.run) {
      Configure(benchmark::RegisterBenchmark(
          (name + "/peer:" + c.peer.name).c_str(),
          [&c](benchmark::State& s) { RunConversion(s, c.in, c.out, c.peer.out, c.peer.run, 0); }));
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
#if ZYLCC_BENCH_HAVE_OPENCV
  cv::setNumThreads(1);  // compare one thread with one thread
#endif
  RegisterAll();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
