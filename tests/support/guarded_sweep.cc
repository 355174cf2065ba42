// The guarded sweep of every program's exports, and the test that each of them is swept.
#include "support/guarded_sweep.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "gtest/gtest.h"
#include "support/program.h"
#include "support/shapes.h"
#include "support/targets.h"

namespace zyl::test {

std::string SweepGeometry::Describe() const {
  return "width " + std::to_string(width) + " height " + std::to_string(height) + " gap " +
         std::to_string(gap) + (flush == Flush::kEnd ? " flush end" : " flush start");
}

void ExpectSwept(std::initializer_list<Image*> sources, std::initializer_list<Image*> destinations,
                 const SweepGeometry& g, const std::function<Status()>& call) {
  uint32_t seed = g.seed;
  for (Image* image : sources) image->FillSource(seed++);
  for (Image* image : destinations) image->Fill(seed++);
  for (Image* image : sources) image->Mark();
  for (Image* image : destinations) image->Mark();
  const Status status = call();
  int k = 0;
  for (const Image* image : sources) EXPECT_TRUE(image->Unchanged()) << "source " << k++;
  k = 0;
  for (const Image* image : destinations) {
    if (status < 0) {
      EXPECT_TRUE(image->Unchanged()) << "destination " << k << " after status " << status;
    } else {
      EXPECT_TRUE(image->OutsideRowsUnchanged()) << "destination " << k;
    }
    ++k;
  }
}

namespace {

std::vector<std::pair<std::string, SweepFunction>>& Registry() {
  static std::vector<std::pair<std::string, SweepFunction>> registry;
  return registry;
}

bool InThisProgram(int subsystem) {
  const std::vector<int>& mine = ProgramSubsystems();
  return std::find(mine.begin(), mine.end(), subsystem) != mine.end();
}

// Pointer parameters of each built export's prototype: an export of shape None takes none.
template <typename F>
struct PointerParameters;
template <typename R, typename... A>
struct PointerParameters<R(A...)> {
  static constexpr int kCount = (0 + ... + int{std::is_pointer_v<A>});
};
#if defined(_WIN32) && defined(__i386__)
template <typename R, typename... A>
struct PointerParameters<R __attribute__((stdcall)) (A...)> {
  static constexpr int kCount = (0 + ... + int{std::is_pointer_v<A>});
};
#endif

struct Prototype {
  const char* name;
  int pointerParameters;
};

const Prototype kPrototypes[] = {
#define ZYL_BUILT(ordinal, prefix, stem, subsystem, slots, srcShape, dstShape) \
  {#prefix #stem, PointerParameters<decltype(::prefix##stem)>::kCount},
#define ZYL_PENDING(ordinal, prefix, stem, subsystem, slots)
#include "frame/export_list.inc"
#undef ZYL_BUILT
#undef ZYL_PENDING
};

int PointerParameterCount(const char* name) {
  for (const Prototype& p : kPrototypes) {
    if (std::strcmp(p.name, name) == 0) return p.pointerParameters;
  }
  return -1;
}

// The widths: every width up to 70 (every finishing-run length of the narrower vectors), and the
// widths at and just below 96, 120, 128 and 256 pixels, which reach the widest vectors and their
// halves with and without a finishing run.
std::vector<int> SweepWidths() {
  std::vector<int> widths;
  for (int w = 1; w <= 70; ++w) widths.push_back(w);
  for (const int w : {95, 96, 119, 120, 127, 128, 255, 256}) widths.push_back(w);
  return widths;
}

// A standard-shape export through its generic call.
void SweepStandard(const ExportShape& e, const SweepGeometry& g) {
  Image src(e.src, e.srcElementBytes, g.width, g.height, g.For(e.srcElementBytes));
  Image dst(e.dst, e.dstElementBytes, g.width, g.height, g.For(e.dstElementBytes));
  ExpectSwept({&src}, {&dst}, g, [&] {
    return e.call(src.ConstPointers(), src.step(), dst.Pointers(), dst.step(), g.size(), 1.0);
  });
}

class GuardedSweep : public PerTarget {};

TEST_P(GuardedSweep, NoAccessOutsideTheRegion) {
  const std::vector<int> widths = SweepWidths();
  for (const ExportShape& e : kExportShapes) {
    if (!InThisProgram(e.subsystem)) continue;
    const SweepFunction registered = FindSweep(e.name);
    // Exports without images have nothing to sweep; Custom ones without a registered sweep are
    // reported by EveryBuiltExportIsSwept.
    if (registered == nullptr && e.call == nullptr) continue;
    for (const Flush flush : {Flush::kEnd, Flush::kStart}) {
      for (const int gap : {0, 5}) {
        for (int height = 1; height <= 3; ++height) {
          for (const int width : widths) {
            const SweepGeometry g{width, height, gap, flush, 1000u + width};
            if (registered != nullptr) {
              registered(g);
            } else {
              SweepStandard(e, g);
            }
            // The first failing case says where; the rest would repeat it.
            if (HasFailure()) {
              ADD_FAILURE() << "in the sweep of " << e.name << ", " << g.Describe();
              return;
            }
          }
        }
      }
    }
  }
}

// The program's short name ("linear" for zylcc_linear_tests): the sweep's tests carry it, so that
// the same test in several programs has a name of its own in each.
std::string ProgramTag() {
  std::string name = ProgramName();
  if (name.rfind("zylcc_", 0) == 0) name.erase(0, 6);
  if (name.size() > 6 && name.compare(name.size() - 6, 6, "_tests") == 0) {
    name.erase(name.size() - 6);
  }
  return name;
}

// Programs that test no exports (the frame program) have no sweep.
std::vector<int64_t> SweptTargets() {
  return ProgramSubsystems().empty() ? std::vector<int64_t>{} : CompiledTargets();
}
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(GuardedSweep);
INSTANTIATE_TEST_SUITE_P(Targets, GuardedSweep, ::testing::ValuesIn(SweptTargets()),
                         [](const ::testing::TestParamInfo<int64_t>& info) {
                           return ProgramTag() + "_" + TargetParamName(info);
                         });

// Run once in each program that tests exports; the parameter is the program's short name.
class SweptExports : public ::testing::TestWithParam<std::string> {};

std::vector<std::string> SweptPrograms() {
  return ProgramSubsystems().empty() ? std::vector<std::string>{}
                                     : std::vector<std::string>{ProgramTag()};
}
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(SweptExports);
INSTANTIATE_TEST_SUITE_P(Program, SweptExports, ::testing::ValuesIn(SweptPrograms()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           return info.param;
                         });

TEST_P(SweptExports, EveryBuiltExportIsSwept) {
  for (const ExportShape& e : kExportShapes) {
    if (!InThisProgram(e.subsystem)) continue;
    if (e.src == Shape::None || e.dst == Shape::None) {
      EXPECT_TRUE(e.src == Shape::None && e.dst == Shape::None)
          << e.name << ": shape None stands for both sides of an export without images";
      EXPECT_EQ(PointerParameterCount(e.name), 0)
          << e.name
          << " takes pointers but has shape None: give it its shapes, or Custom and a "
             "sweep registered with ZYL_REGISTER_SWEEP";
    } else if (e.call == nullptr) {
      EXPECT_NE(FindSweep(e.name), nullptr)
          << e.name
          << " has shape Custom: its family's tests register its sweep with "
             "ZYL_REGISTER_SWEEP";
    }
  }
  // Every registration names a built export of this program, once.
  for (const auto& registration : Registry()) {
    const std::string& name = registration.first;
    const ExportShape* e = FindExportShape(name.c_str());
    EXPECT_TRUE(e != nullptr && InThisProgram(e->subsystem))
        << "a sweep is registered for " << name << ", which is not a built export of "
        << ProgramName();
    EXPECT_EQ(std::count_if(Registry().begin(), Registry().end(),
                            [&name](const auto& r) { return r.first == name; }),
              1)
        << name << " has more than one registered sweep";
  }
}

}  // namespace

bool RegisterSweep(const char* exportName, SweepFunction sweep) {
  Registry().emplace_back(exportName, sweep);
  return true;
}

SweepFunction FindSweep(const char* exportName) {
  for (const auto& [name, sweep] : Registry()) {
    if (name == exportName) return sweep;
  }
  return nullptr;
}

}  // namespace zyl::test
