// What the benchmark files of zylcc_bench share: aligned frames with their pages faulted in,
// the memcpy row beside each conversion, and the registration of a row with a "_min" statistic.
#ifndef ZYLCC_BENCH_BENCH_SUPPORT_H_
#define ZYLCC_BENCH_BENCH_SUPPORT_H_

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "hwy/targets.h"

namespace zyl::bench {

struct FreeDeleter {
  void operator()(uint8_t* p) const { std::free(p); }
};
using Buffer = std::unique_ptr<uint8_t, FreeDeleter>;

// A 64-byte aligned buffer of `bytes` bytes, its pages faulted in (written) before any timing.
inline Buffer AlignedBuffer(std::size_t bytes) {
  Buffer b(static_cast<uint8_t*>(std::aligned_alloc(64, (bytes + 63) & ~std::size_t{63})));
  std::memset(b.get(), 0, bytes);
  return b;
}

// memcpy of `bytes` bytes between two aligned buffers; counts the bytes read and written.
inline void RunMemcpy(benchmark::State& state, std::size_t bytes) {
  const Buffer from = AlignedBuffer(bytes), to = AlignedBuffer(bytes);
  for (auto _ : state) {
    std::memcpy(to.get(), from.get(), bytes);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(2 * bytes));
}

// With --benchmark_repetitions, a "_min" row joins mean, median and spread: on a shared machine
// the fastest repetition is the one least disturbed by other work.
inline benchmark::internal::Benchmark* WithMin(benchmark::internal::Benchmark* b) {
  return b->ComputeStatistics(
      "min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
}

// A row timed in wall-clock time per frame, in milliseconds.
template <typename F>
benchmark::internal::Benchmark* Register(const std::string& name, F&& run) {
  return WithMin(benchmark::RegisterBenchmark(name.c_str(), std::forward<F>(run))
                     ->UseRealTime()
                     ->Unit(benchmark::kMillisecond));
}

// Times `call` (which returns a Status, negative on failure) with the vector target `target`
// forced (0: the dispatcher's choice; the library shares libhwy with the benchmark), counting
// `bytes` read and written per call.
template <typename Call>
void TimeOnTarget(benchmark::State& state, int64_t target, std::size_t bytes, Call&& call) {
  hwy::SetSupportedTargetsForTest(target);
  if (call() < 0) state.SkipWithError("the conversion failed");
  for (auto _ : state) {
    benchmark::DoNotOptimize(call());
    benchmark::ClobberMemory();
  }
  hwy::SetSupportedTargetsForTest(0);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}

// The rows of one export: <name>/best (run(state, 0)), <name>/<TARGET> for every compiled target
// (run(state, target)) and <name>/memcpy of `memcpyBytes`.
template <typename Run>
void RegisterTargetRows(const std::string& name, std::size_t memcpyBytes, Run run) {
  Register(name + "/best", [run](benchmark::State& s) { run(s, 0); });
  for (const int64_t target : hwy::SupportedAndGeneratedTargets()) {
    Register(name + "/" + hwy::TargetName(target),
             [run, target](benchmark::State& s) { run(s, target); });
  }
  Register(name + "/memcpy", [memcpyBytes](benchmark::State& s) { RunMemcpy(s, memcpyBytes); });
}

}  // namespace zyl::bench

#endif  // ZYLCC_BENCH_BENCH_SUPPORT_H_
