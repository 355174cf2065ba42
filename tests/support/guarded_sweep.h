// The guarded sweep: every built export of the program's subsystems runs on images placed flush
// against protected pages, for many widths (all small ones, and the ones that reach the widest
// vector path and its halves), heights 1 to 3, rows touching or with gaps, on every compiled
// target. A read or write outside the region is a crash; a changed byte outside the region rows
// (or anywhere in a destination, when the call fails) is a failure.
//
// Exports of standard shapes are swept through their generic call, with no code in their family's
// tests. An export of shape Custom is swept by a function its family's test file registers:
//
//   ZYL_REGISTER_SWEEP(zyliFoo_8u_C2P3R, [](const SweepGeometry& g) {
//     Image src({{2 * g.width, g.height}}, g.For(1));
//     Image dst({{g.width, g.height}, {g.width, g.height}, {g.width, g.height}}, g.For(1));
//     ExpectSwept({&src}, {&dst}, g, [&] {
//       return zyliFoo_8u_C2P3R(src.First<uint8_t>(), src.step(), dst.Planes<uint8_t>(),
//                               dst.step(), g.size());
//     });
//   });
//
// A registered function replaces the generic sweep for its export (of any shape). The test
// GuardedSweep.EveryBuiltExportIsSwept fails for a built export of the program that neither has
// standard shapes nor a registered sweep.
#ifndef ZYLCC_TESTS_SUPPORT_GUARDED_SWEEP_H_
#define ZYLCC_TESTS_SUPPORT_GUARDED_SWEEP_H_

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <type_traits>

#include "support/images.h"
#include "zylcc.h"

namespace zyl::test {

// One case of the sweep.
struct SweepGeometry {
  int width, height;
  int gap;  // elements after each row: the byte gap is gap times the element size
  Flush flush;
  uint32_t seed;

  ImageSize size() const { return {width, height}; }
  // The geometry of an image of `elementBytes`-byte elements.
  Geometry For(int elementBytes) const { return {gap * elementBytes, 0, false, flush}; }
  std::string Describe() const;
};

// Fills the sources (small values for elements of four bytes or more) and the destinations with
// patterns from g.seed, runs `call`, and checks: every source unchanged; after a failing call
// (status below 0) every destination byte unchanged, otherwise every byte outside the
// destinations' region rows. Any status is accepted.
void ExpectSwept(std::initializer_list<Image*> sources, std::initializer_list<Image*> destinations,
                 const SweepGeometry& g, const std::function<Status()>& call);

using SweepFunction = void (*)(const SweepGeometry&);

// Registers the sweep of the export named `exportName` (used through ZYL_REGISTER_SWEEP).
bool RegisterSweep(const char* exportName, SweepFunction sweep);
// The registered sweep of an export, or null.
SweepFunction FindSweep(const char* exportName);

}  // namespace zyl::test

#define ZYL_REGISTER_SWEEP(exportName, ...)                                               \
  static_assert(std::is_function_v<decltype(::exportName)>, #exportName " is an export"); \
  [[maybe_unused]] static const bool zylSweepRegistered_##exportName =                    \
      ::zyl::test::RegisterSweep(#exportName, __VA_ARGS__)

#endif  // ZYLCC_TESTS_SUPPORT_GUARDED_SWEEP_H_
