// Runs a test once per vector target that the library was compiled for and this machine
// supports. The library and the tests share libhwy, so choosing a target here makes the
// exports' next dispatch use it.
//
//   class MyTest : public zyl::test::PerTarget {};
//   TEST_P(MyTest, Something) { ... call exports ... }
//   ZYL_INSTANTIATE_PER_TARGET(MyTest);
//
// Or, inside one test, for a reference that is costly to compute (computed once, then compared
// on every target):
//
//   ForEachTarget([&](int64_t target) { ... call exports ... });
#ifndef ZYLCC_TESTS_SUPPORT_TARGETS_H_
#define ZYLCC_TESTS_SUPPORT_TARGETS_H_

#include <cstdint>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "hwy/highway.h"
#include "hwy/targets.h"

namespace zyl::test {

#if defined(HWY_COMPILE_ONLY_STATIC)
// Builds without libhwy (the Windows DLL) compile one target and call it directly: the test
// runs once, on that target.
class PerTarget : public ::testing::TestWithParam<int64_t> {};

inline std::vector<int64_t> CompiledTargets() { return {HWY_STATIC_TARGET}; }
#else
class PerTarget : public ::testing::TestWithParam<int64_t> {
 protected:
  void SetUp() override { hwy::SetSupportedTargetsForTest(GetParam()); }
  void TearDown() override { hwy::SetSupportedTargetsForTest(0); }
};

inline std::vector<int64_t> CompiledTargets() { return hwy::SupportedAndGeneratedTargets(); }
#endif

// Runs body(target) once per compiled and supported target, with that target chosen for the
// exports' dispatch, then restores the normal choice.
template <typename Body>
void ForEachTarget(Body&& body) {
  for (const int64_t target : CompiledTargets()) {
    SCOPED_TRACE(std::string("target ") + hwy::TargetName(target));
#if !defined(HWY_COMPILE_ONLY_STATIC)
    hwy::SetSupportedTargetsForTest(target);
#endif
    body(target);
  }
#if !defined(HWY_COMPILE_ONLY_STATIC)
  hwy::SetSupportedTargetsForTest(0);
#endif
}

inline std::string TargetParamName(const ::testing::TestParamInfo<int64_t>& info) {
  return hwy::TargetName(info.param);
}

}  // namespace zyl::test

#define ZYL_INSTANTIATE_PER_TARGET(Suite)                                                   \
  INSTANTIATE_TEST_SUITE_P(Targets, Suite, ::testing::ValuesIn(::zyl::test::CompiledTargets()), \
                           ::zyl::test::TargetParamName)

#endif  // ZYLCC_TESTS_SUPPORT_TARGETS_H_
