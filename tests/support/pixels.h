// Canonical pixel data for tests: an image as a width x height grid of pixels, each a vector of
// `channels` values, whatever layout an export reads or writes it in. Tests build their inputs and
// their expected outputs in this form; support/images.h packs it into images of any layout and
// geometry and unpacks results out of them.
#ifndef ZYLCC_TESTS_SUPPORT_PIXELS_H_
#define ZYLCC_TESTS_SUPPORT_PIXELS_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "gtest/gtest.h"
#include "support/guarded.h"

namespace zyl::test {

template <typename T>
struct Pixels {
  using Value = T;
  int width = 0, height = 0, channels = 0;
  std::vector<T> values;  // pixel (x, y) channel c at ((y · width) + x) · channels + c

  Pixels() = default;
  Pixels(int w, int h, int c, T fill = T{})
      : width(w), height(h), channels(c), values(static_cast<std::size_t>(w) * h * c, fill) {}

  std::size_t PixelCount() const { return static_cast<std::size_t>(width) * height; }
  T* At(int x, int y) { return &values[(static_cast<std::size_t>(y) * width + x) * channels]; }
  const T* At(int x, int y) const {
    return &values[(static_cast<std::size_t>(y) * width + x) * channels];
  }
  // Pixel number p (row-major).
  T* Pixel(std::size_t p) { return &values[p * channels]; }
  const T* Pixel(std::size_t p) const { return &values[p * channels]; }

  bool operator==(const Pixels& o) const {
    return width == o.width && height == o.height && channels == o.channels &&
           std::memcmp(values.data(), o.values.data(), values.size() * sizeof(T)) == 0;
  }
  bool operator!=(const Pixels& o) const { return !(*this == o); }
};

// Pseudo-random values: every byte of every element from a pattern (for integer elements, every
// value of the type is possible).
template <typename T>
Pixels<T> RandomPixels(int width, int height, int channels, uint32_t seed) {
  static_assert(std::is_integral_v<T>, "random bytes make integer elements only");
  Pixels<T> p(width, height, channels);
  FillRandom(reinterpret_cast<uint8_t*>(p.values.data()), p.values.size() * sizeof(T), seed);
  return p;
}

// Channels first .. first + count - 1 of each pixel.
template <typename T>
Pixels<T> ChannelRange(const Pixels<T>& p, int first, int count) {
  Pixels<T> out(p.width, p.height, count);
  for (std::size_t k = 0; k < p.PixelCount(); ++k) {
    for (int c = 0; c < count; ++c) out.Pixel(k)[c] = p.Pixel(k)[first + c];
  }
  return out;
}

// The first `width` pixels of each row.
template <typename T>
Pixels<T> LeftColumns(const Pixels<T>& p, int width) {
  Pixels<T> out(width, p.height, p.channels);
  for (int y = 0; y < p.height; ++y) {
    std::memcpy(out.At(0, y), p.At(0, y), sizeof(T) * width * p.channels);
  }
  return out;
}

namespace detail {

// Byte-exact equality: floating values compare by their bits, so -0 differs from +0 and a NaN
// equals the same NaN.
template <typename T>
bool SameValue(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

template <typename T>
void PrintPixel(std::ostream& os, const T* p, int channels) {
  if constexpr (std::is_floating_point_v<T>) os.precision(17);
  os << '(';
  for (int c = 0; c < channels; ++c) os << (c != 0 ? "," : "") << +p[c];
  os << ')';
}

}  // namespace detail

// Whether `got` holds `want` in its first want.channels channels (byte for byte), reporting the
// number of differing pixels and the first one, with its input pixel when `input` is given.
template <typename T, typename TIn = uint8_t>
::testing::AssertionResult SamePixels(const Pixels<T>& got, const Pixels<T>& want,
                                      const Pixels<TIn>* input = nullptr) {
  if (got.width != want.width || got.height != want.height || got.channels < want.channels) {
    return ::testing::AssertionFailure()
           << "got " << got.width << "x" << got.height << "x" << got.channels << " values, want "
           << want.width << "x" << want.height << "x" << want.channels;
  }
  std::size_t bad = 0, first = 0;
  for (std::size_t k = 0; k < want.PixelCount(); ++k) {
    const T* g = got.Pixel(k);
    const T* w = want.Pixel(k);
    for (int c = 0; c < want.channels; ++c) {
      if (!detail::SameValue(g[c], w[c])) {
        if (bad++ == 0) first = k;
        break;
      }
    }
  }
  if (bad == 0) return ::testing::AssertionSuccess();
  std::ostringstream os;
  os << bad << " pixels differ; first at x=" << first % want.width << " y=" << first / want.width;
  if (input != nullptr && input->PixelCount() == want.PixelCount()) {
    os << " input ";
    detail::PrintPixel(os, input->Pixel(first), input->channels);
  }
  os << ": got ";
  detail::PrintPixel(os, got.Pixel(first), want.channels);
  os << " want ";
  detail::PrintPixel(os, want.Pixel(first), want.channels);
  return ::testing::AssertionFailure() << os.str();
}

template <typename T, typename TIn>
::testing::AssertionResult SamePixels(const Pixels<T>& got, const Pixels<T>& want,
                                      const Pixels<TIn>& input) {
  return SamePixels(got, want, &input);
}

// Expected output computed pixel by pixel: rule(x, y, inputPixel, outputPixel) writes the
// `channels` output values of the pixel at (x, y).
template <typename TOut, typename TIn, typename Rule>
Pixels<TOut> MapPixels(const Pixels<TIn>& in, int channels, Rule&& rule) {
  Pixels<TOut> out(in.width, in.height, channels);
  for (int y = 0; y < in.height; ++y) {
    for (int x = 0; x < in.width; ++x) rule(x, y, in.At(x, y), out.At(x, y));
  }
  return out;
}

}  // namespace zyl::test

#endif  // ZYLCC_TESTS_SUPPORT_PIXELS_H_
