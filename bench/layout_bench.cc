// Benchmarks of the byte-moving layout conversions (4:2:2 byte orders and planes, decimation to
// 4:2:0 and 4:1:1, the 4:2:0 layouts) and of the filtered 4:2:0 conversions in slices, whose
// images are subsampled planes (shape Custom): each export on a 1920x1080 frame beside a memcpy of
// the bytes it reads and writes and beside libyuv where it has the same operation, single-threaded.
//   <export>/best          the export with the dispatcher's choice of vector target
//   <export>/<TARGET>      forced onto one vector target
//   <export>/slices16      (filters) the frame as a top, 16-row middle and bottom bands
//   <export>/memcpy        memcpy of the same bytes (read plus written, halved)
//   <export>/peer:<lib>    the libyuv function doing the same work
// Peers: CopyPlane (the planar 4:2:0 <-> 4:2:2 row copies, assembled from plane copies with
// doubled steps), YUY2ToI422, UYVYToI422, I422ToYUY2, I422ToUYVY, NV12ToI420, I420ToNV12,
// I420ToYUY2, I420ToUYVY. Run with
//   taskset -c 2 zylcc_bench
//   --benchmark_filter='^zyli(YCbCr4[12]|YCrCb4|CbYCr4)[^/]*(_C2P|P3C2|_P2|P3P2|_P3R|Filter_8u_P2C2R|Filter_8u_P2P3R)/(best|memcpy|peer|slices)'
//   \
//       --benchmark_repetitions=10 --benchmark_report_aggregates_only=true
// and read the _min rows.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "bench_support.h"
#include "hwy/targets.h"
#include "zylcc.h"

#if ZYLCC_BENCH_HAVE_LIBYUV
#include <libyuv/convert.h>
#include <libyuv/convert_from.h>
#include <libyuv/planar_functions.h>
#endif

namespace {

constexpr int kW = 1920, kH = 1080;

// One side of a call: planes of (row bytes, rows), in aligned buffers of random bytes.
struct Planes {
  explicit Planes(std::vector<std::pair<int, int>> dims) {
    uint32_t seed = 99;
    for (const auto& [rowBytes, rows] : dims) {
      buffers.push_back(zyl::bench::AlignedBuffer(std::size_t{1} * rowBytes * rows));
      for (int i = 0; i < rowBytes * rows; ++i) {
        seed = seed * 1664525u + 1013904223u;
        buffers.back().get()[i] = static_cast<uint8_t>(seed >> 24);
      }
      p.push_back(buffers.back().get());
      step.push_back(rowBytes);
      bytes += std::size_t{1} * rowBytes * rows;
    }
    p.resize(3, nullptr);
    step.resize(3, 0);
  }
  const uint8_t* const* In() const { return p.data(); }
  std::vector<zyl::bench::Buffer> buffers;
  std::vector<uint8_t*> p;
  std::vector<int> step;
  std::size_t bytes = 0;
};

using Dims = std::vector<std::pair<int, int>>;
const Dims kC2 = {{2 * kW, kH}};
const Dims kP422 = {{kW, kH}, {kW / 2, kH}, {kW / 2, kH}};
const Dims kP420 = {{kW, kH}, {kW / 2, kH / 2}, {kW / 2, kH / 2}};
const Dims kP411 = {{kW, kH}, {kW / 4, kH}, {kW / 4, kH}};
const Dims kT420 = {{kW, kH}, {kW, kH / 2}};
const Dims kT411 = {{kW, kH}, {kW / 2, kH}};

std::size_t Bytes(const Dims& dims) {
  std::size_t n = 0;
  for (const auto& [rowBytes, rows] : dims) n += std::size_t{1} * rowBytes * rows;
  return n;
}

using Run = std::function<int(Planes& s, Planes& d)>;
constexpr ImageSize kSize{kW, kH};

// The calls of the prototypes on a frame.
using C2P3 = Status(ZYL_CALL*)(const uint8_t*, int, uint8_t* const*, const int*, ImageSize);
using C2P2 = Status(ZYL_CALL*)(const uint8_t*, int, uint8_t*, int, uint8_t*, int, ImageSize);
using P3C2 = Status(ZYL_CALL*)(const uint8_t* const*, const int*, uint8_t*, int, ImageSize);
using P3P2 = Status(ZYL_CALL*)(const uint8_t* const*, const int*, uint8_t*, int, uint8_t*, int,
                               ImageSize);
using P3P3 = Status(ZYL_CALL*)(const uint8_t* const*, const int*, uint8_t* const*, const int*,
                               ImageSize);
using P2P3 = Status(ZYL_CALL*)(const uint8_t*, int, const uint8_t*, int, uint8_t* const*,
                               const int*, ImageSize);
using P2C2 = Status(ZYL_CALL*)(const uint8_t*, int, const uint8_t*, int, uint8_t*, int, ImageSize);
Run Ours(C2P3 f) {
  return
      [f](Planes& s, Planes& d) { return f(s.p[0], s.step[0], d.p.data(), d.step.data(), kSize); };
}
Run Ours(C2P2 f) {
  return [f](Planes& s, Planes& d) {
    return f(s.p[0], s.step[0], d.p[0], d.step[0], d.p[1], d.step[1], kSize);
  };
}
Run Ours(P3C2 f) {
  return [f](Planes& s, Planes& d) { return f(s.In(), s.step.data(), d.p[0], d.step[0], kSize); };
}
Run Ours(P3P2 f) {
  return [f](Planes& s, Planes& d) {
    return f(s.In(), s.step.data(), d.p[0], d.step[0], d.p[1], d.step[1], kSize);
  };
}
Run Ours(P3P3 f) {
  return [f](Planes& s, Planes& d) {
    return f(s.In(), s.step.data(), d.p.data(), d.step.data(), kSize);
  };
}
Run Ours(P2P3 f) {
  return [f](Planes& s, Planes& d) {
    return f(s.p[0], s.step[0], s.p[1], s.step[1], d.p.data(), d.step.data(), kSize);
  };
}
Run Ours(P2C2 f) {
  return [f](Planes& s, Planes& d) {
    return f(s.p[0], s.step[0], s.p[1], s.step[1], d.p[0], d.step[0], kSize);
  };
}

// The filters take a slice position: the whole frame, or a top band of 16 rows, 16-row middle
// bands and a bottom band of 16 rows.
using FilterC2 = Status(ZYL_CALL*)(const uint8_t*, int, const uint8_t*, int, uint8_t*, int,
                                   ImageSize, int32_t);
using FilterP3 = Status(ZYL_CALL*)(const uint8_t*, int, const uint8_t*, int, uint8_t* const*,
                                   const int*, ImageSize, int32_t);
// The band at row S: the top one, middle ones, and a bottom one that takes the rest of the frame
// (1080 rows: bands of 16 and a bottom band of 24).
struct Band {
  int height;
  int32_t position;
};
Band BandAt(int S, int band) {
  if (kH - S < 2 * band) return {kH - S, 16};
  return {band, S == 0 ? 1 : 4};
}
Run Filter(FilterC2 f, int band) {
  return [f, band](Planes& s, Planes& d) {
    if (band == 0) return f(s.p[0], s.step[0], s.p[1], s.step[1], d.p[0], d.step[0], kSize, 21);
    int status = 0;
    for (int S = 0, H = band; S < kH; S += H) {
      const Band b = BandAt(S, band);
      H = b.height;
      status |= f(s.p[0] + S * s.step[0], s.step[0], s.p[1] + S / 2 * s.step[1], s.step[1],
                  d.p[0] + S * d.step[0], d.step[0], {kW, H}, b.position);
    }
    return status;
  };
}
Run Filter(FilterP3 f, int band) {
  return [f, band](Planes& s, Planes& d) {
    if (band == 0) {
      return f(s.p[0], s.step[0], s.p[1], s.step[1], d.p.data(), d.step.data(), kSize, 21);
    }
    int status = 0;
    for (int S = 0, H = band; S < kH; S += H) {
      const Band b = BandAt(S, band);
      H = b.height;
      uint8_t* const planes[3] = {d.p[0] + S * d.step[0], d.p[1] + S / 2 * d.step[1],
                                  d.p[2] + S / 2 * d.step[2]};
      status |= f(s.p[0] + S * s.step[0], s.step[0], s.p[1] + S / 2 * s.step[1], s.step[1], planes,
                  d.step.data(), {kW, H}, b.position);
    }
    return status;
  };
}

struct Case {
  const char* name;
  Dims src, dst;
  Run ours;
  Run slices;  // the filters: 16-row bands
  const char* peerName;
  Run peer;
};

#if ZYLCC_BENCH_HAVE_LIBYUV
namespace yuv = libyuv;
// YCrCb420 planes are Y, Cr, Cb: libyuv's U is our plane 2.
Run Peer(int (*f)(const uint8_t*, int, uint8_t*, int, uint8_t*, int, uint8_t*, int, int, int)) {
  return [f](Planes& s, Planes& d) {
    return f(s.p[0], s.step[0], d.p[0], d.step[0], d.p[1], d.step[1], d.p[2], d.step[2], kW, kH);
  };
}
#endif

std::vector<Case> Cases() {
  std::vector<Case> cases = {
      {"zyliYCbCr422ToCbYCr422_8u_P3C2R", kP422, kC2, Ours(zyliYCbCr422ToCbYCr422_8u_P3C2R)},
      {"zyliYCbCr422ToYCrCb422_8u_P3C2R", kP422, kC2, Ours(zyliYCbCr422ToYCrCb422_8u_P3C2R)},
      {"zyliYCbCr422_8u_P3C2R", kP422, kC2, Ours(zyliYCbCr422_8u_P3C2R)},
      {"zyliYCbCr422_8u_C2P3R", kC2, kP422, Ours(zyliYCbCr422_8u_C2P3R)},
      {"zyliYCrCb422ToYCbCr422_8u_C2P3R", kC2, kP422, Ours(zyliYCrCb422ToYCbCr422_8u_C2P3R)},
      {"zyliCbYCr422ToYCbCr422_8u_C2P3R", kC2, kP422, Ours(zyliCbYCr422ToYCbCr422_8u_C2P3R)},
      {"zyliYCbCr422ToYCbCr420_8u_C2P2R", kC2, kT420, Ours(zyliYCbCr422ToYCbCr420_8u_C2P2R)},
      {"zyliYCbCr422ToYCbCr420_8u_C2P3R", kC2, kP420, Ours(zyliYCbCr422ToYCbCr420_8u_C2P3R)},
      {"zyliYCrCb422ToYCbCr420_8u_C2P3R", kC2, kP420, Ours(zyliYCrCb422ToYCbCr420_8u_C2P3R)},
      {"zyliYCbCr422ToYCbCr420_8u_P3P2R", kP422, kT420, Ours(zyliYCbCr422ToYCbCr420_8u_P3P2R)},
      {"zyliYCbCr422ToYCbCr420_8u_P3R", kP422, kP420, Ours(zyliYCbCr422ToYCbCr420_8u_P3R)},
      {"zyliYCbCr422ToYCrCb420_8u_C2P2R", kC2, kT420, Ours(zyliYCbCr422ToYCrCb420_8u_C2P2R)},
      {"zyliYCbCr422ToYCrCb420_8u_C2P3R", kC2, kP420, Ours(zyliYCbCr422ToYCrCb420_8u_C2P3R)},
      {"zyliCbYCr422ToYCbCr420_8u_C2P2R", kC2, kT420, Ours(zyliCbYCr422ToYCbCr420_8u_C2P2R)},
      {"zyliCbYCr422ToYCbCr420_8u_C2P3R", kC2, kP420, Ours(zyliCbYCr422ToYCbCr420_8u_C2P3R)},
      {"zyliCbYCr422ToYCrCb420_8u_C2P3R", kC2, kP420, Ours(zyliCbYCr422ToYCrCb420_8u_C2P3R)},
      {"zyliYCbCr422ToYCbCr411_8u_C2P2R", kC2, kT411, Ours(zyliYCbCr422ToYCbCr411_8u_C2P2R)},
      {"zyliYCbCr422ToYCbCr411_8u_C2P3R", kC2, kP411, Ours(zyliYCbCr422ToYCbCr411_8u_C2P3R)},
      {"zyliYCrCb422ToYCbCr411_8u_C2P3R", kC2, kP411, Ours(zyliYCrCb422ToYCbCr411_8u_C2P3R)},
      {"zyliYCbCr422ToYCbCr411_8u_P3P2R", kP422, kT411, Ours(zyliYCbCr422ToYCbCr411_8u_P3P2R)},
      {"zyliYCbCr422ToYCbCr411_8u_P3R", kP422, kP411, Ours(zyliYCbCr422ToYCbCr411_8u_P3R)},
      {"zyliCbYCr422ToYCbCr411_8u_C2P3R", kC2, kP411, Ours(zyliCbYCr422ToYCbCr411_8u_C2P3R)},
      {"zyliYCbCr420_8u_P2P3R", kT420, kP420, Ours(zyliYCbCr420_8u_P2P3R)},
      {"zyliYCbCr420ToYCrCb420_8u_P2P3R", kT420, kP420, Ours(zyliYCbCr420ToYCrCb420_8u_P2P3R)},
      {"zyliYCbCr420_8u_P3P2R", kP420, kT420, Ours(zyliYCbCr420_8u_P3P2R)},
      {"zyliYCrCb420ToYCbCr420_8u_P3P2R", kP420, kT420, Ours(zyliYCrCb420ToYCbCr420_8u_P3P2R)},
      {"zyliYCbCr420ToYCbCr422_8u_P2P3R", kT420, kP422, Ours(zyliYCbCr420ToYCbCr422_8u_P2P3R)},
      {"zyliYCbCr420ToYCbCr422_8u_P3R", kP420, kP422, Ours(zyliYCbCr420ToYCbCr422_8u_P3R)},
      {"zyliYCrCb420ToYCbCr422_8u_P3R", kP420, kP422, Ours(zyliYCrCb420ToYCbCr422_8u_P3R)},
      {"zyliYCbCr420ToYCbCr422_8u_P2C2R", kT420, kC2, Ours(zyliYCbCr420ToYCbCr422_8u_P2C2R)},
      {"zyliYCrCb420ToYCbCr422_8u_P3C2R", kP420, kC2, Ours(zyliYCrCb420ToYCbCr422_8u_P3C2R)},
      {"zyliYCbCr420ToCbYCr422_8u_P2C2R", kT420, kC2, Ours(zyliYCbCr420ToCbYCr422_8u_P2C2R)},
      {"zyliYCrCb420ToCbYCr422_8u_P3C2R", kP420, kC2, Ours(zyliYCrCb420ToCbYCr422_8u_P3C2R)},
      {"zyliYCbCr420ToYCbCr422_Filter_8u_P2C2R", kT420, kC2,
       Filter(zyliYCbCr420ToYCbCr422_Filter_8u_P2C2R, 0),
       Filter(zyliYCbCr420ToYCbCr422_Filter_8u_P2C2R, 16)},
      {"zyliYCbCr420ToYCrCb420_Filter_8u_P2P3R", kT420, kP420,
       Filter(zyliYCbCr420ToYCrCb420_Filter_8u_P2P3R, 0),
       Filter(zyliYCbCr420ToYCrCb420_Filter_8u_P2P3R, 16)},
  };
#if ZYLCC_BENCH_HAVE_LIBYUV
  const auto peer = [&cases](const char* name, const char* peerName, Run run) {
    for (Case& c : cases) {
      if (std::string(c.name) == name) {
        c.peerName = peerName;
        c.peer = run;
      }
    }
  };
  const Run yuy2ToI422 = Peer(yuv::YUY2ToI422);
  peer("zyliYCbCr422_8u_C2P3R", "libyuv_YUY2ToI422", yuy2ToI422);
  // The same work with the chroma bytes read the other way round.
  peer("zyliYCrCb422ToYCbCr422_8u_C2P3R", "libyuv_YUY2ToI422", yuy2ToI422);
  peer("zyliCbYCr422ToYCbCr422_8u_C2P3R", "libyuv_UYVYToI422", Peer(yuv::UYVYToI422));
  const auto fromPlanes = [](auto f, bool swap) {
    return Run([f, swap](Planes& s, Planes& d) {
      const int u = swap ? 2 : 1, v = swap ? 1 : 2;
      return f(s.p[0], s.step[0], s.p[u], s.step[u], s.p[v], s.step[v], d.p[0], d.step[0], kW, kH);
    });
  };
  peer("zyliYCbCr422_8u_P3C2R", "libyuv_I422ToYUY2", fromPlanes(yuv::I422ToYUY2, false));
  peer("zyliYCbCr422ToYCrCb422_8u_P3C2R", "libyuv_I422ToYUY2", fromPlanes(yuv::I422ToYUY2, true));
  peer("zyliYCbCr422ToCbYCr422_8u_P3C2R", "libyuv_I422ToUYVY", fromPlanes(yuv::I422ToUYVY, false));
  peer("zyliYCrCb420ToYCbCr422_8u_P3C2R", "libyuv_I420ToYUY2", fromPlanes(yuv::I420ToYUY2, true));
  peer("zyliYCrCb420ToCbYCr422_8u_P3C2R", "libyuv_I420ToUYVY", fromPlanes(yuv::I420ToUYVY, true));
  const Run nv12ToI420 = [](Planes& s, Planes& d) {
    return yuv::NV12ToI420(s.p[0], s.step[0], s.p[1], s.step[1], d.p[0], d.step[0], d.p[1],
                           d.step[1], d.p[2], d.step[2], kW, kH);
  };
  peer("zyliYCbCr420_8u_P2P3R", "libyuv_NV12ToI420", nv12ToI420);
  peer("zyliYCbCr420ToYCrCb420_8u_P2P3R", "libyuv_NV12ToI420", nv12ToI420);
  const auto toNv12 = [](bool swap) {
    return Run([swap](Planes& s, Planes& d) {
      const int u = swap ? 2 : 1, v = swap ? 1 : 2;
      return yuv::I420ToNV12(s.p[0], s.step[0], s.p[u], s.step[u], s.p[v], s.step[v], d.p[0],
                             d.step[0], d.p[1], d.step[1], kW, kH);
    });
  };
  peer("zyliYCbCr420_8u_P3P2R", "libyuv_I420ToNV12", toNv12(false));
  peer("zyliYCrCb420ToYCbCr420_8u_P3P2R", "libyuv_I420ToNV12", toNv12(true));
  // Planar 4:2:0 <-> 4:2:2 by row copies: libyuv's CopyPlane for the luma plane and each chroma
  // plane, the 4:2:2 side's chroma rows taken or given two at a time (a doubled step).
  const auto copyPlanes = [](bool to422) {
    return Run([to422](Planes& s, Planes& d) {
      yuv::CopyPlane(s.p[0], s.step[0], d.p[0], d.step[0], kW, kH);
      for (int p = 1; p <= 2; ++p) {
        if (to422) {
          yuv::CopyPlane(s.p[p], s.step[p], d.p[p], 2 * d.step[p], kW / 2, kH / 2);
          yuv::CopyPlane(s.p[p], s.step[p], d.p[p] + d.step[p], 2 * d.step[p], kW / 2, kH / 2);
        } else {
          yuv::CopyPlane(s.p[p], 2 * s.step[p], d.p[p], d.step[p], kW / 2, kH / 2);
        }
      }
      return 0;
    });
  };
  peer("zyliYCbCr420ToYCbCr422_8u_P3R", "libyuv_CopyPlane", copyPlanes(true));
  peer("zyliYCrCb420ToYCbCr422_8u_P3R", "libyuv_CopyPlane", copyPlanes(true));
  peer("zyliYCbCr422ToYCbCr420_8u_P3R", "libyuv_CopyPlane", copyPlanes(false));
#endif
  return cases;
}

void Time(benchmark::State& state, const Case& c, const Run& run, int64_t target) {
  Planes s(c.src), d(c.dst);
  hwy::SetSupportedTargetsForTest(target);
  if (run(s, d) < 0) state.SkipWithError("the conversion failed");
  for (auto _ : state) {
    benchmark::DoNotOptimize(run(s, d));
    benchmark::ClobberMemory();
  }
  hwy::SetSupportedTargetsForTest(0);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(s.bytes + d.bytes));
}

bool RegisterLayout() {
  static const std::vector<Case> cases = Cases();
  const std::vector<int64_t> targets = hwy::SupportedAndGeneratedTargets();
  for (const Case& c : cases) {
    const std::string name = c.name;
    zyl::bench::Register(name + "/best", [&c](benchmark::State& s) { Time(s, c, c.ours, 0); });
    for (const int64_t t : targets) {
      zyl::bench::Register(name + "/" + hwy::TargetName(t),
                           [&c, t](benchmark::State& s) { Time(s, c, c.ours, t); });
    }
    if (c.slices) {
      zyl::bench::Register(name + "/slices16",
                           [&c](benchmark::State& s) { Time(s, c, c.slices, 0); });
    }
    // memcpy of half the bytes read and written: the same traffic.
    const std::size_t bytes = (Bytes(c.src) + Bytes(c.dst)) / 2;
    zyl::bench::Register(name + "/memcpy",
                         [bytes](benchmark::State& s) { zyl::bench::RunMemcpy(s, bytes); });
    if (c.peer) {
      zyl::bench::Register(name + "/peer:" + c.peerName,
                           [&c](benchmark::State& s) { Time(s, c, c.peer, 0); });
    }
  }
  return true;
}

[[maybe_unused]] const bool kRegistered = RegisterLayout();

}  // namespace
