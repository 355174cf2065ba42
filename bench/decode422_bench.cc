// Benchmarks of the planar 4:2:2, 4:1:1 and YUV 4:2:0 decoders and of the v210 decoders (shape
// Custom in the export list): each export on a 1920x1080 frame beside a memcpy of its
// destination bytes and the libyuv converters that read the same layout (I422To*, I420To*),
// single-threaded. Rows as in decode420_bench.cc:
//   <export>/best, <export>/<TARGET>, <export>/memcpy, <export>/peer:<lib>
// bytes_per_second counts bytes read plus bytes written. Run with
//   taskset -c 2 zylcc_bench --benchmark_filter='(YCbCr4[12][12]|YUV42[02]|v210)To.*_P3|v210'
//       --benchmark_repetitions=10 --benchmark_report_aggregates_only=true
// and read the _min rows. The pixel-order 4:2:2 decoders have standard shapes: their rows and
// peers (libyuv YUY2ToARGB, UYVYToARGB; OpenCV cvtColor from YUY2 and UYVY) come from
// zylcc_bench.cc.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "bench_support.h"
#include "hwy/targets.h"
#include "zylcc.h"

#if ZYLCC_BENCH_HAVE_LIBYUV
#include <libyuv/convert_argb.h>
#endif

namespace {

constexpr int kW = 1920, kH = 1080;
constexpr std::size_t kPixels = std::size_t{kW} * kH;

// Chroma of one sample per `sampleW` x `sampleH` pixels; v210 sources are words.
struct Layout {
  int sampleW, sampleH;  // 0, 0: a v210 frame
  int dstBytesPerPixel;
  bool dstPlanes;
};

// One frame: luma, then the two chroma planes (or v210 words), random bytes, and the destination.
struct Frame {
  explicit Frame(const Layout& l)
      : layout(l),
        chromaW(l.sampleW ? kW / l.sampleW : 0),
        chromaH(l.sampleH ? kH / l.sampleH : 0),
        source(zyl::bench::AlignedBuffer(SrcBytes())),
        dest(zyl::bench::AlignedBuffer(DstBytes())) {
    uint32_t seed = 2024;
    for (std::size_t i = 0; i < SrcBytes(); ++i) {
      seed = seed * 1664525u + 1013904223u;
      source.get()[i] = static_cast<uint8_t>(seed >> 24);
    }
    y = source.get();
    c0 = y + kPixels;
    c1 = c0 + static_cast<std::size_t>(chromaW) * chromaH;
  }
  std::size_t V210RowWords() const { return (kW + 5) / 6 * 4; }
  std::size_t SrcBytes() const {
    if (layout.sampleW == 0) return 4 * V210RowWords() * kH;
    return kPixels + 2 * static_cast<std::size_t>(kW / layout.sampleW) * (kH / layout.sampleH);
  }
  std::size_t DstBytes() const { return kPixels * layout.dstBytesPerPixel; }
  int DstStep() const { return layout.dstPlanes ? kW : kW * layout.dstBytesPerPixel; }

  Layout layout;
  int chromaW, chromaH;
  zyl::bench::Buffer source, dest;
  uint8_t* y;
  uint8_t* c0;
  uint8_t* c1;
};

using Run = std::function<int(Frame&)>;

struct Peer {
  std::string name;
  Run run;
};

struct Case {
  const char* name;
  Layout layout;
  Run run;
  std::vector<Peer> peers;
};

using PlanarFn = Status(ZYL_CALL*)(const uint8_t* const*, const int*, uint8_t*, int, ImageSize);
using PlanarAlphaFn = Status(ZYL_CALL*)(const uint8_t* const*, const int*, uint8_t*, int, ImageSize,
                                        uint8_t);
using PlanesFn = Status(ZYL_CALL*)(const uint8_t* const*, const int*, uint8_t* const*, int,
                                   ImageSize);
using PackedFn = Status(ZYL_CALL*)(const uint8_t* const*, uint8_t*, ImageSize);
using PackedPlanesFn = Status(ZYL_CALL*)(const uint8_t* const*, uint8_t* const*, ImageSize);
using V210Fn = Status(ZYL_CALL*)(const uint32_t*, int, uint16_t*, int, ImageSize);

Run Ours(PlanarFn fn) {
  return [fn](Frame& f) {
    const uint8_t* planes[3] = {f.y, f.c0, f.c1};
    const int steps[3] = {kW, f.chromaW, f.chromaW};
    return fn(planes, steps, f.dest.get(), f.DstStep(), {kW, kH});
  };
}
Run Ours(PlanarAlphaFn fn) {
  return [fn](Frame& f) {
    const uint8_t* planes[3] = {f.y, f.c0, f.c1};
    const int steps[3] = {kW, f.chromaW, f.chromaW};
    return fn(planes, steps, f.dest.get(), f.DstStep(), {kW, kH}, 255);
  };
}
Run Ours(PlanesFn fn) {
  return [fn](Frame& f) {
    const uint8_t* planes[3] = {f.y, f.c0, f.c1};
    const int steps[3] = {kW, f.chromaW, f.chromaW};
    uint8_t* out[3] = {f.dest.get(), f.dest.get() + kPixels, f.dest.get() + 2 * kPixels};
    return fn(planes, steps, out, kW, {kW, kH});
  };
}
Run Ours(PackedFn fn) {
  return [fn](Frame& f) {
    const uint8_t* planes[3] = {f.y, f.c0, f.c1};
    return fn(planes, f.dest.get(), {kW, kH});
  };
}
Run Ours(PackedPlanesFn fn) {
  return [fn](Frame& f) {
    const uint8_t* planes[3] = {f.y, f.c0, f.c1};
    uint8_t* out[3] = {f.dest.get(), f.dest.get() + kPixels, f.dest.get() + 2 * kPixels};
    return fn(planes, out, {kW, kH});
  };
}
Run Ours(V210Fn fn) {
  return [fn](Frame& f) {
    return fn(reinterpret_cast<const uint32_t*>(f.y), static_cast<int>(f.V210RowWords()),
              reinterpret_cast<uint16_t*>(f.dest.get()), kW, {kW, kH});
  };
}

#if ZYLCC_BENCH_HAVE_LIBYUV
// libyuv's byte orders: ARGB is B, G, R, A in memory, ABGR R, G, B, A, RGB24 B, G, R, RAW R, G, B.
using YuvPlanes = int (*)(const uint8_t*, int, const uint8_t*, int, const uint8_t*, int, uint8_t*,
                          int, int, int);
Peer Libyuv(const char* name, YuvPlanes fn) {
  return {std::string("libyuv_") + name, [fn](Frame& f) {
            return fn(f.y, kW, f.c0, f.chromaW, f.c1, f.chromaW, f.dest.get(),
                      f.layout.dstPlanes ? 3 * kW : f.DstStep(), kW, kH);
          }};
}
#endif

std::vector<Case> Cases() {
  const Layout p422c3{2, 1, 3, false}, p422c4{2, 1, 4, false}, p422p3{2, 1, 3, true};
  const Layout p411c3{4, 1, 3, false}, p411c4{4, 1, 4, false};
  const Layout p420c3{2, 2, 3, false}, p420c4{2, 2, 4, false}, p420p3{2, 2, 3, true};
  const Layout v210c{0, 0, 2, false};
  std::vector<Peer> bgr422, rgb422, rgba422, bgr420, rgb420, rgba420;
#if ZYLCC_BENCH_HAVE_LIBYUV
  bgr422.push_back(Libyuv("I422ToRGB24", libyuv::I422ToRGB24));
  rgb422.push_back(Libyuv("I422ToRAW", libyuv::I422ToRAW));
  rgba422.push_back(Libyuv("I422ToABGR", libyuv::I422ToABGR));
  bgr420.push_back(Libyuv("I420ToRGB24", libyuv::I420ToRGB24));
  rgb420.push_back(Libyuv("I420ToRAW", libyuv::I420ToRAW));
  rgba420.push_back(Libyuv("I420ToABGR", libyuv::I420ToABGR));
#endif
  // libyuv writes pixel order where our planar destinations write planes (the same bytes), and
  // alpha 255 where the AC4 decoders write 0; it converts with BT.601 studio-range constants for
  // the analog YUV exports.
  return {
      {"zyliYCbCr422ToBGR_8u_P3C3R", p422c3, Ours(zyliYCbCr422ToBGR_8u_P3C3R), bgr422},
      {"zyliYCbCr422ToRGB_8u_P3C3R", p422c3, Ours(zyliYCbCr422ToRGB_8u_P3C3R), rgb422},
      {"zyliYCbCr411ToBGR_8u_P3C3R", p411c3, Ours(zyliYCbCr411ToBGR_8u_P3C3R), {}},
      {"zyliYCbCr411ToBGR_8u_P3C4R", p411c4, Ours(zyliYCbCr411ToBGR_8u_P3C4R), {}},
      {"zyliYUV422ToRGB_8u_P3R", p422p3, Ours(zyliYUV422ToRGB_8u_P3R), rgb422},
      {"zyliYUV422ToRGB_8u_P3", p422p3, Ours(zyliYUV422ToRGB_8u_P3), rgb422},
      {"zyliYUV422ToRGB_8u_P3C3R", p422c3, Ours(zyliYUV422ToRGB_8u_P3C3R), rgb422},
      {"zyliYUV422ToRGB_8u_P3C3", p422c3, Ours(zyliYUV422ToRGB_8u_P3C3), rgb422},
      {"zyliYUV422ToRGB_8u_P3AC4R", p422c4, Ours(zyliYUV422ToRGB_8u_P3AC4R), rgba422},
      {"zyliYUV420ToBGR_8u_P3C3R", p420c3, Ours(zyliYUV420ToBGR_8u_P3C3R), bgr420},
      {"zyliYUV420ToRGB_8u_P3C3R", p420c3, Ours(zyliYUV420ToRGB_8u_P3C3R), rgb420},
      {"zyliYUV420ToRGB_8u_P3C3", p420c3, Ours(zyliYUV420ToRGB_8u_P3C3), rgb420},
      {"zyliYUV420ToRGB_8u_P3R", p420p3, Ours(zyliYUV420ToRGB_8u_P3R), rgb420},
      {"zyliYUV420ToRGB_8u_P3", p420p3, Ours(zyliYUV420ToRGB_8u_P3), rgb420},
      {"zyliYUV420ToRGB_8u_P3AC4R", p420c4, Ours(zyliYUV420ToRGB_8u_P3AC4R), rgba420},
      {"zyliYUV422v210ToBGR_709HDTV_32u16u_C3",
       v210c,
       Ours(zyliYUV422v210ToBGR_709HDTV_32u16u_C3),
       {}},
      {"zyliYUV422v210ToRGB_709HDTV_32u16u_C3",
       v210c,
       Ours(zyliYUV422v210ToRGB_709HDTV_32u16u_C3),
       {}},
      {"zyliYUV422v210ToGray_709HDTV_32u16u_C3C1",
       v210c,
       Ours(zyliYUV422v210ToGray_709HDTV_32u16u_C3C1),
       {}},
  };
}

// target 0 leaves the dispatcher's choice; any other forces that target.
void Time(benchmark::State& state, const Case& c, const Run& run, int64_t target = 0) {
  Frame f(c.layout);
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

bool RegisterDecoders() {
  static const std::vector<Case> cases = Cases();
  const std::vector<int64_t> targets = hwy::SupportedAndGeneratedTargets();
  for (const Case& c : cases) {
    zyl::bench::Register(std::string(c.name) + "/best",
                         [&c](benchmark::State& s) { Time(s, c, c.run); });
    for (const int64_t target : targets) {
      zyl::bench::Register(std::string(c.name) + "/" + hwy::TargetName(target),
                           [&c, target](benchmark::State& s) { Time(s, c, c.run, target); });
    }
    const std::size_t bytes = kPixels * c.layout.dstBytesPerPixel;
    zyl::bench::Register(std::string(c.name) + "/memcpy",
                         [bytes](benchmark::State& s) { zyl::bench::RunMemcpy(s, bytes); });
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
