// Benchmarks of the YCbCr and YCrCb 4:2:0 decoders to BGR and RGB (subsampled or two-plane
// sources, shape Custom in the export list): each export on a 1920x1080 frame beside a memcpy of
// its destination bytes and the peers that read the same layout (libyuv's I420, H420, NV12 and
// NV21 converters, OpenCV's cvtColor from I420 and NV12), single-threaded. Rows:
//   <export>/best        the export with the dispatcher's choice of vector target
//   <export>/<TARGET>    the export forced onto one vector target (SSE4, AVX2, AVX3)
//   <export>/memcpy      memcpy of the destination bytes (the larger side)
//   <export>/peer:<lib>  the peer function on the same source bytes
// bytes_per_second counts bytes read plus bytes written. Run with
//   taskset -c 2 zylcc_bench --benchmark_filter='Y(CbCr|CrCb)420To'
//       --benchmark_repetitions=10 --benchmark_report_aggregates_only=true
// and read the _min rows.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "bench_support.h"
#include "zylcc.h"

#if ZYLCC_BENCH_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif
#if ZYLCC_BENCH_HAVE_LIBYUV
#include <libyuv/convert_argb.h>
#include <libyuv/convert_from.h>
#endif

namespace {

constexpr int kW = 1920, kH = 1080;
constexpr std::size_t kLumaBytes = std::size_t{kW} * kH;
constexpr std::size_t kChromaBytes = kLumaBytes / 4;

// One frame: the source as one buffer (luma, then Cb and Cr planes of w/2 x h/2, or luma and
// one plane of w x h/2 pairs: the I420 and NV12 buffers OpenCV reads), random bytes, and a
// destination of `channels` bytes a pixel.
struct Frame {
  explicit Frame(int dstChannels)
      : channels(dstChannels),
        source(zyl::bench::AlignedBuffer(kLumaBytes + 2 * kChromaBytes)),
        dest(zyl::bench::AlignedBuffer(kLumaBytes * dstChannels)) {
    uint32_t seed = 12345;
    for (std::size_t i = 0; i < kLumaBytes + 2 * kChromaBytes; ++i) {
      seed = seed * 1664525u + 1013904223u;
      source.get()[i] = static_cast<uint8_t>(seed >> 24);
    }
    y = source.get();
    c0 = y + kLumaBytes;
    c1 = c0 + kChromaBytes;
  }
  std::size_t SrcBytes() const { return kLumaBytes + 2 * kChromaBytes; }
  std::size_t DstBytes() const { return kLumaBytes * channels; }
  int DstStep() const { return kW * channels; }

  int channels;
  zyl::bench::Buffer source, dest;
  uint8_t* y;
  uint8_t* c0;  // the first chroma plane, or the pairs
  uint8_t* c1;  // the second chroma plane
};

using Run = std::function<int(Frame&)>;

struct Peer {
  std::string name;
  Run run;
};

struct Case {
  const char* name;
  int channels;
  Run run;
  std::vector<Peer> peers;
};

using PlanarFn = Status(ZYL_CALL*)(const uint8_t* const*, const int*, uint8_t*, int, ImageSize);
using PlanarAlphaFn = Status(ZYL_CALL*)(const uint8_t* const*, const int*, uint8_t*, int,
                                        ImageSize, uint8_t);
using TwoPlaneFn = Status(ZYL_CALL*)(const uint8_t*, int, const uint8_t*, int, uint8_t*, int,
                                     ImageSize);
using TwoPlaneAlphaFn = Status(ZYL_CALL*)(const uint8_t*, int, const uint8_t*, int, uint8_t*, int,
                                          ImageSize, uint8_t);

Run Ours(PlanarFn fn) {
  return [fn](Frame& f) {
    const uint8_t* planes[3] = {f.y, f.c0, f.c1};
    const int steps[3] = {kW, kW / 2, kW / 2};
    return fn(planes, steps, f.dest.get(), f.DstStep(), {kW, kH});
  };
}
Run Ours(PlanarAlphaFn fn) {
  return [fn](Frame& f) {
    const uint8_t* planes[3] = {f.y, f.c0, f.c1};
    const int steps[3] = {kW, kW / 2, kW / 2};
    return fn(planes, steps, f.dest.get(), f.DstStep(), {kW, kH}, 255);
  };
}
Run Ours(TwoPlaneFn fn) {
  return [fn](Frame& f) { return fn(f.y, kW, f.c0, kW, f.dest.get(), f.DstStep(), {kW, kH}); };
}
Run Ours(TwoPlaneAlphaFn fn) {
  return [fn](Frame& f) {
    return fn(f.y, kW, f.c0, kW, f.dest.get(), f.DstStep(), {kW, kH}, 255);
  };
}

#if ZYLCC_BENCH_HAVE_LIBYUV
// libyuv's names count bytes from the most significant end of a little-endian word: ARGB is
// B, G, R, A in memory, ABGR is R, G, B, A, RGB24 is B, G, R and RAW is R, G, B.
using YuvPlanes = int (*)(const uint8_t*, int, const uint8_t*, int, const uint8_t*, int, uint8_t*,
                          int, int, int);
using YuvPairs = int (*)(const uint8_t*, int, const uint8_t*, int, uint8_t*, int, int, int);
Peer Libyuv(const char* name, YuvPlanes fn) {
  return {std::string("libyuv_") + name, [fn](Frame& f) {
            return fn(f.y, kW, f.c0, kW / 2, f.c1, kW / 2, f.dest.get(), f.DstStep(), kW, kH);
          }};
}
Peer Libyuv(const char* name, YuvPairs fn) {
  return {std::string("libyuv_") + name,
          [fn](Frame& f) { return fn(f.y, kW, f.c0, kW, f.dest.get(), f.DstStep(), kW, kH); }};
}
#endif

#if ZYLCC_BENCH_HAVE_OPENCV
// cvtColor reads I420 and NV12 as one w x 1.5h buffer, luma first.
Peer OpenCv(const char* name, int code) {
  return {std::string("opencv_cvtColor_") + name, [code](Frame& f) {
            cv::Mat src(kH * 3 / 2, kW, CV_8UC1, f.y, kW);
            cv::Mat dst(kH, kW, CV_8UC(f.channels), f.dest.get(), f.DstStep());
            cv::cvtColor(src, dst, code);
            return dst.data == f.dest.get() ? 0 : -1;
          }};
}
#endif

std::vector<Case> Cases() {
  std::vector<Peer> bgrI420, rgbI420, bgraI420, bgr709, bgra709, bgrNv12, rgbNv12, bgraNv12,
      rgbaNv12, bgrNv21, rgbNv21, bgraNv21, rgbaNv21, rgbaI420;
#if ZYLCC_BENCH_HAVE_LIBYUV
  bgrI420.push_back(Libyuv("I420ToRGB24", libyuv::I420ToRGB24));
  rgbI420.push_back(Libyuv("I420ToRAW", libyuv::I420ToRAW));
  bgraI420.push_back(Libyuv("I420ToARGB", libyuv::I420ToARGB));
  rgbaI420.push_back(Libyuv("I420ToABGR", libyuv::I420ToABGR));
  bgr709.push_back(Libyuv("H420ToRGB24", libyuv::H420ToRGB24));
  bgra709.push_back(Libyuv("H420ToARGB", libyuv::H420ToARGB));
  bgrNv12.push_back(Libyuv("NV12ToRGB24", libyuv::NV12ToRGB24));
  rgbNv12.push_back(Libyuv("NV12ToRAW", libyuv::NV12ToRAW));
  bgraNv12.push_back(Libyuv("NV12ToARGB", libyuv::NV12ToARGB));
  rgbaNv12.push_back(Libyuv("NV12ToABGR", libyuv::NV12ToABGR));
  bgrNv21.push_back(Libyuv("NV21ToRGB24", libyuv::NV21ToRGB24));
  rgbNv21.push_back(Libyuv("NV21ToRAW", libyuv::NV21ToRAW));
  bgraNv21.push_back(Libyuv("NV21ToARGB", libyuv::NV21ToARGB));
  rgbaNv21.push_back(Libyuv("NV21ToABGR", libyuv::NV21ToABGR));
#endif
#if ZYLCC_BENCH_HAVE_OPENCV
  bgrI420.push_back(OpenCv("YUV2BGR_I420", cv::COLOR_YUV2BGR_I420));
  rgbI420.push_back(OpenCv("YUV2RGB_I420", cv::COLOR_YUV2RGB_I420));
  bgraI420.push_back(OpenCv("YUV2BGRA_I420", cv::COLOR_YUV2BGRA_I420));
  rgbaI420.push_back(OpenCv("YUV2RGBA_I420", cv::COLOR_YUV2RGBA_I420));
  bgrNv12.push_back(OpenCv("YUV2BGR_NV12", cv::COLOR_YUV2BGR_NV12));
  rgbNv12.push_back(OpenCv("YUV2RGB_NV12", cv::COLOR_YUV2RGB_NV12));
  bgraNv12.push_back(OpenCv("YUV2BGRA_NV12", cv::COLOR_YUV2BGRA_NV12));
  rgbaNv12.push_back(OpenCv("YUV2RGBA_NV12", cv::COLOR_YUV2RGBA_NV12));
  bgrNv21.push_back(OpenCv("YUV2BGR_NV21", cv::COLOR_YUV2BGR_NV21));
  rgbNv21.push_back(OpenCv("YUV2RGB_NV21", cv::COLOR_YUV2RGB_NV21));
  bgraNv21.push_back(OpenCv("YUV2BGRA_NV21", cv::COLOR_YUV2BGRA_NV21));
  rgbaNv21.push_back(OpenCv("YUV2RGBA_NV21", cv::COLOR_YUV2RGBA_NV21));
#endif
  // Cr-first planes (YCrCb P3) are I420 with the chroma planes exchanged: the I420 peers read
  // the same bytes; the filtered decoder's peers do not interpolate chroma.
  return {
      {"zyliYCbCr420ToBGR_709CSC_8u_P3C3R", 3, Ours(zyliYCbCr420ToBGR_709CSC_8u_P3C3R), bgr709},
      {"zyliYCbCr420ToBGR_709HDTV_8u_P3C4R", 4, Ours(zyliYCbCr420ToBGR_709HDTV_8u_P3C4R),
       bgra709},
      {"zyliYCbCr420ToBGR_8u_P2C3R", 3, Ours(zyliYCbCr420ToBGR_8u_P2C3R), bgrNv12},
      {"zyliYCbCr420ToBGR_8u_P2C4R", 4, Ours(zyliYCbCr420ToBGR_8u_P2C4R), bgraNv12},
      {"zyliYCbCr420ToBGR_8u_P3C3R", 3, Ours(zyliYCbCr420ToBGR_8u_P3C3R), bgrI420},
      {"zyliYCbCr420ToBGR_8u_P3C4R", 4, Ours(zyliYCbCr420ToBGR_8u_P3C4R), bgraI420},
      {"zyliYCbCr420ToRGB_8u_P2C3R", 3, Ours(zyliYCbCr420ToRGB_8u_P2C3R), rgbNv12},
      {"zyliYCbCr420ToRGB_8u_P2C4R", 4, Ours(zyliYCbCr420ToRGB_8u_P2C4R), rgbaNv12},
      {"zyliYCbCr420ToRGB_8u_P3C3R", 3, Ours(zyliYCbCr420ToRGB_8u_P3C3R), rgbI420},
      {"zyliYCrCb420ToBGR_8u_P2C3R", 3, Ours(zyliYCrCb420ToBGR_8u_P2C3R), bgrNv21},
      {"zyliYCrCb420ToBGR_8u_P2C4R", 4, Ours(zyliYCrCb420ToBGR_8u_P2C4R), bgraNv21},
      {"zyliYCrCb420ToBGR_Filter_8u_P3C4R", 4, Ours(zyliYCrCb420ToBGR_Filter_8u_P3C4R), bgraI420},
      {"zyliYCrCb420ToRGB_8u_P2C3R", 3, Ours(zyliYCrCb420ToRGB_8u_P2C3R), rgbNv21},
      {"zyliYCrCb420ToRGB_8u_P2C4R", 4, Ours(zyliYCrCb420ToRGB_8u_P2C4R), rgbaNv21},
      {"zyliYCrCb420ToRGB_8u_P3C4R", 4, Ours(zyliYCrCb420ToRGB_8u_P3C4R), rgbaI420},
  };
}

void Time(benchmark::State& state, const Case& c, const Run& run, int64_t target = 0) {
  Frame f(c.channels);
  zyl::bench::TimeOnTarget(state, target, f.SrcBytes() + f.DstBytes(), [&] { return run(f); });
}

bool RegisterDecoders() {
  static const std::vector<Case> cases = Cases();
  for (const Case& c : cases) {
    zyl::bench::RegisterTargetRows(
        c.name, kLumaBytes * c.channels,
        [&c](benchmark::State& s, int64_t target) { Time(s, c, c.run, target); });
    for (const Peer& p : c.peers) {
      zyl::bench::Register(std::string(c.name) + "/peer:" + p.name,
                           [&c, &p](benchmark::State& s) { Time(s, c, p.run); });
    }
  }
  return true;
}

// Registered before main runs the benchmarks.
[[maybe_unused]] const bool kRegistered = RegisterDecoders();

}  // namespace
