// Benchmarks of the chroma-subsampling encoders whose destinations are subsampled planes (shape
// Custom in the export list, so zylcc_bench.cc has no generic call for them): each export on a
// 1920x1080 frame beside a memcpy of its larger side and the peers that read the same source
// layout (libyuv, OpenCV's cvtColor to I420), single-threaded. Rows:
//   <export>/best        the export with the dispatcher's choice of vector target
//   <export>/<TARGET>    the export forced onto one vector target (SSE4, AVX2, AVX3)
//   <export>/memcpy      memcpy of max(source bytes, destination bytes)
//   <export>/peer:<lib>  the peer function on the same source bytes
// bytes_per_second counts bytes read plus bytes written. Run with
//   taskset -c 2 zylcc_bench --benchmark_filter='Y(CbCr|CrCb)4(20|22|11)'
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
#include <opencv2/imgproc.hpp>
#endif
#if ZYLCC_BENCH_HAVE_LIBYUV
#include <libyuv/convert.h>
#include <libyuv/convert_from_argb.h>
#endif

namespace {

constexpr int kW = 1920, kH = 1080;

enum class Out { k422P3, k420P3, k420P2, k411P3 };

// The plane sizes of one export's frame.
struct Sizes {
  Sizes(int srcBytesPerPixel, Out out)
      : srcStep(kW * srcBytesPerPixel),
        chromaStep(out == Out::k420P2 ? kW : out == Out::k411P3 ? kW / 4 : kW / 2),
        chromaRows(out == Out::k420P3 || out == Out::k420P2 ? kH / 2 : kH),
        chromaPlanes(out == Out::k420P2 ? 1 : 2) {}
  std::size_t SrcBytes() const { return static_cast<std::size_t>(srcStep) * kH; }
  std::size_t ChromaBytes() const { return static_cast<std::size_t>(chromaStep) * chromaRows; }
  std::size_t DstBytes() const { return std::size_t{kW} * kH + chromaPlanes * ChromaBytes(); }

  int srcStep, chromaStep, chromaRows, chromaPlanes;
};

// A 64-byte aligned buffer, its pages touched before any timing.
struct Aligned {
  explicit Aligned(std::size_t n) : p(zyl::bench::AlignedBuffer(n)) {}
  uint8_t* data() { return p.get(); }
  zyl::bench::Buffer p;
};

// One frame's source (random bytes) and destination planes.
struct Frames : Sizes {
  Frames(int srcBytesPerPixel, Out out)
      : Sizes(srcBytesPerPixel, out),
        source(SrcBytes()),
        luma(std::size_t{kW} * kH * 3 / 2),  // room for OpenCV's one-buffer I420
        chroma{Aligned(ChromaBytes()), Aligned(ChromaBytes())},
        src(source.data()),
        planes{luma.data(), chroma[0].data(), chroma[1].data()},
        steps{kW, chromaStep, chromaStep} {
    uint32_t seed = 12345;
    for (std::size_t i = 0; i < SrcBytes(); ++i) {
      seed = seed * 1664525u + 1013904223u;
      src[i] = static_cast<uint8_t>(seed >> 24);
    }
  }

  Aligned source, luma, chroma[2];
  uint8_t* src;
  uint8_t* planes[3];
  int steps[3];
};

using Run = std::function<int(Frames&)>;

struct Peer {
  std::string name;
  Run run;
};

struct Case {
  const char* name;
  int srcBytesPerPixel;
  Out out;
  Run run;
  std::vector<Peer> peers;
};

Run Planar(Status(ZYL_CALL* fn)(const uint8_t*, int, uint8_t* const*, const int*, ImageSize)) {
  return [fn](Frames& f) { return fn(f.src, f.srcStep, f.planes, f.steps, {kW, kH}); };
}
Run TwoPlane(Status(ZYL_CALL* fn)(const uint8_t*, int, uint8_t*, int, uint8_t*, int, ImageSize)) {
  return [fn](Frames& f) {
    return fn(f.src, f.srcStep, f.planes[0], kW, f.planes[1], f.chromaStep, {kW, kH});
  };
}

#if ZYLCC_BENCH_HAVE_LIBYUV
// libyuv's names count bytes from the most significant end of a little-endian word: ARGB is
// B, G, R, A in memory, ABGR is R, G, B, A, RGB24 is B, G, R and RAW is R, G, B.
using YuvToPlanes = int (*)(const uint8_t*, int, uint8_t*, int, uint8_t*, int, uint8_t*, int, int,
                            int);
using YuvToTwoPlanes = int (*)(const uint8_t*, int, uint8_t*, int, uint8_t*, int, int, int);
Peer Libyuv(const char* name, YuvToPlanes fn) {
  return {std::string("libyuv_") + name, [fn](Frames& f) {
            return fn(f.src, f.srcStep, f.planes[0], kW, f.planes[1], f.chromaStep, f.planes[2],
                      f.chromaStep, kW, kH);
          }};
}
Peer Libyuv(const char* name, YuvToTwoPlanes fn) {
  return {std::string("libyuv_") + name, [fn](Frames& f) {
            return fn(f.src, f.srcStep, f.planes[0], kW, f.planes[1], f.chromaStep, kW, kH);
          }};
}
#endif

#if ZYLCC_BENCH_HAVE_OPENCV
// cvtColor to I420 writes Y, U and V one after another into one w x 1.5h buffer (the luma
// buffer is made that large).
Peer OpenCvI420(const char* name, int code, int channels) {
  return {std::string("opencv_cvtColor_") + name, [code, channels](Frames& f) {
            cv::Mat src(kH, kW, CV_8UC(channels), f.src, f.srcStep);
            cv::Mat dst(kH * 3 / 2, kW, CV_8UC1, f.planes[0], kW);
            cv::cvtColor(src, dst, code);
            return dst.data == f.planes[0] ? 0 : -1;
          }};
}
#endif

std::vector<Case> Cases() {
  std::vector<Peer> bgra420, bgr420, rgb420, rgba420, bgra420Nv12, rgba420Nv12, bgra422;
#if ZYLCC_BENCH_HAVE_LIBYUV
  bgra420.push_back(Libyuv("ARGBToI420", libyuv::ARGBToI420));
  bgr420.push_back(Libyuv("RGB24ToI420", libyuv::RGB24ToI420));
  rgb420.push_back(Libyuv("RAWToI420", libyuv::RAWToI420));
  rgba420.push_back(Libyuv("ABGRToI420", libyuv::ABGRToI420));
  bgra420Nv12.push_back(Libyuv("ARGBToNV12", libyuv::ARGBToNV12));
  rgba420Nv12.push_back(Libyuv("ABGRToNV12", libyuv::ABGRToNV12));
  bgra422.push_back(Libyuv("ARGBToI422", libyuv::ARGBToI422));
#endif
#if ZYLCC_BENCH_HAVE_OPENCV
  bgra420.push_back(OpenCvI420("BGRA2YUV_I420", cv::COLOR_BGRA2YUV_I420, 4));
  bgr420.push_back(OpenCvI420("BGR2YUV_I420", cv::COLOR_BGR2YUV_I420, 3));
  rgb420.push_back(OpenCvI420("RGB2YUV_I420", cv::COLOR_RGB2YUV_I420, 3));
  rgba420.push_back(OpenCvI420("RGBA2YUV_I420", cv::COLOR_RGBA2YUV_I420, 4));
#endif
  // Two-plane destinations from three-byte pixels: no peer writes NV12 from them; the I420
  // peers write the same bytes in three planes.
  return {
      {"zyliBGRToYCbCr422_8u_AC4P3R", 4, Out::k422P3, Planar(zyliBGRToYCbCr422_8u_AC4P3R), bgra422},
      {"zyliBGRToYCbCr422_8u_C3P3R", 3, Out::k422P3, Planar(zyliBGRToYCbCr422_8u_C3P3R), {}},
      {"zyliRGBToYCbCr422_8u_C3P3R", 3, Out::k422P3, Planar(zyliRGBToYCbCr422_8u_C3P3R), {}},
      {"zyliBGRToYCbCr420_709CSC_8u_AC4P2R", 4, Out::k420P2,
       TwoPlane(zyliBGRToYCbCr420_709CSC_8u_AC4P2R), bgra420Nv12},
      {"zyliBGRToYCbCr420_709CSC_8u_AC4P3R", 4, Out::k420P3,
       Planar(zyliBGRToYCbCr420_709CSC_8u_AC4P3R), bgra420},
      {"zyliBGRToYCbCr420_709CSC_8u_C3P2R", 3, Out::k420P2,
       TwoPlane(zyliBGRToYCbCr420_709CSC_8u_C3P2R), bgr420},
      {"zyliBGRToYCbCr420_709CSC_8u_C3P3R", 3, Out::k420P3,
       Planar(zyliBGRToYCbCr420_709CSC_8u_C3P3R), bgr420},
      {"zyliBGRToYCbCr420_709HDTV_8u_AC4P3R", 4, Out::k420P3,
       Planar(zyliBGRToYCbCr420_709HDTV_8u_AC4P3R), bgra420},
      {"zyliBGRToYCbCr420_8u_AC4P2R", 4, Out::k420P2, TwoPlane(zyliBGRToYCbCr420_8u_AC4P2R),
       bgra420Nv12},
      {"zyliBGRToYCbCr420_8u_AC4P3R", 4, Out::k420P3, Planar(zyliBGRToYCbCr420_8u_AC4P3R),
       bgra420},
      {"zyliBGRToYCbCr420_8u_C3P2R", 3, Out::k420P2, TwoPlane(zyliBGRToYCbCr420_8u_C3P2R), bgr420},
      {"zyliBGRToYCbCr420_8u_C3P3R", 3, Out::k420P3, Planar(zyliBGRToYCbCr420_8u_C3P3R), bgr420},
      {"zyliBGRToYCrCb420_709CSC_8u_AC4P3R", 4, Out::k420P3,
       Planar(zyliBGRToYCrCb420_709CSC_8u_AC4P3R), bgra420},
      {"zyliBGRToYCrCb420_709CSC_8u_C3P3R", 3, Out::k420P3,
       Planar(zyliBGRToYCrCb420_709CSC_8u_C3P3R), bgr420},
      {"zyliBGRToYCrCb420_8u_AC4P3R", 4, Out::k420P3, Planar(zyliBGRToYCrCb420_8u_AC4P3R),
       bgra420},
      {"zyliBGRToYCrCb420_8u_C3P3R", 3, Out::k420P3, Planar(zyliBGRToYCrCb420_8u_C3P3R), bgr420},
      {"zyliRGBToYCbCr420_8u_C3P2R", 3, Out::k420P2, TwoPlane(zyliRGBToYCbCr420_8u_C3P2R), rgb420},
      {"zyliRGBToYCbCr420_8u_C3P3R", 3, Out::k420P3, Planar(zyliRGBToYCbCr420_8u_C3P3R), rgb420},
      {"zyliRGBToYCbCr420_8u_C4P2R", 4, Out::k420P2, TwoPlane(zyliRGBToYCbCr420_8u_C4P2R),
       rgba420Nv12},
      {"zyliRGBToYCrCb420_8u_AC4P3R", 4, Out::k420P3, Planar(zyliRGBToYCrCb420_8u_AC4P3R),
       rgba420},
      {"zyliBGRToYCbCr411_8u_AC4P3R", 4, Out::k411P3, Planar(zyliBGRToYCbCr411_8u_AC4P3R), {}},
      {"zyliBGRToYCbCr411_8u_C3P3R", 3, Out::k411P3, Planar(zyliBGRToYCbCr411_8u_C3P3R), {}},
  };
}

// target 0 leaves the dispatcher's choice; any other forces that target (the library shares
// libhwy with this program).
void Time(benchmark::State& state, const Case& c, const Run& run, int64_t target = 0) {
  Frames f(c.srcBytesPerPixel, c.out);
  hwy::SetSupportedTargetsForTest(target);
  if (run(f) < 0) state.SkipWithError("the conversion failed");
  for (auto _ : state) {
    benchmark::DoNotOptimize(run(f));
    benchmark::ClobberMemory();
  }
  hwy::SetSupportedTargetsForTest(0);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(f.SrcBytes() + f.DstBytes()));
}

template <typename F>
void Add(const std::string& name, F&& body) {
  zyl::bench::Register(name, std::forward<F>(body));
}

bool RegisterEncoders() {
  static const std::vector<Case> cases = Cases();
  const std::vector<int64_t> targets = hwy::SupportedAndGeneratedTargets();
  for (const Case& c : cases) {
    Add(std::string(c.name) + "/best", [&c](benchmark::State& s) { Time(s, c, c.run); });
    for (const int64_t target : targets) {
      Add(std::string(c.name) + "/" + hwy::TargetName(target),
          [&c, target](benchmark::State& s) { Time(s, c, c.run, target); });
    }
    const Sizes sizes(c.srcBytesPerPixel, c.out);
    const std::size_t bytes = std::max(sizes.SrcBytes(), sizes.DstBytes());
    Add(std::string(c.name) + "/memcpy", [bytes](benchmark::State& s) { zyl::bench::RunMemcpy(s, bytes); });
    for (const Peer& p : c.peers) {
      Add(std::string(c.name) + "/peer:" + p.name,
          [&c, &p](benchmark::State& s) { Time(s, c, p.run); });
    }
  }
  return true;
}

// Registered before main runs the benchmarks.
[[maybe_unused]] const bool kRegistered = RegisterEncoders();

}  // namespace
