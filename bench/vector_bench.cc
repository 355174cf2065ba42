// zylcc_vector_bench: the library's internal vector primitives beside the standard library and,
// where it is found, OpenCV: the array power function (the gamma exponents, a kernel exponent,
// an integer exponent) beside a std::pow loop and cv::pow; fills and copies beside memset and
// memcpy; image sums and maxima beside std::accumulate, std::max_element and cv::sum.
//
//   build/release/bench/zylcc_vector_bench --benchmark_filter='Pow'
//   build/release/bench/zylcc_vector_bench --benchmark_repetitions=10
//       --benchmark_report_aggregates_only=true      (one command line; read the _min rows on
//                                                     a busy machine)
//
// Names: <primitive>/<size>/best (the dispatcher's target), .../<TARGET> (forced onto one
// target), .../std (the standard library loop), .../opencv (OpenCV, one thread). Throughput is
// counted as elements per second for the power function and the statistics, and as bytes written
// (fills) or bytes read plus written (copies) per second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

#include "hwy/highway.h"
#include "hwy/targets.h"
#include "simd/targets.h"
#include "vector/fill_copy.h"
#include "vector/pow.h"
#include "vector/statistics.h"

#if ZYLCC_BENCH_HAVE_OPENCV
#include <opencv2/core.hpp>
#endif

namespace {

// Adds an aggregate that keeps the fastest of a benchmark's repetitions, the figure least
// disturbed by other load. It returns the benchmark so that registration calls can be wrapped in
// it. The dereference relies on `v` holding at least one value.
benchmark::internal::Benchmark* WithMin(benchmark::internal::Benchmark* b) {
  return b->ComputeStatistics(
      "min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
}

// Registers `run` once with the dispatcher's choice ("best"), and once per compiled target.
void RegisterTargets(const std::string& name, const std::function<void(benchmark::State&)>& run) {
  WithMin(benchmark::RegisterBenchmark((name + "/best").c_str(), run));
  for (const int64_t target : hwy::SupportedAndGeneratedTargets()) {
    // The lambda holds copies of `run` and `target`, because it is called long after this loop has
    // ended.
    WithMin(benchmark::RegisterBenchmark(
        (name + "/" + hwy::TargetName(target)).c_str(), [run, target](benchmark::State& state) {
          // The forced target is process-wide state, so it has to be undone after the run. Passing
          // 0 lifts the restriction, and without it the following "best" rows would measure this
          // target instead of the dispatcher's choice.
          hwy::SetSupportedTargetsForTest(target);
          run(state);
          hwy::SetSupportedTargetsForTest(0);
        }));
  }
}
// Registers a single row with no target forced, for the comparison loops and for library calls
// measured only with the dispatcher's choice.
void RegisterOne(const std::string& name, const std::function<void(benchmark::State&)>& run) {
  WithMin(benchmark::RegisterBenchmark(name.c_str(), run));
}

// Positive values in (0, 1], as the float gamma functions pass them.
std::vector<float> GammaInputs(size_t n) {
  std::vector<float> v(n);
  // The fixed seed gives every row of a given size the same inputs, so the rows can be compared.
  // The unsigned arithmetic wraps modulo 2^32 by definition.
  uint32_t s = 12345;
  for (float& x : v) {
    s = s * 1664525u + 1013904223u;
    // The shift leaves 24 bits, 0 to 16777215, and adding 1 excludes zero. The range 1 to 16777216
    // is exact in a float, so the results run from 2^-24 to exactly 1.0.
    x = static_cast<float>((s >> 8) + 1) / 16777216.0f;
  }
  return v;
}

void RegisterPower() {
  struct Exponent {
    const char* name;
    float e;
  };
  const Exponent exponents[] = {{"0.45", 0.45f}, {"2.2222223", 2.2222223f}, {"0.5", 0.5f},
                                {"3", 3.0f}, {"1.7", 1.7f}};
  // 384 floats are 1536 bytes an array, and 65536 floats are 256 KiB, so the two sizes load the
  // caches very differently.
  for (const size_t n : {size_t{384}, size_t{1} << 16}) {
    for (const Exponent& ex : exponents) {
      const std::string base = std::string("Pow/e=") + ex.name + "/" + std::to_string(n);
      // A copy, since `ex` refers to a local array that is gone when the benchmarks run.
      const float e = ex.e;
      // Must be called after the timing loop, when the iteration count is final: 1000 iterations
      // of 384 elements count as 384000 items.
      const auto items = [n](benchmark::State& state) {
        state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * n);
      };
      RegisterTargets(base, [n, e, items](benchmark::State& state) {
        // Allocation and input generation stay outside the timed loop.
        std::vector<float> x = GammaInputs(n), y(n);
        for (auto _ : state) {
          zyl::PowConstant_32f(x.data(), e, y.data(), static_cast<int32_t>(n));
          benchmark::DoNotOptimize(y.data());
        }
        items(state);
      });
      RegisterOne(base + "/std", [n, e, items](benchmark::State& state) {
        std::vector<float> x = GammaInputs(n), y(n);
        for (auto _ : state) {
          // Both arguments are floats, so this picks the float overload of std::pow and not the
          // slower double one.
          for (size_t i = 0; i < n; ++i) y[i] = std::pow(x[i], e);
          benchmark::DoNotOptimize(y.data());
        }
        items(state);
      });
#if ZYLCC_BENCH_HAVE_OPENCV
      RegisterOne(base + "/opencv", [n, e, items](benchmark::State& state) {
        std::vector<float> x = GammaInputs(n), y(n);
        const cv::Mat in(1, static_cast<int>(n), CV_32F, x.data());
        // Both matrices wrap the vectors without copying. The destination already has the size and
        // type cv::pow needs, so it writes into `y` and no allocation is timed.
        cv::Mat out(1, static_cast<int>(n), CV_32F, y.data());
        for (auto _ : state) {
          cv::pow(in, e, out);
          benchmark::DoNotOptimize(out.data);
        }
        items(state);
      });
#endif
    }
    // The slot-0 body beside the two others on the gamma exponent.
    for (const auto& [body, fn] : {std::pair{"accurate", zyl::PowConstantBodyAccurate_32f},
                                   std::pair{"fast", zyl::PowConstantBodyFast_32f}}) {
      // A plain variable is needed because C++17 lambdas cannot capture a structured binding.
      zyl::PowBody f = fn;
      WithMin(benchmark::RegisterBenchmark(
          (std::string("Pow/e=0.45/") + std::to_string(n) + "/body:" + body).c_str(),
          [n, f](benchmark::State& state) {
            std::vector<float> x = GammaInputs(n), y(n);
            for (auto _ : state) {
              f(x.data(), 0.45f, y.data(), static_cast<int32_t>(n));
              benchmark::DoNotOptimize(y.data());
            }
            state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * n);
          }));
    }
  }
}

// A buffer aligned to 64 bytes and then moved by `offset` bytes.
struct Buffer {
  // Zeroing the vector writes to its pages before timing starts. `p` points into this storage, so
  // a copied Buffer would still point at the original's memory.
  std::vector<uint8_t> storage;
  uint8_t* p;
  Buffer(size_t bytes, size_t offset) : storage(bytes + 128) {
    // An address 16 past a 64-byte boundary moves up by 48. The outer modulo turns a shift of 64
    // into 0 for an address already aligned. Alignment takes at most 63 bytes, so the 128 spare
    // ones leave room for offsets up to 65.
    p = storage.data() + (64 - reinterpret_cast<uintptr_t>(storage.data()) % 64) % 64 + offset;
  }
};

void RegisterFillsAndCopies() {
  for (const size_t bytes : {size_t{4096}, size_t{256} << 10, size_t{64} << 20}) {
    const std::string size = std::to_string(bytes);
    // `passes` is 1 for fills, which only write, and 2 for copies, which read and write each byte.
    const auto counted = [bytes](benchmark::State& state, int passes) {
      state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytes * passes);
    };
    RegisterTargets("FillImage_8u_C1R/" + size, [bytes, counted](benchmark::State& state) {
      Buffer b(bytes, 0);
      // Rows of 4096 bytes make the sizes 1, 64 and 16384 rows high. The step equals the width, so
      // the rows are contiguous and cover the same bytes as the memset row.
      const int32_t width = 4096, height = static_cast<int32_t>(bytes / 4096);
      for (auto _ : state) {
        zyl::FillImage_8u_C1R(0x5A, b.p, width, width, height);
        benchmark::ClobberMemory();
      }
      counted(state, 1);
    });
    RegisterOne("FillImage_8u_C1R/" + size + "/memset", [bytes, counted](benchmark::State& state) {
      Buffer b(bytes, 0);
      for (auto _ : state) {
        std::memset(b.p, 0x5A, bytes);
        benchmark::ClobberMemory();
      }
      counted(state, 1);
    });
    RegisterTargets("Fill_32u/" + size, [bytes, counted](benchmark::State& state) {
      Buffer b(bytes, 0);
      for (auto _ : state) {
        zyl::Fill_32u(0x3F800000u, reinterpret_cast<uint32_t*>(b.p), static_cast<int32_t>(bytes / 4));
        benchmark::ClobberMemory();
      }
      counted(state, 1);
    });
    RegisterOne("Fill_32u/" + size + "/std", [bytes, counted](benchmark::State& state) {
      Buffer b(bytes, 0);
      uint32_t* w = reinterpret_cast<uint32_t*>(b.p);
      for (auto _ : state) {
        // The bytes of this value differ from one another, so the loop cannot be reduced to a
        // memset.
        std::fill(w, w + bytes / 4, 0x3F800000u);
        benchmark::ClobberMemory();
      }
      counted(state, 1);
    });
    // Only the destination is shifted. Offset 3 shows the cost of unaligned stores while the
    // source stays aligned.
    for (const size_t offset : {size_t{0}, size_t{3}}) {
      const std::string name = "Copy_8u/" + size + "/dst+" + std::to_string(offset);
      RegisterTargets(name, [bytes, offset, counted](benchmark::State& state) {
        Buffer src(bytes, 0), dst(bytes, offset);
        // Keeps the length within int32_t. The largest size here, 67108864, is below the limit, so
        // the whole buffer is copied.
        const size_t len = std::min<size_t>(bytes, 0x7FFFFFFF);
        for (auto _ : state) {
          zyl::Copy_8u(src.p, dst.p, static_cast<int32_t>(len));
          benchmark::ClobberMemory();
        }
        counted(state, 2);
      });
      RegisterOne(name + "/memcpy", [bytes, offset, counted](benchmark::State& state) {
        Buffer src(bytes, 0), dst(bytes, offset);
        for (auto _ : state) {
          std::memcpy(dst.p, src.p, bytes);
          benchmark::ClobberMemory();
        }
        counted(state, 2);
      });
    }
  }
}

void RegisterStatistics() {
  const int32_t width = 1920, height = 1080;
  // Widened before multiplying; the frame has 2073600 elements.
  const size_t n = static_cast<size_t>(width) * height;
  const auto items = [n](benchmark::State& state) {
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * n);
  };
  for (const auto& [name, hint] : {std::pair{"fast", zyl::SumHintFast},
                                   std::pair{"accurate", zyl::SumHintAccurate}}) {
    // Copied out of the structured binding so that `[=]` can capture it.
    const int32_t h = hint;
    RegisterOne(std::string("ImageSum_32f_C1R/") + name, [=](benchmark::State& state) {
      const std::vector<float> x = GammaInputs(n);
      double sum;
      for (auto _ : state) {
        // The step is in bytes: 1920 floats of 4 bytes make 7680, with no padding between rows.
        zyl::ImageSum_32f_C1R(x.data(), width * 4, width, height, &sum, h);
        benchmark::DoNotOptimize(sum);
      }
      items(state);
    });
  }
  RegisterOne("ImageSum_32f_C1R/std", [=](benchmark::State& state) {
    const std::vector<float> x = GammaInputs(n);
    // The initial value 0.0 makes the accumulation run in double; 0.0f would sum in float and lose
    // precision over two million values.
    for (auto _ : state) benchmark::DoNotOptimize(std::accumulate(x.begin(), x.end(), 0.0));
    items(state);
  });
  RegisterOne("ImageMax_32f_C1R", [=](benchmark::State& state) {
    const std::vector<float> x = GammaInputs(n);
    float m;
    for (auto _ : state) {
      zyl::ImageMax_32f_C1R(x.data(), width * 4, width, height, &m);
      benchmark::DoNotOptimize(m);
    }
    items(state);
  });
  RegisterOne("ImageMax_32f_C1R/std", [=](benchmark::State& state) {
    const std::vector<float> x = GammaInputs(n);
    for (auto _ : state) benchmark::DoNotOptimize(*std::max_element(x.begin(), x.end()));
    items(state);
  });
#if ZYLCC_BENCH_HAVE_OPENCV
  RegisterOne("ImageSum_32f_C1R/opencv", [=](benchmark::State& state) {
    std::vector<float> x = GammaInputs(n);
    const cv::Mat m(height, width, CV_32F, x.data());
    for (auto _ : state) benchmark::DoNotOptimize(cv::sum(m));
    items(state);
  });
  RegisterOne("ImageMax_32f_C1R/opencv", [=](benchmark::State& state) {
    std::vector<float> x = GammaInputs(n);
    const cv::Mat m(height, width, CV_32F, x.data());
    for (auto _ : state) {
      double lo, hi;
      // Finds the minimum as well as the maximum, so this row does more work than the other
      // maximum rows.
      cv::minMaxLoc(m, &lo, &hi);
      benchmark::DoNotOptimize(hi);
    }
    items(state);
  });
#endif
}

}  // namespace

int main(int argc, char** argv) {
#if ZYLCC_BENCH_HAVE_OPENCV
  // Keeps OpenCV from spreading work over several cores, which would distort the comparison.
  cv::setNumThreads(1);
#endif
  // Registration must come before RunSpecifiedBenchmarks, which runs only what is registered by
  // then.
  RegisterPower();
  RegisterFillsAndCopies();
  RegisterStatistics();
  benchmark::Initialize(&argc, argv);
  // Initialize removes the flags it knows from argv, so anything left over is a mistyped option
  // and ends the program with status 1.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
