// Benchmarks of the gamma and packing exports whose images the export list cannot describe
// (shape Custom: in-place forms, float gamma with its value range, 12-bit packed rows), on a
// 1920x1080 frame beside a memcpy of the same bytes and the nearest peer, single-threaded:
//   <export>/best, <export>/<TARGET>, <export>/memcpy   as in zylcc_bench.cc
//   <export>/peer:opencv_pow         cv::pow on the frame's values (the power of every value, no
//                                    normalisation, knee or linear segment: less work than ours)
//   <export>/peer:opencv_LUT         cv::LUT through a 256-entry table (the 8-bit in-place forms;
//                                    OpenCV writes a separate destination)
// The standard-shape forms (8-bit and 16-bit C3R, AC4R, P3R; tone mapping) get their rows from
// zylcc_bench.cc, the cv::LUT peer of the 8-bit ones from its peer table. bytes_per_second counts
// bytes read plus bytes written. Run with
//   taskset -c 2 zylcc_bench --benchmark_filter='Gamma|Pack|Unpack'
//       --benchmark_repetitions=10 --benchmark_report_aggregates_only=true
// and read the _min rows.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "bench_support.h"
#include "hwy/targets.h"
#include "zylcc.h"

#if ZYLCC_BENCH_HAVE_OPENCV
#include <opencv2/core.hpp>
#endif

namespace {

using zyl::bench::AlignedBuffer;
using zyl::bench::Buffer;

constexpr int kW = 1920, kH = 1080;

// Source and destination bytes of one case: `planes` planes of `rowBytes` a row.
struct Frame {
  Frame(int rowBytes, int planes, bool floats)
      : rowBytes(rowBytes), planeCount(planes),
        src(AlignedBuffer(static_cast<std::size_t>(rowBytes) * kH * planes)),
        dst(AlignedBuffer(static_cast<std::size_t>(rowBytes) * kH * planes)) {
    uint32_t seed = 777;
    const std::size_t n = Bytes();
    for (std::size_t i = 0; i < n; i += floats ? 4 : 1) {
      seed = seed * 1664525u + 1013904223u;
      if (floats) {
        const float v = static_cast<float>(seed >> 8) * 0x1p-24f;  // [0, 1)
        std::memcpy(src.get() + i, &v, 4);
      } else {
        src.get()[i] = static_cast<uint8_t>(seed >> 24);
      }
    }
    for (int k = 0; k < planes; ++k) {
      srcPlane[k] = src.get() + static_cast<std::size_t>(k) * rowBytes * kH;
      dstPlane[k] = dst.get() + static_cast<std::size_t>(k) * rowBytes * kH;
    }
  }
  std::size_t Bytes() const { return static_cast<std::size_t>(rowBytes) * kH * planeCount; }
  int rowBytes, planeCount;
  Buffer src, dst;
  uint8_t* srcPlane[3] = {};
  uint8_t* dstPlane[3] = {};
};

using Run = std::function<int(Frame&)>;

struct Case {
  std::string name;
  int rowBytes, planes;
  bool floats, inPlace;
  std::size_t dstRowBytes;  // bytes written a row (packing changes the size)
  Run run;
  std::vector<std::pair<std::string, Run>> peers;
};

template <typename T>
Run PixelsInPlace(Status(ZYL_CALL* fn)(T*, int, ImageSize)) {
  return [fn](Frame& f) { return fn(reinterpret_cast<T*>(f.src.get()), f.rowBytes, {kW, kH}); };
}
template <typename T>
Run PlanesInPlace(Status(ZYL_CALL* fn)(T* const*, int, ImageSize)) {
  return [fn](Frame& f) {
    T* p[3] = {reinterpret_cast<T*>(f.srcPlane[0]), reinterpret_cast<T*>(f.srcPlane[1]),
               reinterpret_cast<T*>(f.srcPlane[2])};
    return fn(p, f.rowBytes, {kW, kH});
  };
}
Run FloatPixels(Status(ZYL_CALL* fn)(const float*, int, float*, int, ImageSize, float, float)) {
  return [fn](Frame& f) {
    return fn(reinterpret_cast<const float*>(f.src.get()), f.rowBytes,
              reinterpret_cast<float*>(f.dst.get()), f.rowBytes, {kW, kH}, 0.0f, 1.0f);
  };
}
Run FloatPixelsInPlace(Status(ZYL_CALL* fn)(float*, int, ImageSize, float, float)) {
  return [fn](Frame& f) {
    return fn(reinterpret_cast<float*>(f.src.get()), f.rowBytes, {kW, kH}, 0.0f, 1.0f);
  };
}
Run FloatPlanes(Status(ZYL_CALL* fn)(const float* const*, int, float* const*, int, ImageSize,
                                     float, float)) {
  return [fn](Frame& f) {
    const float* s[3] = {reinterpret_cast<const float*>(f.srcPlane[0]),
                         reinterpret_cast<const float*>(f.srcPlane[1]),
                         reinterpret_cast<const float*>(f.srcPlane[2])};
    float* d[3] = {reinterpret_cast<float*>(f.dstPlane[0]), reinterpret_cast<float*>(f.dstPlane[1]),
                   reinterpret_cast<float*>(f.dstPlane[2])};
    return fn(s, f.rowBytes, d, f.rowBytes, {kW, kH}, 0.0f, 1.0f);
  };
}
Run FloatPlanesInPlace(Status(ZYL_CALL* fn)(float* const*, int, ImageSize, float, float)) {
  return [fn](Frame& f) {
    float* d[3] = {reinterpret_cast<float*>(f.srcPlane[0]), reinterpret_cast<float*>(f.srcPlane[1]),
                   reinterpret_cast<float*>(f.srcPlane[2])};
    return fn(d, f.rowBytes, {kW, kH}, 0.0f, 1.0f);
  };
}

#if ZYLCC_BENCH_HAVE_OPENCV
// cv::pow of every float value of the frame (all planes as one matrix).
std::pair<std::string, Run> OpenCvPow(float e) {
  return {"opencv_pow", [e](Frame& f) {
            cv::Mat src(kH * f.planeCount, f.rowBytes / 4, CV_32FC1, f.src.get(), f.rowBytes);
            cv::Mat dst(kH * f.planeCount, f.rowBytes / 4, CV_32FC1, f.dst.get(), f.rowBytes);
            cv::pow(src, e, dst);
            return dst.data == f.dst.get() ? 0 : -1;
          }};
}
// cv::LUT of every byte through one 256-entry table.
std::pair<std::string, Run> OpenCvLut() {
  static uint8_t table[256];
  for (int i = 0; i < 256; ++i) table[i] = static_cast<uint8_t>(255 - i);
  return {"opencv_LUT", [](Frame& f) {
            cv::Mat src(kH * f.planeCount, f.rowBytes, CV_8UC1, f.src.get(), f.rowBytes);
            cv::Mat dst(kH * f.planeCount, f.rowBytes, CV_8UC1, f.dst.get(), f.rowBytes);
            cv::LUT(src, cv::Mat(1, 256, CV_8UC1, table), dst);
            return dst.data == f.dst.get() ? 0 : -1;
          }};
}
#endif

std::vector<Case> Cases() {
  std::vector<std::pair<std::string, Run>> lut, powFwd, powInv;
#if ZYLCC_BENCH_HAVE_OPENCV
  lut.push_back(OpenCvLut());
  powFwd.push_back(OpenCvPow(0.45f));
  powInv.push_back(OpenCvPow(2.2222223f));
#endif
  const std::size_t c3 = 3 * kW, c4 = 4 * kW;
  std::vector<Case> cases = {
      {"zyliGammaFwd_8u_C3IR", static_cast<int>(c3), 1, false, true, c3, PixelsInPlace(zyliGammaFwd_8u_C3IR), lut},
      {"zyliGammaFwd_8u_AC4IR", static_cast<int>(c4), 1, false, true, c4, PixelsInPlace(zyliGammaFwd_8u_AC4IR), lut},
      {"zyliGammaFwd_8u_IP3R", kW, 3, false, true, kW, PlanesInPlace(zyliGammaFwd_8u_IP3R), lut},
      {"zyliGammaInv_8u_C3IR", static_cast<int>(c3), 1, false, true, c3, PixelsInPlace(zyliGammaInv_8u_C3IR), lut},
      {"zyliGammaFwd_16u_C3IR", static_cast<int>(2 * c3), 1, false, true, 2 * c3, PixelsInPlace(zyliGammaFwd_16u_C3IR), {}},
      {"zyliGammaInv_16u_IP3R", 2 * kW, 3, false, true, 2 * kW, PlanesInPlace(zyliGammaInv_16u_IP3R), {}},
      {"zyliGammaFwd_32f_C3R", static_cast<int>(4 * c3), 1, true, false, 4 * c3, FloatPixels(zyliGammaFwd_32f_C3R), powFwd},
      {"zyliGammaFwd_32f_C3IR", static_cast<int>(4 * c3), 1, true, true, 4 * c3, FloatPixelsInPlace(zyliGammaFwd_32f_C3IR), powFwd},
      {"zyliGammaFwd_32f_AC4R", static_cast<int>(4 * c4), 1, true, false, 4 * c4, FloatPixels(zyliGammaFwd_32f_AC4R), powFwd},
      {"zyliGammaFwd_32f_AC4IR", static_cast<int>(4 * c4), 1, true, true, 4 * c4, FloatPixelsInPlace(zyliGammaFwd_32f_AC4IR), powFwd},
      {"zyliGammaFwd_32f_P3R", 4 * kW, 3, true, false, 4 * kW, FloatPlanes(zyliGammaFwd_32f_P3R), powFwd},
      {"zyliGammaFwd_32f_IP3R", 4 * kW, 3, true, true, 4 * kW, FloatPlanesInPlace(zyliGammaFwd_32f_IP3R), powFwd},
      {"zyliGammaInv_32f_C3R", static_cast<int>(4 * c3), 1, true, false, 4 * c3, FloatPixels(zyliGammaInv_32f_C3R), powInv},
      {"zyliGammaInv_32f_C3IR", static_cast<int>(4 * c3), 1, true, true, 4 * c3, FloatPixelsInPlace(zyliGammaInv_32f_C3IR), powInv},
      {"zyliGammaInv_32f_AC4R", static_cast<int>(4 * c4), 1, true, false, 4 * c4, FloatPixels(zyliGammaInv_32f_AC4R), powInv},
      {"zyliGammaInv_32f_AC4IR", static_cast<int>(4 * c4), 1, true, true, 4 * c4, FloatPixelsInPlace(zyliGammaInv_32f_AC4IR), powInv},
      {"zyliGammaInv_32f_P3R", 4 * kW, 3, true, false, 4 * kW, FloatPlanes(zyliGammaInv_32f_P3R), powInv},
      {"zyliGammaInv_32f_IP3R", 4 * kW, 3, true, true, 4 * kW, FloatPlanesInPlace(zyliGammaInv_32f_IP3R), powInv},
      // 16-bit samples to packed rows of 1.5 bytes a sample, and back.
      {"zyliPack_16u12u_C1R", 2 * kW, 1, false, false, 3 * kW / 2,
       [](Frame& f) {
         return zyliPack_16u12u_C1R(reinterpret_cast<const uint16_t*>(f.src.get()), 2 * kW,
                                    f.dst.get(), 3 * kW / 2, {kW, kH});
       }, {}},
      {"zyliUnpack_12u16u_C1R", 2 * kW, 1, false, false, 2 * kW,
       [](Frame& f) {
         return zyliUnpack_12u16u_C1R(f.src.get(), 3 * kW / 2,
                                      reinterpret_cast<uint16_t*>(f.dst.get()), 2 * kW, {kW, kH});
       }, {}},
  };
  return cases;
}

void Time(benchmark::State& state, const Case& c, const Run& run, int64_t target) {
  Frame f(c.rowBytes, c.planes, c.floats);
  const std::size_t read = c.name.rfind("zyliUnpack", 0) == 0 ? std::size_t{3} * kW / 2 * kH
                                                               : f.Bytes();
  const std::size_t bytes = read + c.dstRowBytes * kH * c.planes;
  if (!(c.inPlace && c.floats)) {
    zyl::bench::TimeOnTarget(state, target, bytes, [&] { return run(f); });
    return;
  }
  // In-place float forms get their source back before every call: applied again and again,
  // the inverse curve would drive the values into subnormals and time those.
  const Buffer pristine = AlignedBuffer(f.Bytes());
  std::memcpy(pristine.get(), f.src.get(), f.Bytes());
  hwy::SetSupportedTargetsForTest(target);
  if (run(f) < 0) state.SkipWithError("the conversion failed");
  for (auto _ : state) {
    state.PauseTiming();
    std::memcpy(f.src.get(), pristine.get(), f.Bytes());
    state.ResumeTiming();
    benchmark::DoNotOptimize(run(f));
    benchmark::ClobberMemory();
  }
  hwy::SetSupportedTargetsForTest(0);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}

bool RegisterToneRows() {
  static const std::vector<Case> cases = Cases();
  for (const Case& c : cases) {
    zyl::bench::RegisterTargetRows(c.name, c.dstRowBytes * kH * c.planes,
                                   [&c](benchmark::State& s, int64_t t) { Time(s, c, c.run, t); });
    for (const auto& [name, run] : c.peers) {
      zyl::bench::Register(c.name + "/peer:" + name, [&c, &run = run](benchmark::State& s) {
        Time(s, c, run, 0);
      });
    }
  }
  return true;
}

[[maybe_unused]] const bool kRegistered = RegisterToneRows();

}  // namespace
