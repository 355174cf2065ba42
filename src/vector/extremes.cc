// Minimum and maximum of three- and four-channel float images and rows, by their lane model.
#include "vector/extremes.h"

#include <cstddef>

#include "frame/image.h"
#include "vector/extreme_rules.h"

namespace zyl {
namespace {

// The lanes carry over between Row calls, so one object gathers a whole image before Result reads
// it. Each row starts again at v[0][0], whatever the width.
template <class Rule>
struct C3Lanes {
  float v[3][4];
  C3Lanes() {
    for (auto& acc : v) {
      for (float& lane : acc) lane = Rule::kStart;
    }
  }
  void Row(const float* p, size_t pixels) {
    size_t x = 0;
    for (; x + 4 <= pixels; x += 4, p += 12) {
      for (int j = 0; j < 3; ++j) UpdateGroup<Rule>(v[j], p + 4 * j, 4);
    }
    // The last 1..3 pixels: 3, 6 or 9 floats into the accumulators in order.
    const size_t floats = 3 * (pixels - x);
    // A multiple of four pixels leaves no floats and skips the loop. Three pixels leave 9 floats,
    // taken as 4, 4 and 1; one pixel leaves 3, which touch v[0] alone. Lanes past count still see
    // the start value, so a NaN held there is dropped.
    for (size_t j = 0; 4 * j < floats; ++j) {
      const size_t count = floats - 4 * j < 4 ? floats - 4 * j : 4;
      UpdateGroup<Rule>(v[j], p + 4 * j, count);
    }
  }
  // Lane k of accumulator j holds channel (4j + k) mod 3; each channel's four lanes combine in
  // pairs, the first-named value in the accumulator's place.
  void Result(float* out) const {
    const auto r = [](float a, float b) { return Rule::Update(a, b); };
    // The nesting decides which operand wins a tie or a NaN, so it must stay as written: a NaN in
    // v[0][0] reaches out[0], while one in v[0][3] is replaced by v[2][1].
    out[0] = r(r(v[0][3], v[2][1]), r(v[1][2], v[0][0]));
    out[1] = r(r(v[1][3], v[0][1]), r(v[2][2], v[1][0]));
    out[2] = r(r(v[2][3], v[1][1]), r(v[0][2], v[2][0]));
  }
};

template <class Rule>
struct C4Lanes {
  float v[2][4];
  C4Lanes() {
    for (auto& acc : v) {
      for (float& lane : acc) lane = Rule::kStart;
    }
  }
  void Row(const float* p, size_t pixels) {
    size_t x = 0;
    for (; x + 2 <= pixels; x += 2, p += 8) {
      UpdateGroup<Rule>(v[0], p, 4);
      UpdateGroup<Rule>(v[1], p + 4, 4);
    }
    // At width 5, pixels 0, 2 and 4 update v[0] and pixels 1 and 3 update v[1]. The odd pixel is a
    // full group of four floats, so it needs no padding.
    if (x < pixels) UpdateGroup<Rule>(v[0], p, 4);
  }
  void Result(float* out, int channels) const {
    // v[1] stands in the element's place and so wins ties; with channels = 3, out[3] is not
    // written.
    for (int c = 0; c < channels; ++c) out[c] = Rule::Update(v[0][c], v[1][c]);
  }
};

// Rows go in from y = 0 upward, and that order can show in the result for NaN and signed zeros.
// Width becomes a size_t in Row, so it must not be negative.
template <class Lanes>
void ImageLanes(Lanes& lanes, const float* src, int32_t srcStep, int32_t width, int32_t height) {
  for (int32_t y = 0; y < height; ++y) lanes.Row(RowAt(src, srcStep, y), width);
}

template <class Rule>
void ImageC3(const float* src, int32_t srcStep, int32_t width, int32_t height, float* out) {
  C3Lanes<Rule> lanes;
  ImageLanes(lanes, src, srcStep, width, height);
  lanes.Result(out);
}

template <class Rule>
void ImageC4(const float* src, int32_t srcStep, int32_t width, int32_t height, float* out,
             int channels) {
  C4Lanes<Rule> lanes;
  ImageLanes(lanes, src, srcStep, width, height);
  lanes.Result(out, channels);
}

// The stride counts floats, not bytes. The bound is tested before the load, so len = 0 reads
// nothing and stores 0.
void FindValue(const float* src, int32_t len, float value, int32_t* pIndex, size_t stride) {
  int32_t i = 0;
  while (i < len && !(LoadElement(src, stride * i) == value)) ++i;
  *pIndex = i;
}

}  // namespace

void ImageMaxKernel_32f_C3R(const float* s, int32_t st, int32_t w, int32_t h, float* out) {
  ImageC3<MaxRule>(s, st, w, h, out);
}
void ImageMinKernel_32f_C3R(const float* s, int32_t st, int32_t w, int32_t h, float* out) {
  ImageC3<MinRule>(s, st, w, h, out);
}
void ImageMaxKernel_32f_C4R(const float* s, int32_t st, int32_t w, int32_t h, float* out) {
  ImageC4<MaxRule>(s, st, w, h, out, 4);
}
void ImageMinKernel_32f_C4R(const float* s, int32_t st, int32_t w, int32_t h, float* out) {
  ImageC4<MinRule>(s, st, w, h, out, 4);
}
void ImageMaxKernel_32f_AC4R(const float* s, int32_t st, int32_t w, int32_t h, float* out) {
  ImageC4<MaxRule>(s, st, w, h, out, 3);
}
void ImageMinKernel_32f_AC4R(const float* s, int32_t st, int32_t w, int32_t h, float* out) {
  ImageC4<MinRule>(s, st, w, h, out, 3);
}

// A row is an image of height 1: only row 0 is addressed, so the step of 0 has no effect.
void RowMax_32f_C3(const float* s, int32_t len, float* out) { ImageC3<MaxRule>(s, 0, len, 1, out); }
void RowMin_32f_C3(const float* s, int32_t len, float* out) { ImageC3<MinRule>(s, 0, len, 1, out); }
void RowMax_32f_C4(const float* s, int32_t len, float* out) {
  ImageC4<MaxRule>(s, 0, len, 1, out, 4);
}
void RowMin_32f_C4(const float* s, int32_t len, float* out) {
  ImageC4<MinRule>(s, 0, len, 1, out, 4);
}
void RowMax_32f_AC4(const float* s, int32_t len, float* out) {
  ImageC4<MaxRule>(s, 0, len, 1, out, 3);
}
void RowMin_32f_AC4(const float* s, int32_t len, float* out) {
  ImageC4<MinRule>(s, 0, len, 1, out, 3);
}

void RowFindValue_32f_C3(const float* src, int32_t len, float value, int32_t* pIndex) {
  FindValue(src, len, value, pIndex, 3);
}
void RowFindValue_32f_C4(const float* src, int32_t len, float value, int32_t* pIndex) {
  FindValue(src, len, value, pIndex, 4);
}

}  // namespace zyl
