// Bayer demosaicing (region arguments: registered here rather than from the export list's
// shapes) on a 1920x1080 mosaic, the whole image as region, beside a memcpy of the source and
// destination bytes and OpenCV's cv::demosaicing: bilinear (COLOR_BayerBG2RGB), edge-aware
// (_EA) and, for 8-bit mosaics, VNG (_VNG; OpenCV writes three channels, we write B, G, R of
// four). AHD (our work area of 30 rows lent by the caller) has OpenCV's VNG (8-bit only) and
// edge-aware reconstructions as peers, and our VNG in its own rows. Single-threaded (zylcc_bench
// sets OpenCV to one thread); read the _min rows.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "bench_support.h"
#include "zylcc.h"

#if ZYLCC_BENCH_HAVE_OPENCV
#include <opencv2/imgproc.hpp>
#endif

namespace {

using zyl::bench::AlignedBuffer;
using zyl::bench::Register;

constexpr int kWidth = 1920, kHeight = 1080;

// A mosaic with smooth areas and edges, so that every directional branch is taken.
template <typename T>
zyl::bench::Buffer Mosaic() {
  zyl::bench::Buffer b = AlignedBuffer(sizeof(T) * kWidth * kHeight);
  T* p = reinterpret_cast<T*>(b.get());
  uint32_t seed = 7;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      seed = seed * 1664525u + 1013904223u;
      const uint32_t v = ((x * 3 + y * 5) & 255) ^ ((x / 64 + y / 64) & 1 ? 0x80 : 0);
      p[y * kWidth + x] = static_cast<T>(((v + (seed >> 29)) << (8 * sizeof(T) - 8)));
    }
  }
  return b;
}

template <typename T, int kChannels, typename F>
void RegisterOurs(const std::string& name, F call) {
  Register(name + "/best", [call](benchmark::State& state) {
    const zyl::bench::Buffer src = Mosaic<T>();
    const zyl::bench::Buffer dst = AlignedBuffer(sizeof(T) * kChannels * kWidth * kHeight);
    for (auto _ : state) {
      call(reinterpret_cast<const T*>(src.get()), reinterpret_cast<T*>(dst.get()));
      benchmark::ClobberMemory();
    }
  });
  Register(name + "/memcpy", [](benchmark::State& state) {
    zyl::bench::RunMemcpy(state, sizeof(T) * (1 + kChannels) * kWidth * kHeight / 2);
  });
}

#if ZYLCC_BENCH_HAVE_OPENCV
template <typename T>
void RegisterOpenCv(const std::string& name, const char* peer, int code) {
  Register(name + "/peer:" + peer, [code](benchmark::State& state) {
    const zyl::bench::Buffer src = Mosaic<T>();
    const int type = sizeof(T) == 1 ? CV_8UC1 : CV_16UC1;
    const cv::Mat in(kHeight, kWidth, type, src.get());
    cv::Mat out;
    cv::demosaicing(in, out, code);  // allocate once
    for (auto _ : state) {
      cv::demosaicing(in, out, code);
      benchmark::ClobberMemory();
    }
  });
}
#endif

[[maybe_unused]] const bool kRegistered = [] {
  const ImageRect all{0, 0, kWidth, kHeight};
  const ImageSize size{kWidth, kHeight};
  RegisterOurs<uint8_t, 3>("zyliCFAToRGB_8u_C1C3R", [=](const uint8_t* s, uint8_t* d) {
    zyliCFAToRGB_8u_C1C3R(s, all, size, kWidth, d, 3 * kWidth, BGGR, 0);
  });
  RegisterOurs<uint16_t, 3>("zyliCFAToRGB_16u_C1C3R", [=](const uint16_t* s, uint16_t* d) {
    zyliCFAToRGB_16u_C1C3R(s, all, size, 2 * kWidth, d, 6 * kWidth, BGGR, 0);
  });
  RegisterOurs<uint8_t, 4>("zyliCFAToBGRA_VNG_8u_C1C4R", [=](const uint8_t* s, uint8_t* d) {
    zyliCFAToBGRA_VNG_8u_C1C4R(s, all, size, kWidth, nullptr, d, 4 * kWidth, BGGR);
  });
  RegisterOurs<uint16_t, 4>("zyliCFAToBGRA_VNG_16u_C1C4R", [=](const uint16_t* s, uint16_t* d) {
    zyliCFAToBGRA_VNG_16u_C1C4R(s, all, size, 2 * kWidth, nullptr, d, 8 * kWidth, BGGR);
  });
  RegisterOurs<uint8_t, 3>("zyliDemosaicAHD_8u_C1C3R", [=](const uint8_t* s, uint8_t* d) {
    static uint8_t work[30 * (kWidth + 6)];
    zyliDemosaicAHD_8u_C1C3R(s, all, size, kWidth, d, 3 * kWidth, BGGR, work, kWidth + 6);
  });
  RegisterOurs<uint16_t, 3>("zyliDemosaicAHD_16u_C1C3R", [=](const uint16_t* s, uint16_t* d) {
    static uint16_t work[30 * (kWidth + 6)];
    zyliDemosaicAHD_16u_C1C3R(s, all, size, 2 * kWidth, d, 6 * kWidth, BGGR, work,
                              2 * (kWidth + 6));
  });
#if ZYLCC_BENCH_HAVE_OPENCV
  RegisterOpenCv<uint16_t>("zyliDemosaicAHD_16u_C1C3R", "opencv_ea", cv::COLOR_BayerBG2RGB_EA);
  RegisterOpenCv<uint8_t>("zyliDemosaicAHD_8u_C1C3R", "opencv_vng", cv::COLOR_BayerBG2BGR_VNG);
  RegisterOpenCv<uint8_t>("zyliDemosaicAHD_8u_C1C3R", "opencv_ea", cv::COLOR_BayerBG2RGB_EA);
  RegisterOpenCv<uint8_t>("zyliCFAToRGB_8u_C1C3R", "opencv_bilinear", cv::COLOR_BayerBG2RGB);
  RegisterOpenCv<uint8_t>("zyliCFAToRGB_8u_C1C3R", "opencv_ea", cv::COLOR_BayerBG2RGB_EA);
  RegisterOpenCv<uint16_t>("zyliCFAToRGB_16u_C1C3R", "opencv_bilinear", cv::COLOR_BayerBG2RGB);
  RegisterOpenCv<uint16_t>("zyliCFAToRGB_16u_C1C3R", "opencv_ea", cv::COLOR_BayerBG2RGB_EA);
  RegisterOpenCv<uint8_t>("zyliCFAToBGRA_VNG_8u_C1C4R", "opencv_vng", cv::COLOR_BayerBG2BGR_VNG);
#endif
  return true;
}();

}  // namespace
