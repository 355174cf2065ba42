// The comparison rules of the minimum and maximum kernels: an accumulator lane is replaced by an
// element x unless the accumulator is greater (maximum) or smaller (minimum) than x, by IEEE
// comparison. So x replaces an equal accumulator, a NaN x replaces any accumulator, and any x
// replaces a NaN accumulator. Lanes start at the most negative (maximum) or the largest
// (minimum) finite float, which also fills the lanes a partial group leaves empty.
#ifndef ZYLCC_SRC_VECTOR_EXTREME_RULES_H_
#define ZYLCC_SRC_VECTOR_EXTREME_RULES_H_

#include <cfloat>
#include <cstddef>
#include <cstring>

namespace zyl {

struct MaxRule {
  static constexpr float kStart = -FLT_MAX;
  static float Update(float acc, float x) { return acc > x ? acc : x; }
};
struct MinRule {
  static constexpr float kStart = FLT_MAX;
  static float Update(float acc, float x) { return acc < x ? acc : x; }
};

// Element i of a row; rows may start at any byte (steps are followed as given), so reads go
// through memcpy, which compiles to one load.
inline float LoadElement(const float* p, size_t i) {
  float v;
  std::memcpy(&v, p + i, sizeof v);
  return v;
}

// Lanes 0..3 of an accumulator updated by `count` elements from p (count <= 4); the lanes past
// them see the start value.
template <class Rule>
inline void UpdateGroup(float* lanes, const float* p, size_t count) {
  for (size_t k = 0; k < 4; ++k) {
    lanes[k] = Rule::Update(lanes[k], k < count ? LoadElement(p, k) : Rule::kStart);
  }
}

}  // namespace zyl

#endif  // ZYLCC_SRC_VECTOR_EXTREME_RULES_H_
