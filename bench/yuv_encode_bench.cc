// Benchmarks of the YUV 4:2:0 and 4:2:2 encoders with planar destinations (shape Custom in the
// export list), on a 1920x1080 frame beside a memcpy of its larger side and libyuv, single-
// threaded. Rows as in encode_bench.cc: <export>/best, /<TARGET>, /memcpy, /peer:<lib>.
// libyuv's peers use BT.601 studio-range coefficients (ours: full-range analog YUV) and round
// their own way; for the three-byte RGB sources of the 4:2:2 encoders libyuv has no direct
// function, so its ARGBToI422 reads four bytes a pixel there (more bytes read than ours).
// Run with
//   taskset -c 2 zylcc_bench --benchmark_filter='YUV42'
//       --benchmark_repetitions=10 --benchmark_report_aggregates_only=true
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

#if ZYLCC_BENCH_HAVE_LIBYUV
#include <libyuv/convert.h>
#include <libyuv/convert_from_argb.h>
#endif

namespace {

using zyl::bench::AlignedBuffer;
using zyl::bench::Buffer;

constexpr int kW = 1920, kH = 1080;

// The frame of one case: a source of pixel order (srcBytes a pixel) or three planes, and Y, U, V
// planes of chroma width cw and chroma height ch.
struct Frame {
  Frame(int srcBytes, bool planarSrc, bool is420)
      : srcBytes(srcBytes), planarSrc(planarSrc), cw(kW / 2), ch(is420 ? kH / 2 : kH),
        src(AlignedBuffer(SrcBytes())), y(AlignedBuffer(std::size_t{kW} * kH)),
        u(AlignedBuffer(std::size_t(cw) * ch)), v(AlignedBuffer(std::size_t(cw) * ch)) {
    uint32_t seed = 4242;
    for (std::size_t i = 0; i < SrcBytes(); ++i) {
      seed = seed * 1664525u + 1013904223u;
      src.get()[i] = static_cast<uint8_t>(seed >> 24);
    }
    for (int k = 0; k < 3; ++k) srcPlane[k] = src.get() + std::size_t{k} * kW * kH;
    dst[0] = y.get();
    dst[1] = u.get();
    dst[2] = v.get();
    steps[0] = kW;
    steps[1] = steps[2] = cw;
  }
  std::size_t SrcBytes() const { return std::size_t(planarSrc ? 3 : srcBytes) * kW * kH; }
  std::size_t DstBytes() const { return std::size_t{kW} * kH + 2 * std::size_t(cw) * ch; }

  int srcBytes;
  bool planarSrc;
  int cw, ch;
  Buffer src, y, u, v;
  const uint8_t* srcPlane[3];
  uint8_t* dst[3];
  int steps[3];
};

using Run = std::function<int(Frame&)>;

struct Case {
  const char* name;
  int srcBytes;
  bool planarSrc, is420;
  Run run;
  std::vector<std::pair<std::string, Run>> peers;
};

Run PixelSteps(Status(ZYL_CALL* fn)(const uint8_t*, int, uint8_t* const*, const int*, ImageSize)) {
  return [fn](Frame& f) { return fn(f.src.get(), f.srcBytes * kW, f.dst, f.steps, {kW, kH}); };
}
Run PixelWhole(Status(ZYL_CALL* fn)(const uint8_t*, uint8_t* const*, ImageSize)) {
  return [fn](Frame& f) { return fn(f.src.get(), f.dst, {kW, kH}); };
}
Run PlanesSteps(Status(ZYL_CALL* fn)(const uint8_t* const*, int, uint8_t* const*, const int*,
                                     ImageSize)) {
  return [fn](Frame& f) { return fn(f.srcPlane, kW, f.dst, f.steps, {kW, kH}); };
}
Run PlanesWhole(Status(ZYL_CALL* fn)(const uint8_t* const*, uint8_t* const*, ImageSize)) {
  return [fn](Frame& f) { return fn(f.srcPlane, f.dst, {kW, kH}); };
}

#if ZYLCC_BENCH_HAVE_LIBYUV
using ToPlanes = int (*)(const uint8_t*, int, uint8_t*, int, uint8_t*, int, uint8_t*, int, int, int);
// libyuv on the frame's source; `bytes` a pixel as the function reads them.
std::pair<std::string, Run> Libyuv(const char* name, ToPlanes fn, int bytes) {
  return {std::string("libyuv_") + name, [fn, bytes](Frame& f) {
            return fn(f.src.get(), bytes * kW, f.dst[0], kW, f.dst[1], f.cw, f.dst[2], f.cw, kW, kH);
          }};
}
#endif

std::vector<Case> Cases() {
  std::vector<std::pair<std::string, Run>> argb420, raw420, argb422;
#if ZYLCC_BENCH_HAVE_LIBYUV
  argb420.push_back(Libyuv("ARGBToI420", libyuv::ARGBToI420, 4));
  raw420.push_back(Libyuv("RAWToI420", libyuv::RAWToI420, 3));
  argb422.push_back(Libyuv("ARGBToI422", libyuv::ARGBToI422, 4));
#endif
  return {
      {"zyliBGRToYUV420_8u_AC4P3R", 4, false, true, PixelSteps(zyliBGRToYUV420_8u_AC4P3R), argb420},
      {"zyliRGBToYUV420_8u_C3P3R", 3, false, true, PixelSteps(zyliRGBToYUV420_8u_C3P3R), raw420},
      {"zyliRGBToYUV420_8u_C3P3", 3, false, true, PixelWhole(zyliRGBToYUV420_8u_C3P3), raw420},
      {"zyliRGBToYUV420_8u_P3R", 1, true, true, PlanesSteps(zyliRGBToYUV420_8u_P3R), {}},
      {"zyliRGBToYUV420_8u_P3", 1, true, true, PlanesWhole(zyliRGBToYUV420_8u_P3), {}},
      {"zyliRGBToYUV422_8u_C3P3R", 3, false, false, PixelSteps(zyliRGBToYUV422_8u_C3P3R), argb422},
      {"zyliRGBToYUV422_8u_C3P3", 3, false, false, PixelWhole(zyliRGBToYUV422_8u_C3P3), argb422},
      {"zyliRGBToYUV422_8u_P3R", 1, true, false, PlanesSteps(zyliRGBToYUV422_8u_P3R), {}},
      {"zyliRGBToYUV422_8u_P3", 1, true, false, PlanesWhole(zyliRGBToYUV422_8u_P3), {}},
  };
}

void Time(benchmark::State& state, const Case& c, const Run& run, int64_t target, int srcBytes) {
  Frame f(srcBytes, c.planarSrc, c.is420);
  zyl::bench::TimeOnTarget(state, target, f.SrcBytes() + f.DstBytes(), [&] { return run(f); });
}

bool RegisterYuvEncoders() {
  static const std::vector<Case> cases = Cases();
  for (const Case& c : cases) {
    const Frame sizes(c.srcBytes, c.planarSrc, c.is420);
    zyl::bench::RegisterTargetRows(
        c.name, std::max(sizes.SrcBytes(), sizes.DstBytes()),
        [&c](benchmark::State& s, int64_t t) { Time(s, c, c.run, t, c.srcBytes); });
    for (const auto& [name, run] : c.peers) {
      // The ARGB peers read four bytes a pixel.
      const int bytes = name.find("ARGB") != std::string::npos ? 4 : c.srcBytes;
      zyl::bench::Register(std::string(c.name) + "/peer:" + name,
                           [&c, &run = run, bytes](benchmark::State& s) { Time(s, c, run, 0, bytes); });
    }
  }
  return true;
}

[[maybe_unused]] const bool kRegistered = RegisterYuvEncoders();

}  // namespace
