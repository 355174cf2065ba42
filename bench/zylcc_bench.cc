// zylcc benchmarks: every built export whose images have a standard shape, on a 1920x1080 frame,
// beside a memcpy of the same bytes and the nearest peer library, on the best vector target and on
// every compiled target; and what the first call of a process costs beside the calls after it.
// The exports and their image shapes come from the export list (tests/support/shapes.h), so an
// export gets its benchmarks when its line there is marked built with its shapes.
//
// Build and run (release build; the benchmarks are built when Google Benchmark is found):
//   cmake -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DZYLCC_BUILD_TESTS=OFF
//   cmake --build build/bench -j8
//   build/bench/bench/zylcc_bench                                    # everything
//   build/bench/bench/zylcc_bench --benchmark_filter='YCbCr_8u_C3R/'  # one export
//   build/bench/bench/zylcc_bench --benchmark_filter='/best|/memcpy|/peer' # no target sweep
//   build/bench/bench/zylcc_bench --benchmark_filter='_call'          # first and later calls
//   build/bench/bench/zylcc_bench --benchmark_format=json > bench.json
// Pin the process (taskset -c 2 ...) and keep the machine quiet for stable numbers; on a busy
// machine use many short repetitions and read the _min rows:
//   zylcc_bench --benchmark_repetitions=20 --benchmark_min_time=0.02
//               --benchmark_report_aggregates_only=true   (one command line)
//
// Names: <export>/best        the export with the dispatcher's own choice of vector target;
//        <export>/<TARGET>    the export forced onto one target (SSE4, AVX2, AVX3, ...);
//        <export>/memcpy      memcpy of max(source bytes, destination bytes) -- for the equal-size
//                             forms exactly the traffic of the conversion;
//        <export>/peer:<lib>  the nearest function of another library, single-threaded;
//        <export>/first_call  one call with no vector target chosen yet, as in a new process
//                             (the choice is undone before each timed call);
//        <export>/first_call_new_process
//                             the first call of a really new process (this program started again
//                             for one call, which it times and reports back): also pays for the
//                             symbol binding and the cold caches of a new process;
//        <export>/later_call  one call after the target is chosen (the same timing as first_call).
// Google Benchmark appends /real_time (wall-clock rows) or /manual_time (the per-call rows, in
// microseconds) to the names, and _mean, _median, _stddev, _cv, _min with repetitions.
// bytes_per_second counts bytes read plus bytes written: source + destination for a conversion
// (an AC4 destination counted whole), source + what the peer writes for a peer, twice the copied
// size for memcpy. Times are wall-clock per frame. Sources hold random bytes, or random values in
// [0, 1) for 4- and 8-byte elements (floats: no NaN or denormal slow paths); alpha is 100.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "bench_support.h"
#include "hwy/targets.h"
#include "support/shapes.h"
#include "zylcc.h"

#if ZYLCC_BENCH_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif
#if ZYLCC_BENCH_HAVE_LIBYUV
#include <libyuv/convert.h>
#include <libyuv/convert_argb.h>
#include <libyuv/convert_from_argb.h>
#endif

extern char** environ;

namespace {

using zyl::test::ExportShape;
using zyl::test::Shape;

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr double kAlpha = 100;  // fits every alpha type

// The exports whose first call is measured: one of each kind of layout.
constexpr const char* kFirstCallExports[] = {"zyliRGBToYCbCr_8u_C3R", "zyliRGBToYCbCr_8u_AC4P3R",
                                             "zyliRGBToYUV_8u_P3R"};

// The command-line flag that makes this program the new process of a first_call_new_process row.
constexpr char kFirstCallFlag[] = "--zylcc_first_call=";

using zyl::bench::AlignedBuffer;
using zyl::bench::Buffer;
using zyl::bench::Register;
using zyl::bench::RunMemcpy;
using zyl::bench::WithMin;

// A 64-byte aligned 1920x1080 image of one shape and element size, planes one after another
// sharing one step.
class Frame {
 public:
  Frame(Shape shape, int elementBytes)
      : elementBytes_(elementBytes),
        planeCount_(zyl::test::PlaneCount(shape)),
        step_(Step(shape, elementBytes)),
        storage_(AlignedBuffer(Bytes(shape, elementBytes))) {
    for (int k = 0; k < planeCount_; ++k) {
      plane_[k] = storage_.get() + static_cast<std::size_t>(k) * step_ * kHeight;
    }
  }

  static int Step(Shape shape, int elementBytes) {
    return kWidth * zyl::test::ElementsPerPixel(shape) * elementBytes;
  }
  static std::size_t Bytes(Shape shape, int elementBytes) {
    return static_cast<std::size_t>(zyl::test::PlaneCount(shape)) * Step(shape, elementBytes) *
           kHeight;
  }
  std::size_t Bytes() const { return static_cast<std::size_t>(planeCount_) * step_ * kHeight; }

  void FillRandom(uint32_t seed) {
    uint8_t* const p = storage_.get();
    for (std::size_t i = 0; i < Bytes(); i += elementBytes_) {
      seed = seed * 1664525u + 1013904223u;
      if (elementBytes_ == 4) {
        const float v = static_cast<float>(seed >> 8) * 0x1p-24f;
        std::memcpy(p + i, &v, sizeof v);
      } else if (elementBytes_ == 8) {
        const double v = static_cast<double>(seed) * 0x1p-32;
        std::memcpy(p + i, &v, sizeof v);
      } else {
        // 8- and 16-bit elements from the generator's high half, its random bits.
        const uint32_t high = seed >> 16;
        std::memcpy(p + i, &high, elementBytes_);
      }
    }
  }

  uint8_t* data() { return storage_.get(); }
  void* const* planes() { return plane_; }
  int step() const { return step_; }

 private:
  int elementBytes_;
  int planeCount_;
  int step_;
  Buffer storage_;
  void* plane_[4] = {};
};

// Source and destination of one export's conversion.
struct Io {
  explicit Io(const ExportShape& e) : src(e.src, e.srcElementBytes), dst(e.dst, e.dstElementBytes) {
    src.FillRandom(12345);
  }
  Frame src, dst;
  const ImageSize size{kWidth, kHeight};
};

Status Call(const ExportShape& e, Io& io) {
  return e.call(io.src.planes(), io.src.step(), io.dst.planes(), io.dst.step(), io.size, kAlpha);
}

// Peers. OpenCV's cvtColor writes pixel order (Y, Cr, Cb or Y, U, V) from 3- or 4-byte pixels;
// libyuv's ARGBToI444 reads B, G, R, A bytes and writes three planes -- other byte orders than
// ours, the same amount of work.
struct Peer {
  const char* name;
  std::function<Status(Io&)> run;
  std::size_t writtenBytes;  // what the peer writes
};

constexpr std::size_t kC3Bytes = std::size_t{3} * kWidth * kHeight;

#if ZYLCC_BENCH_HAVE_OPENCV
Peer OpenCvCvtColor(int code, int srcChannels, const char* name, int dstChannels = 3) {
  return {name,
          [code, srcChannels, dstChannels](Io& io) {
            cv::Mat src(kHeight, kWidth, CV_8UC(srcChannels), io.src.data(), io.src.step());
            // Wraps the destination's first plane (or its pixels) as 3-byte (or dstChannels-byte)
            // pixels: cvtColor writes into it without reallocating.
            cv::Mat dst(kHeight, kWidth, CV_8UC(dstChannels), io.dst.data(), kWidth * dstChannels);
            cv::cvtColor(src, dst, code, dstChannels);
            return static_cast<Status>(dst.data == io.dst.data() ? StatusOk : -1);
          },
          kC3Bytes / 3 * dstChannels};
}
// cvtColor on images of any depth (CV_8U, CV_16U, CV_32F) with `elementBytes`-byte elements.
Peer OpenCvCvtColorOf(int code, int depth, int elementBytes, int srcChannels, int dstChannels,
                      const char* name) {
  return {name,
          [=](Io& io) {
            cv::Mat src(kHeight, kWidth, CV_MAKETYPE(depth, srcChannels), io.src.data(),
                        io.src.step());
            cv::Mat dst(kHeight, kWidth, CV_MAKETYPE(depth, dstChannels), io.dst.data(),
                        static_cast<std::size_t>(kWidth) * dstChannels * elementBytes);
            cv::cvtColor(src, dst, code, dstChannels);
            return static_cast<Status>(dst.data == io.dst.data() ? StatusOk : -1);
          },
          kC3Bytes / 3 * dstChannels * elementBytes};
}
// The same on 16-bit or float pixels (depth CV_16U or CV_32F), three channels in and out.
Peer OpenCvCvtColorDepth(int code, int depth, const char* name) {
  const std::size_t element = depth == CV_32F ? 4 : 2;
  return {name,
          [code, depth, element](Io& io) {
            cv::Mat src(kHeight, kWidth, CV_MAKETYPE(depth, 3), io.src.data(), io.src.step());
            cv::Mat dst(kHeight, kWidth, CV_MAKETYPE(depth, 3), io.dst.data(),
                        kWidth * 3 * element);
            cv::cvtColor(src, dst, code);
            return static_cast<Status>(dst.data == io.dst.data() ? StatusOk : -1);
          },
          kC3Bytes * element};
}
#endif
#if ZYLCC_BENCH_HAVE_LIBYUV
Peer LibyuvArgbToI444() {
  return {"libyuv_ARGBToI444",
          [](Io& io) {
            void* const* p = io.dst.planes();
            const int s = io.dst.step();
            return static_cast<Status>(libyuv::ARGBToI444(
                io.src.data(), io.src.step(), static_cast<uint8_t*>(p[0]), s,
                static_cast<uint8_t*>(p[1]), s, static_cast<uint8_t*>(p[2]), s, kWidth, kHeight));
          },
          kC3Bytes};
}

// libyuv's 4:4:4 planes to pixels: I444To* (BT.601 studio range), H444To* (BT.709). Its byte
// orders: ARGB is B, G, R, A in memory, ABGR R, G, B, A, RGB24 B, G, R, RAW R, G, B.
using LibyuvI444Fn = int (*)(const uint8_t*, int, const uint8_t*, int, const uint8_t*, int,
                             uint8_t*, int, int, int);
Peer LibyuvI444(LibyuvI444Fn fn, const char* name, int dstChannels) {
  return {name,
          [fn](Io& io) {
            void* const* p = io.src.planes();
            const int s = io.src.step();
            return static_cast<Status>(fn(static_cast<const uint8_t*>(p[0]), s,
                                          static_cast<const uint8_t*>(p[1]), s,
                                          static_cast<const uint8_t*>(p[2]), s, io.dst.data(),
                                          io.dst.step(), kWidth, kHeight));
          },
          kC3Bytes / 3 * dstChannels};
}
int LibyuvH444ToRgb24(const uint8_t* y, int ys, const uint8_t* u, int us, const uint8_t* v,
                      int vs, uint8_t* dst, int ds, int width, int height) {
  return libyuv::I444ToRGB24Matrix(y, ys, u, us, v, vs, dst, ds, &libyuv::kYuvH709Constants,
                                   width, height);
}
#endif

// The peers of each export, by the export's name.
std::vector<std::pair<std::string, Peer>> Peers() {
  std::vector<std::pair<std::string, Peer>> peers;
#if ZYLCC_BENCH_HAVE_OPENCV
  // RGB to and from XYZ: OpenCV's cvtColor computes the same matrix (its own fixed point for
  // 8-bit and 16-bit data, no clamping of Z for floats).
  peers.insert(
      peers.end(),
      {{"zyliRGBToXYZ_8u_C3R", OpenCvCvtColor(cv::COLOR_RGB2XYZ, 3, "opencv_cvtColor_RGB2XYZ")},
       {"zyliXYZToRGB_8u_C3R", OpenCvCvtColor(cv::COLOR_XYZ2RGB, 3, "opencv_cvtColor_XYZ2RGB")},
       {"zyliRGBToXYZ_16u_C3R",
        OpenCvCvtColorDepth(cv::COLOR_RGB2XYZ, CV_16U, "opencv_cvtColor_RGB2XYZ_16U")},
       {"zyliXYZToRGB_16u_C3R",
        OpenCvCvtColorDepth(cv::COLOR_XYZ2RGB, CV_16U, "opencv_cvtColor_XYZ2RGB_16U")},
       {"zyliRGBToXYZ_32f_C3R",
        OpenCvCvtColorDepth(cv::COLOR_RGB2XYZ, CV_32F, "opencv_cvtColor_RGB2XYZ_32F")},
       {"zyliXYZToRGB_32f_C3R",
        OpenCvCvtColorDepth(cv::COLOR_XYZ2RGB, CV_32F, "opencv_cvtColor_XYZ2RGB_32F")}});
  // Linear RGB and BGR to and from CIE Lab and LUV: OpenCV's linear-RGB codes, with the same
  // 8-bit encodings (its own tables and fixed point for 8-bit data).
  for (const auto& [depth, bytes, type] :
       {std::tuple<int, int, const char*>{CV_8U, 1, "8u"}, {CV_32F, 4, "32f"}}) {
    const std::string t = type;
    for (const auto& [stem, code, name] : {
             std::tuple<const char*, int, const char*>{"RGBToLab", cv::COLOR_LRGB2Lab, "LRGB2Lab"},
             {"BGRToLab", cv::COLOR_LBGR2Lab, "LBGR2Lab"},
             {"LabToRGB", cv::COLOR_Lab2LRGB, "Lab2LRGB"},
             {"LabToBGR", cv::COLOR_Lab2LBGR, "Lab2LBGR"},
             {"RGBToLUV", cv::COLOR_LRGB2Luv, "LRGB2Luv"},
             {"BGRToLUV", cv::COLOR_LBGR2Luv, "LBGR2Luv"},
             {"LUVToRGB", cv::COLOR_Luv2LRGB, "Luv2LRGB"},
             {"LUVToBGR", cv::COLOR_Luv2LBGR, "Luv2LBGR"}}) {
      static std::deque<std::string> names;  // grows without moving: the peers keep c_str()
      names.push_back(std::string("opencv_cvtColor_") + name + (depth == CV_8U ? "" : "_32F"));
      peers.push_back({std::string("zyli") + stem + "_" + t + "_C3R",
                       OpenCvCvtColorOf(code, depth, bytes, 3, 3, names.back().c_str())});
    }
  }
  const Peer cvYcc3 = OpenCvCvtColor(cv::COLOR_RGB2YCrCb, 3, "opencv_cvtColor_RGB2YCrCb");
  const Peer cvYcc4 = OpenCvCvtColor(cv::COLOR_RGB2YCrCb, 4, "opencv_cvtColor_RGBA2YCrCb");
  const Peer cvYuv3 = OpenCvCvtColor(cv::COLOR_RGB2YUV, 3, "opencv_cvtColor_RGB2YUV");
  const Peer cvYuv4 = OpenCvCvtColor(cv::COLOR_RGB2YUV, 4, "opencv_cvtColor_RGBA2YUV");
  peers.insert(peers.end(), {{"zyliRGBToYCbCr_8u_C3R", cvYcc3},
                             {"zyliRGBToYCbCr_8u_AC4R", cvYcc4},
                             {"zyliRGBToYCbCr_8u_C3P3R", cvYcc3},
                             {"zyliRGBToYUV_8u_C3R", cvYuv3},
                             {"zyliRGBToYUV_8u_AC4R", cvYuv4},
                             {"zyliRGBToYUV_8u_C3P3R", cvYuv3}});
  // Back to RGB from 3-byte pixels (OpenCV's YCrCb is full range with Cr before Cb).
  peers.insert(peers.end(),
               {{"zyliYCbCrToRGB_8u_C3R",
                 OpenCvCvtColor(cv::COLOR_YCrCb2RGB, 3, "opencv_cvtColor_YCrCb2RGB")},
                {"zyliYUVToRGB_8u_C3R",
                 OpenCvCvtColor(cv::COLOR_YUV2RGB, 3, "opencv_cvtColor_YUV2RGB")},
                {"zyliYUVToRGB_8u_C3C4R",
                 OpenCvCvtColor(cv::COLOR_YUV2RGB, 3, "opencv_cvtColor_YUV2RGBA", 4)}});
  // 4:2:2 pixel order (2-byte pixels) back to 3-byte pixels: OpenCV's YUY2 is Y0 Cb Y1 Cr, its
  // UYVY Cb Y0 Cr Y1, BT.601 studio range in its own fixed point.
  peers.insert(
      peers.end(),
      {{"zyliYCbCr422ToRGB_8u_C2C3R",
        OpenCvCvtColor(cv::COLOR_YUV2RGB_YUY2, 2, "opencv_cvtColor_YUV2RGB_YUY2")},
       {"zyliYCbCr422ToBGR_8u_C2C3R",
        OpenCvCvtColor(cv::COLOR_YUV2BGR_YUY2, 2, "opencv_cvtColor_YUV2BGR_YUY2")},
       {"zyliYUV422ToRGB_8u_C2C3R",
        OpenCvCvtColor(cv::COLOR_YUV2RGB_YUY2, 2, "opencv_cvtColor_YUV2RGB_YUY2")},
       {"zyliCbYCr422ToRGB_8u_C2C3R",
        OpenCvCvtColor(cv::COLOR_YUV2RGB_UYVY, 2, "opencv_cvtColor_YUV2RGB_UYVY")},
       {"zyliYCbCr422ToBGR_8u_C2C4R",
        OpenCvCvtColor(cv::COLOR_YUV2BGRA_YUY2, 2, "opencv_cvtColor_YUV2BGRA_YUY2", 4)},
       {"zyliCbYCr422ToBGR_8u_C2C4R",
        OpenCvCvtColor(cv::COLOR_YUV2BGRA_UYVY, 2, "opencv_cvtColor_YUV2BGRA_UYVY", 4)}});
#endif
#if ZYLCC_BENCH_HAVE_LIBYUV
  const Peer yuv444 = LibyuvArgbToI444();
  peers.insert(peers.end(),
               {{"zyliRGBToYCbCr_8u_AC4P3R", yuv444}, {"zyliRGBToYUV_8u_AC4P4R", yuv444}});
  // BGRA pixels to 4:2:2 pixel order Y0 Cb Y1 Cr (libyuv's YUY2; its UYVY is Cb Y0 Cr Y1).
  const Peer yuy2 = {"libyuv_ARGBToYUY2",
                     [](Io& io) {
                       return static_cast<Status>(libyuv::ARGBToYUY2(
                           io.src.data(), io.src.step(), io.dst.data(), io.dst.step(), kWidth,
                           kHeight));
                     },
                     std::size_t{2} * kWidth * kHeight};
  peers.insert(peers.end(), {{"zyliBGRToYCbCr422_8u_AC4C2R", yuy2}});
  // 4:2:2 pixel order back to BGRA (libyuv's ARGB bytes): YUY2 is Y0 Cb Y1 Cr, UYVY Cb Y0 Cr Y1;
  // both BT.601 studio range, alpha 255 where ours writes the caller's alpha.
  const auto packed422 = [](int (*fn)(const uint8_t*, int, uint8_t*, int, int, int),
                            const char* name) {
    return Peer{name,
                [fn](Io& io) {
                  return static_cast<Status>(fn(io.src.data(), io.src.step(), io.dst.data(),
                                                io.dst.step(), kWidth, kHeight));
                },
                std::size_t{4} * kWidth * kHeight};
  };
  peers.insert(peers.end(),
               {{"zyliYCbCr422ToBGR_8u_C2C4R", packed422(libyuv::YUY2ToARGB, "libyuv_YUY2ToARGB")},
                {"zyliCbYCr422ToBGR_8u_C2C4R", packed422(libyuv::UYVYToARGB, "libyuv_UYVYToARGB")}});
  // 4:4:4 planes to RGB and BGR pixels; the YUV row converts with libyuv's BT.601 coefficients.
  const Peer rgb24 = LibyuvI444(libyuv::I444ToRGB24, "libyuv_I444ToRGB24", 3);
  const Peer raw = LibyuvI444(libyuv::I444ToRAW, "libyuv_I444ToRAW", 3);
  peers.insert(
      peers.end(),
      {{"zyliYCbCrToBGR_709CSC_8u_P3C3R", LibyuvI444(LibyuvH444ToRgb24, "libyuv_H444ToRGB24", 3)},
       {"zyliYCbCrToBGR_709CSC_8u_P3C4R", LibyuvI444(libyuv::H444ToARGB, "libyuv_H444ToARGB", 4)},
       {"zyliYCbCrToBGR_8u_P3C3R", rgb24},
       {"zyliYCbCrToBGR_8u_P3C4R", LibyuvI444(libyuv::I444ToARGB, "libyuv_I444ToARGB", 4)},
       {"zyliYCbCrToRGB_8u_P3C3R", raw},
       {"zyliYCbCrToRGB_8u_P3C4R", LibyuvI444(libyuv::I444ToABGR, "libyuv_I444ToABGR", 4)},
       {"zyliYUVToRGB_8u_P3C3R", raw}});
#endif
#if ZYLCC_BENCH_HAVE_LIBYUV
  // BGRA pixels to CbYCr 4:2:2 (libyuv's UYVY, Cb Y0 Cr Y1, BT.601 studio range; ours "709HDTV"
  // also limits every byte to 1..254).
  const Peer uyvy = {"libyuv_ARGBToUYVY",
                     [](Io& io) {
                       return static_cast<Status>(libyuv::ARGBToUYVY(
                           io.src.data(), io.src.step(), io.dst.data(), io.dst.step(), kWidth,
                           kHeight));
                     },
                     std::size_t{2} * kWidth * kHeight};
  peers.insert(peers.end(), {{"zyliBGRToCbYCr422_8u_AC4C2R", uyvy},
                             {"zyliBGRToCbYCr422_709HDTV_8u_AC4C2R", uyvy}});
#endif
#if ZYLCC_BENCH_HAVE_OPENCV
  // 8-bit gamma: cv::LUT through a 256-entry table over every byte of the image (for AC4 it
  // also maps channel 3, which ours leaves alone; planes as one matrix).
  const auto lut = [](int channels, int planes) {
    return Peer{"opencv_LUT",
                [channels, planes](Io& io) {
                  static uint8_t table[256];
                  for (int i = 0; i < 256; ++i) table[i] = static_cast<uint8_t>(255 - i);
                  cv::Mat src(kHeight * planes, kWidth * channels, CV_8UC1, io.src.data(),
                              io.src.step());
                  cv::Mat dst(kHeight * planes, kWidth * channels, CV_8UC1, io.dst.data(),
                              io.dst.step());
                  cv::LUT(src, cv::Mat(1, 256, CV_8UC1, table), dst);
                  return static_cast<Status>(dst.data == io.dst.data() ? StatusOk : -1);
                },
                std::size_t{1} * kWidth * kHeight * channels * planes};
  };
  for (const char* dir : {"Fwd", "Inv"}) {
    const std::string g = std::string("zyliGamma") + dir + "_8u_";
    peers.insert(peers.end(), {{g + "C3R", lut(3, 1)}, {g + "AC4R", lut(4, 1)}, {g + "P3R", lut(1, 3)}});
  }
#endif
  // Gray in both directions (OpenCV's RGBA2GRAY reads 4 channels as ours; GRAY2RGBA writes
  // alpha 255 where ours writes the caller's alpha). libyuv's J400 is full-range BT.601 gray:
  // RAW is R, G, B bytes, ARGB B, G, R, A.
#if ZYLCC_BENCH_HAVE_OPENCV
  for (const auto& [depth, bytes, type] :
       {std::tuple<int, int, const char*>{CV_8U, 1, "8u"}, {CV_16U, 2, "16u"}, {CV_32F, 4, "32f"}}) {
    const std::string t = type;
    peers.push_back({"zyliRGBToGray_" + t + "_C3C1R",
                     OpenCvCvtColorOf(cv::COLOR_RGB2GRAY, depth, bytes, 3, 1,
                                      "opencv_cvtColor_RGB2GRAY")});
    peers.push_back({"zyliRGBToGray_" + t + "_AC4C1R",
                     OpenCvCvtColorOf(cv::COLOR_RGBA2GRAY, depth, bytes, 4, 1,
                                      "opencv_cvtColor_RGBA2GRAY")});
    peers.push_back({"zyliGrayToRGB_" + t + "_C1C3R",
                     OpenCvCvtColorOf(cv::COLOR_GRAY2RGB, depth, bytes, 1, 3,
                                      "opencv_cvtColor_GRAY2RGB")});
    peers.push_back({"zyliGrayToRGB_" + t + "_C1C4R",
                     OpenCvCvtColorOf(cv::COLOR_GRAY2RGBA, depth, bytes, 1, 4,
                                      "opencv_cvtColor_GRAY2RGBA")});
  }
#endif
#if ZYLCC_BENCH_HAVE_LIBYUV
  const auto j400 = [](auto fn, const char* name) {
    return Peer{name,
                [fn](Io& io) {
                  return static_cast<Status>(fn(io.src.data(), io.src.step(), io.dst.data(),
                                                io.dst.step(), kWidth, kHeight));
                },
                kC3Bytes / 3};
  };
  peers.push_back({"zyliRGBToGray_8u_C3C1R", j400(libyuv::RAWToJ400, "libyuv_RAWToJ400")});
  peers.push_back({"zyliRGBToGray_8u_AC4C1R", j400(libyuv::ARGBToJ400, "libyuv_ARGBToJ400")});
#endif
#if ZYLCC_BENCH_HAVE_OPENCV
  // HLS and HSV: OpenCV's 8-bit hue runs 0..180 (ours 0..255) and its float hue in degrees (ours
  // 0..1); it rounds where some of our paths truncate. From 4-channel pixels it writes 3-channel
  // ones (ours keep the destination's alpha); its inverse reads 3-channel pixels only (for our
  // AC4 sources it reads the first 3/4 of each row) and writes alpha 255. For our planar
  // destinations it writes pixel order.
  peers.insert(
      peers.end(),
      {{"zyliBGRToHLS_8u_C3P3R", OpenCvCvtColor(cv::COLOR_BGR2HLS, 3, "opencv_cvtColor_BGR2HLS")},
       {"zyliBGRToHLS_8u_AC4R", OpenCvCvtColor(cv::COLOR_BGR2HLS, 4, "opencv_cvtColor_BGRA2HLS")},
       {"zyliBGRToHLS_8u_AC4P4R",
        OpenCvCvtColor(cv::COLOR_BGR2HLS, 4, "opencv_cvtColor_BGRA2HLS")},
       {"zyliHLSToBGR_8u_C3P3R", OpenCvCvtColor(cv::COLOR_HLS2BGR, 3, "opencv_cvtColor_HLS2BGR")},
       {"zyliRGBToHLS_8u_C3R", OpenCvCvtColor(cv::COLOR_RGB2HLS, 3, "opencv_cvtColor_RGB2HLS")},
       {"zyliRGBToHLS_8u_AC4R", OpenCvCvtColor(cv::COLOR_RGB2HLS, 4, "opencv_cvtColor_RGBA2HLS")},
       {"zyliHLSToRGB_8u_C3R", OpenCvCvtColor(cv::COLOR_HLS2RGB, 3, "opencv_cvtColor_HLS2RGB")},
       {"zyliHLSToRGB_8u_AC4R",
        OpenCvCvtColor(cv::COLOR_HLS2RGB, 3, "opencv_cvtColor_HLS2RGBA", 4)},
       {"zyliRGBToHSV_8u_C3R", OpenCvCvtColor(cv::COLOR_RGB2HSV, 3, "opencv_cvtColor_RGB2HSV")},
       {"zyliRGBToHSV_8u_AC4R", OpenCvCvtColor(cv::COLOR_RGB2HSV, 4, "opencv_cvtColor_RGBA2HSV")},
       {"zyliHSVToRGB_8u_C3R", OpenCvCvtColor(cv::COLOR_HSV2RGB, 3, "opencv_cvtColor_HSV2RGB")},
       {"zyliHSVToRGB_8u_AC4R",
        OpenCvCvtColor(cv::COLOR_HSV2RGB, 3, "opencv_cvtColor_HSV2RGBA", 4)},
       {"zyliRGBToHLS_32f_C3R",
        OpenCvCvtColorDepth(cv::COLOR_RGB2HLS, CV_32F, "opencv_cvtColor_RGB2HLS_32F")},
       {"zyliRGBToHLS_32f_AC4R", OpenCvCvtColorOf(cv::COLOR_RGB2HLS, CV_32F, 4, 4, 3,
                                                  "opencv_cvtColor_RGBA2HLS_32F")},
       {"zyliHLSToRGB_32f_C3R",
        OpenCvCvtColorDepth(cv::COLOR_HLS2RGB, CV_32F, "opencv_cvtColor_HLS2RGB_32F")},
       {"zyliHLSToRGB_32f_AC4R", OpenCvCvtColorOf(cv::COLOR_HLS2RGB, CV_32F, 4, 3, 4,
                                                  "opencv_cvtColor_HLS2RGBA_32F")}});
#endif
  return peers;
}

// Times one call per iteration; `written` is what the function writes (a peer may write less than
// the destination holds). target 0 leaves the dispatcher's choice; any other value forces that
// vector target for the library's dispatch (the library shares libhwy with this program).
void RunConversion(benchmark::State& state, const ExportShape& e,
                   const std::function<Status(Io&)>& run, std::size_t written, int64_t target) {
  Io io(e);
  hwy::SetSupportedTargetsForTest(target);
  if (run(io) != StatusOk) state.SkipWithError("the conversion did not return StatusOk");
  for (auto _ : state) {
    benchmark::DoNotOptimize(run(io));
    benchmark::ClobberMemory();
  }
  hwy::SetSupportedTargetsForTest(0);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(io.src.Bytes() + written));
}

// Seconds taken by one call of the export.
double TimeOneCall(const ExportShape& e, Io& io, Status* status) {
  const auto start = std::chrono::steady_clock::now();
  *status = Call(e, io);
  const auto stop = std::chrono::steady_clock::now();
  benchmark::ClobberMemory();
  return std::chrono::duration<double>(stop - start).count();
}

// first_call (undoFirstChoice) and later_call: one timed call per iteration. A process that has
// not called any export yet has no vector target chosen; DeInit puts the dispatch back in that
// state, so the next call makes the choice again, as the first call of a process does.
void RunCall(benchmark::State& state, const ExportShape& e, bool undoFirstChoice) {
  Io io(e);
  Status status = Call(e, io);
  for (auto _ : state) {
    if (undoFirstChoice) hwy::GetChosenTarget().DeInit();
    state.SetIterationTime(TimeOneCall(e, io, &status));
  }
  if (status != StatusOk) state.SkipWithError("the conversion did not return StatusOk");
}

// This program as a new process: the first call of `name`, timed; prints the seconds, or -1
// when the export is unknown, a target was chosen before the call or the call failed.
int FirstCallInNewProcess(const char* name) {
  const ExportShape* e = zyl::test::FindExportShape(name);
  double seconds = -1;
  if (e != nullptr && e->call != nullptr) {
    Io io(*e);
    if (!hwy::GetChosenTarget().IsInitialized()) {
      Status status = StatusOk;
      const double t = TimeOneCall(*e, io, &status);
      if (status == StatusOk) seconds = t;
    }
  }
  std::printf("%.9f\n", seconds);
  return 0;
}

// Starts this program again for one first call of `name`; the seconds it reports, or -1.
double FirstCallOfNewProcess(const char* name) {
  int out[2];
  if (pipe(out) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  const std::string flag = std::string(kFirstCallFlag) + name;
  char self[] = "/proc/self/exe";
  char* argv[] = {self, const_cast<char*>(flag.c_str()), nullptr};
  pid_t child;
  const int spawned = posix_spawn(&child, self, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  char text[64] = {};
  std::size_t got = 0;
  while (got + 1 < sizeof text) {
    const ssize_t n = read(out[0], text + got, sizeof text - 1 - got);
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  close(out[0]);
  int wstatus = 0;
  if (spawned != 0 || waitpid(child, &wstatus, 0) != child || !WIFEXITED(wstatus) ||
      WEXITSTATUS(wstatus) != 0) {
    return -1;
  }
  return std::atof(text);
}

void RunFirstCallOfNewProcess(benchmark::State& state, const ExportShape& e) {
  for (auto _ : state) {
    const double seconds = FirstCallOfNewProcess(e.name);
    if (seconds < 0) {
      state.SkipWithError("the new process did not report a first call");
      break;
    }
    state.SetIterationTime(seconds);
  }
}

// A row timed by the time each iteration reports: one call.
template <typename F>
benchmark::internal::Benchmark* RegisterPerCall(const std::string& name, F&& run) {
  return WithMin(benchmark::RegisterBenchmark(name.c_str(), std::forward<F>(run))
                     ->UseManualTime()
                     ->Unit(benchmark::kMicrosecond));
}

void RegisterFirstCalls(const ExportShape& e) {
  const std::string name = e.name;
  RegisterPerCall(name + "/first_call", [&e](benchmark::State& s) { RunCall(s, e, true); });
  // Each iteration starts a process and fills a frame: a few dozen are enough.
  RegisterPerCall(name + "/first_call_new_process", [&e](benchmark::State& s) {
    RunFirstCallOfNewProcess(s, e);
  })->Iterations(30);
  RegisterPerCall(name + "/later_call", [&e](benchmark::State& s) { RunCall(s, e, false); });
}

void RegisterAll() {
  static const std::vector<std::pair<std::string, Peer>> peers = Peers();
  // Chosen once, before any benchmark forces a target.
  const std::vector<int64_t> targets = hwy::SupportedAndGeneratedTargets();
  for (const ExportShape& e : zyl::test::kExportShapes) {
    if (e.call == nullptr) continue;  // no standard image shapes: no generic call
    const std::string name = e.name;
    const std::size_t srcBytes = Frame::Bytes(e.src, e.srcElementBytes);
    const std::size_t dstBytes = Frame::Bytes(e.dst, e.dstElementBytes);
    const auto convert = [&e](Io& io) { return Call(e, io); };
    Register(name + "/best", [&e, convert, dstBytes](benchmark::State& s) {
      RunConversion(s, e, convert, dstBytes, 0);
    });
    for (const int64_t target : targets) {
      Register(name + "/" + hwy::TargetName(target),
               [&e, convert, dstBytes, target](benchmark::State& s) {
                 RunConversion(s, e, convert, dstBytes, target);
               });
    }
    const std::size_t copyBytes = std::max(srcBytes, dstBytes);
    Register(name + "/memcpy", [copyBytes](benchmark::State& s) { RunMemcpy(s, copyBytes); });
    for (const auto& [exportName, peer] : peers) {
      if (exportName != name) continue;
      Register(name + "/peer:" + peer.name, [&e, &peer = peer](benchmark::State& s) {
        RunConversion(s, e, peer.run, peer.writtenBytes, 0);
      });
    }
    for (const char* firstCall : kFirstCallExports) {
      if (name == firstCall) RegisterFirstCalls(e);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Before anything else: the new process of a first_call_new_process row makes no other call.
  if (argc == 2 && std::strncmp(argv[1], kFirstCallFlag, sizeof kFirstCallFlag - 1) == 0) {
    return FirstCallInNewProcess(argv[1] + sizeof kFirstCallFlag - 1);
  }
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
