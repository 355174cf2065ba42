// zylcc demo: draws a 640x480 test chart in memory, converts it with every export in the table
// below and writes each result as PPM/PGM files that any image viewer opens.
//
//   zylcc_demo [output-folder]      (default ./zylcc-demo-out; the folder is created)
//
// Files: chart.ppm (the source chart), <export>.ppm for a pixel-order result (its first three
// channels), <export>_<plane>.pgm for each plane of a planar result. The program prints every
// file it writes and how long each conversion took (a second call, after one that warms up), and
// exits with 1 if a conversion returns a status other than StatusOk or a file cannot be written.
//
// To show a new conversion, add one row to Conversions().
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "zylcc.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

// How an image lies in memory: pixel order with 3 or 4 bytes a pixel, or 3 or 4 planes of one
// byte a pixel sharing one step; a one-channel (gray) image is kept as one plane.
enum class Layout { kC3, kAC4, kP3, kP4, kC1 };

int Channels(Layout l) {
  return l == Layout::kC1 ? 1 : l == Layout::kC3 || l == Layout::kP3 ? 3 : 4;
}
bool IsPlanar(Layout l) { return l == Layout::kP3 || l == Layout::kP4 || l == Layout::kC1; }

// A kWidth x kHeight image in one layout, rows packed without padding.
struct Image {
  explicit Image(Layout layout, uint8_t fill = 0)
      : layout(layout), bytes(static_cast<size_t>(kWidth) * kHeight * Channels(layout), fill) {
    for (int k = 0; k < Channels(layout); ++k) {
      plane[k] = bytes.data() + (IsPlanar(layout) ? static_cast<size_t>(k) * kWidth * kHeight : 0);
    }
  }
  int step() const { return IsPlanar(layout) ? kWidth : kWidth * Channels(layout); }
  // Channel c of pixel (x, y), whatever the layout.
  uint8_t& at(int x, int y, int c) {
    const size_t pixel = static_cast<size_t>(y) * kWidth + x;
    return IsPlanar(layout) ? plane[c][pixel] : bytes[pixel * Channels(layout) + c];
  }

  Layout layout;
  std::vector<uint8_t> bytes;
  uint8_t* plane[4] = {};
};

// The chart, top to bottom: eight colour bars (white, yellow, cyan, green, magenta, red, blue,
// black), a gray ramp, then red, green and blue ramps. Channel 3 (alpha, where the layout has
// one) ramps from 0 at the left edge to 255 at the right.
void DrawChart(Image& image) {
  static const uint8_t kBars[8][3] = {{255, 255, 255}, {255, 255, 0}, {0, 255, 255}, {0, 255, 0},
                                      {255, 0, 255},   {255, 0, 0},   {0, 0, 255},   {0, 0, 0}};
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const uint8_t ramp = static_cast<uint8_t>(x * 255 / (kWidth - 1));
      uint8_t rgb[3];
      if (y < 200) {  // colour bars
        for (int c = 0; c < 3; ++c) rgb[c] = kBars[x * 8 / kWidth][c];
      } else if (y < 280) {  // gray ramp
        rgb[0] = rgb[1] = rgb[2] = ramp;
      } else {  // red, green and blue ramps, 200 / 3 rows each
        const int channel = (y - 280) * 3 / (kHeight - 280);
        for (int c = 0; c < 3; ++c) rgb[c] = c == channel ? ramp : 0;
      }
      for (int c = 0; c < 3; ++c) image.at(x, y, c) = rgb[c];
      if (Channels(image.layout) == 4) image.at(x, y, 3) = ramp;
    }
  }
}

// Adapters from the signature shapes of the exports to one call on (source, destination).
using Call = std::function<Status(Image& src, Image& dst)>;
using PixelToPixel = Status(ZYL_CALL*)(const uint8_t*, int, uint8_t*, int, ImageSize);
using PixelToPlanes = Status(ZYL_CALL*)(const uint8_t*, int, uint8_t* const*, int, ImageSize);
using PlanesToPlanes = Status(ZYL_CALL*)(const uint8_t* const*, int, uint8_t* const*, int,
                                         ImageSize);
constexpr ImageSize kSize{kWidth, kHeight};

Call Bind(PixelToPixel f) {
  return [f](Image& s, Image& d) { return f(s.plane[0], s.step(), d.plane[0], d.step(), kSize); };
}
Call Bind(PixelToPlanes f) {
  return [f](Image& s, Image& d) { return f(s.plane[0], s.step(), d.plane, d.step(), kSize); };
}
Call Bind(PlanesToPlanes f) {
  return [f](Image& s, Image& d) {
    const uint8_t* const in[3] = {s.plane[0], s.plane[1], s.plane[2]};
    return f(in, s.step(), d.plane, d.step(), kSize);
  };
}
// Exports that write four channels from three take an alpha value; the demo writes opaque pixels.
constexpr uint8_t kOpaque = 255;
using PixelToPixelAlpha = Status(ZYL_CALL*)(const uint8_t*, int, uint8_t*, int, ImageSize,
                                            uint8_t);
using PlanesToPixel = Status(ZYL_CALL*)(const uint8_t* const*, int, uint8_t*, int, ImageSize);
using PlanesToPixelAlpha = Status(ZYL_CALL*)(const uint8_t* const*, int, uint8_t*, int, ImageSize,
                                             uint8_t);
Call Bind(PixelToPixelAlpha f) {
  return [f](Image& s, Image& d) {
    return f(s.plane[0], s.step(), d.plane[0], d.step(), kSize, kOpaque);
  };
}
Call Bind(PlanesToPixel f) {
  return [f](Image& s, Image& d) {
    const uint8_t* const in[3] = {s.plane[0], s.plane[1], s.plane[2]};
    return f(in, s.step(), d.plane[0], d.step(), kSize);
  };
}
Call Bind(PlanesToPixelAlpha f) {
  return [f](Image& s, Image& d) {
    const uint8_t* const in[3] = {s.plane[0], s.plane[1], s.plane[2]};
    return f(in, s.step(), d.plane[0], d.step(), kSize, kOpaque);
  };
}

// Chroma-subsampled planes with a step each: the demo gives every plane the full-resolution step,
// so a chroma plane fills the left half (4:2:2) or the top-left quarter (4:2:0) of its image.
using PixelToSubsampledPlanes = Status(ZYL_CALL*)(const uint8_t*, int, uint8_t* const*,
                                                  const int*, ImageSize);
Call Bind(PixelToSubsampledPlanes f) {
  return [f](Image& s, Image& d) {
    const int steps[3] = {d.step(), d.step(), d.step()};
    return f(s.plane[0], s.step(), d.plane, steps, kSize);
  };
}
// And back: subsampled source planes with a step each, to pixels.
using SubsampledPlanesToPixel = Status(ZYL_CALL*)(const uint8_t* const*, const int*, uint8_t*,
                                                  int, ImageSize);
Call Bind(SubsampledPlanesToPixel f) {
  return [f](Image& s, Image& d) {
    const uint8_t* const in[3] = {s.plane[0], s.plane[1], s.plane[2]};
    const int steps[3] = {s.step(), s.step(), s.step()};
    return f(in, steps, d.plane[0], d.step(), kSize);
  };
}

// Subsampled planes to subsampled planes of another scheme, every plane with the full-resolution
// step.
using SubsampledPlanesToPlanes = Status(ZYL_CALL*)(const uint8_t* const*, const int*,
                                                   uint8_t* const*, const int*, ImageSize);
Call Bind(SubsampledPlanesToPlanes f) {
  return [f](Image& s, Image& d) {
    const uint8_t* const in[3] = {s.plane[0], s.plane[1], s.plane[2]};
    const int steps[3] = {s.step(), s.step(), s.step()};
    return f(in, steps, d.plane, steps, kSize);
  };
}

// Bit-depth reduction of a three-channel image to four levels a channel with the given dither
// type and no noise, the work buffer sized by the query.
Call ReduceBitsC3(int ditherType) {
  return [ditherType](Image& s, Image& d) {
    int bytes = 0;
    const Status sized = zyliReduceBitsGetBufferSize(3, kSize, 0, ditherType, &bytes);
    if (sized != StatusOk) return sized;
    std::vector<uint8_t> work(static_cast<size_t>(bytes) + 1);
    return zyliReduceBits_8u_C3R(s.plane[0], s.step(), d.plane[0], d.step(), kSize, 0,
                                 ditherType, 4, work.data());
  };
}

// The chart as a sensor sees it through an RGGB colour filter: one sample a pixel, red at even
// columns of even rows, blue at odd columns of odd rows, green elsewhere.
std::vector<uint8_t> BayerMosaic(Image& s) {
  std::vector<uint8_t> m(static_cast<size_t>(kWidth) * kHeight);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const int c = (y % 2 == 0 && x % 2 == 0) ? 0 : (y % 2 == 1 && x % 2 == 1) ? 2 : 1;
      m[static_cast<size_t>(y) * kWidth + x] = s.at(x, y, c);
    }
  }
  return m;
}

// Demosaicing of the chart's mosaic by each method: bilinear, VNG (B, G, R, alpha kept) and AHD
// (with its 30-row work area).
Call Mosaic() {
  return [](Image& s, Image& d) {
    const std::vector<uint8_t> m = BayerMosaic(s);
    std::copy(m.begin(), m.end(), d.plane[0]);
    return StatusOk;
  };
}
Call Demosaic(int method) {
  return [method](Image& s, Image& d) {
    const std::vector<uint8_t> m = BayerMosaic(s);
    const ImageRect all{0, 0, kWidth, kHeight};
    if (method == 0) {
      return zyliCFAToRGB_8u_C1C3R(m.data(), all, kSize, kWidth, d.plane[0], d.step(), RGGB, 0);
    }
    if (method == 1) {
      return zyliCFAToBGRA_VNG_8u_C1C4R(m.data(), all, kSize, kWidth, nullptr, d.plane[0],
                                        d.step(), RGGB);
    }
    std::vector<uint8_t> work(30 * static_cast<size_t>(kWidth + 6));
    return zyliDemosaicAHD_8u_C1C3R(m.data(), all, kSize, kWidth, d.plane[0], d.step(), RGGB,
                                    work.data(), kWidth + 6);
  };
}

struct Conversion {
  const char* name;
  Call call;
  Layout in, out;
  std::vector<std::string> planeNames;  // for planar results: one file name suffix per plane
  // The conversion whose result is the source (a round trip back to RGB), or null for the chart.
  const char* from = nullptr;
};

// One row per export: the export, source and destination layouts, the names of the output planes.
#define EXPORT(f) #f, Bind(&f)
std::vector<Conversion> Conversions() {
  using L = Layout;
  return {
      {EXPORT(zyliRGBToYCbCr_8u_C3R), L::kC3, L::kC3, {}},
      {EXPORT(zyliRGBToYCbCr_8u_AC4R), L::kAC4, L::kAC4, {}},
      {EXPORT(zyliRGBToYCbCr_8u_C3P3R), L::kC3, L::kP3, {"Y", "Cb", "Cr"}},
      {EXPORT(zyliRGBToYCbCr_8u_AC4P3R), L::kAC4, L::kP3, {"Y", "Cb", "Cr"}},
      {EXPORT(zyliRGBToYCbCr_8u_P3R), L::kP3, L::kP3, {"Y", "Cb", "Cr"}},
      {EXPORT(zyliRGBToYUV_8u_C3R), L::kC3, L::kC3, {}},
      {EXPORT(zyliRGBToYUV_8u_AC4R), L::kAC4, L::kAC4, {}},
      {EXPORT(zyliRGBToYUV_8u_C3P3R), L::kC3, L::kP3, {"Y", "U", "V"}},
      {EXPORT(zyliRGBToYUV_8u_AC4P4R), L::kAC4, L::kP4, {"Y", "U", "V", "A"}},
      {EXPORT(zyliRGBToYUV_8u_P3R), L::kP3, L::kP3, {"Y", "U", "V"}},
      // Back to RGB from the results above: the chart again, up to rounding (the BGR results
      // show red and blue exchanged, the 709CSC ones BT.601 data read with BT.709 weights).
      {EXPORT(zyliYCbCrToRGB_8u_C3R), L::kC3, L::kC3, {}, "zyliRGBToYCbCr_8u_C3R"},
      {EXPORT(zyliYCbCrToRGB_8u_AC4R), L::kAC4, L::kAC4, {}, "zyliRGBToYCbCr_8u_AC4R"},
      {EXPORT(zyliYCbCrToRGB_8u_P3C3R), L::kP3, L::kC3, {}, "zyliRGBToYCbCr_8u_P3R"},
      {EXPORT(zyliYCbCrToRGB_8u_P3C4R), L::kP3, L::kAC4, {}, "zyliRGBToYCbCr_8u_P3R"},
      {EXPORT(zyliYCbCrToRGB_8u_P3R), L::kP3, L::kP3, {"R", "G", "B"}, "zyliRGBToYCbCr_8u_P3R"},
      {EXPORT(zyliYCbCrToBGR_8u_P3C3R), L::kP3, L::kC3, {}, "zyliRGBToYCbCr_8u_P3R"},
      {EXPORT(zyliYCbCrToBGR_8u_P3C4R), L::kP3, L::kAC4, {}, "zyliRGBToYCbCr_8u_P3R"},
      {EXPORT(zyliYCbCrToBGR_709CSC_8u_P3C3R), L::kP3, L::kC3, {}, "zyliRGBToYCbCr_8u_P3R"},
      {EXPORT(zyliYCbCrToBGR_709CSC_8u_P3C4R), L::kP3, L::kAC4, {}, "zyliRGBToYCbCr_8u_P3R"},
      {EXPORT(zyliYUVToRGB_8u_C3R), L::kC3, L::kC3, {}, "zyliRGBToYUV_8u_C3R"},
      {EXPORT(zyliYUVToRGB_8u_C3C4R), L::kC3, L::kAC4, {}, "zyliRGBToYUV_8u_C3R"},
      {EXPORT(zyliYUVToRGB_8u_AC4R), L::kAC4, L::kAC4, {}, "zyliRGBToYUV_8u_AC4R"},
      {EXPORT(zyliYUVToRGB_8u_P3C3R), L::kP3, L::kC3, {}, "zyliRGBToYUV_8u_P3R"},
      {EXPORT(zyliYUVToRGB_8u_P3R), L::kP3, L::kP3, {"R", "G", "B"}, "zyliRGBToYUV_8u_P3R"},
      // Gray from the chart and back to three channels; YCoCg planes (chroma offset by 128).
      // Chroma subsampling: Cb and Cr at half the width (4:2:2), half the width and height (4:2:0).
      {EXPORT(zyliRGBToYCbCr422_8u_C3P3R), L::kC3, L::kP3, {"Y", "Cb", "Cr"}},
      {EXPORT(zyliRGBToYCbCr420_8u_C3P3R), L::kC3, L::kP3, {"Y", "Cb", "Cr"}},
      // 4:2:0 back to RGB: each chroma sample serves its 2x2 block of pixels.
      {EXPORT(zyliYCbCr420ToRGB_8u_P3C3R), L::kP3, L::kC3, {}, "zyliRGBToYCbCr420_8u_C3P3R"},
      // 4:2:2 back to RGB: each chroma sample serves a horizontal pair of pixels.
      {EXPORT(zyliYCbCr422ToRGB_8u_P3C3R), L::kP3, L::kC3, {}, "zyliRGBToYCbCr422_8u_C3P3R"},
      // 4:2:0 chroma up to 4:2:2 by the four-tap vertical filter: the Cb and Cr planes fill the
      // left half of their images at full height, the odd rows interpolated.
      {EXPORT(zyliYCbCr420ToYCbCr422_Filter_8u_P3R), L::kP3, L::kP3, {"Y", "Cb", "Cr"},
       "zyliRGBToYCbCr420_8u_C3P3R"},
      // The same up to 4:2:2 by giving each chroma row to both rows of its pair, and 4:2:2 down
      // to 4:2:0 by keeping the chroma of the upper row of each pair (no filtering).
      {EXPORT(zyliYCbCr420ToYCbCr422_8u_P3R), L::kP3, L::kP3, {"Y", "Cb", "Cr"},
       "zyliRGBToYCbCr420_8u_C3P3R"},
      {EXPORT(zyliYCbCr422ToYCbCr420_8u_P3R), L::kP3, L::kP3, {"Y", "Cb", "Cr"},
       "zyliRGBToYCbCr422_8u_C3P3R"},
      {EXPORT(zyliRGBToGray_8u_C3C1R), L::kC3, L::kC1, {"gray"}},
      {EXPORT(zyliGrayToRGB_8u_C1C3R), L::kC1, L::kC3, {}, "zyliRGBToGray_8u_C3C1R"},
      {EXPORT(zyliRGBToYCoCg_8u_C3P3R), L::kC3, L::kP3, {"Y", "Co", "Cg"}},
      {EXPORT(zyliYCoCgToRGB_8u_P3C3R), L::kP3, L::kC3, {}, "zyliRGBToYCoCg_8u_C3P3R"},
      // Photo YCC and CIE XYZ from the chart and back (YCC comes back darker: its inverse luma
      // scale is not the reciprocal of the forward one, so white returns as 245).
      {EXPORT(zyliRGBToYCC_8u_C3R), L::kC3, L::kC3, {}},
      {EXPORT(zyliYCCToRGB_8u_C3R), L::kC3, L::kC3, {}, "zyliRGBToYCC_8u_C3R"},
      {EXPORT(zyliRGBToXYZ_8u_C3R), L::kC3, L::kC3, {}},
      {EXPORT(zyliXYZToRGB_8u_C3R), L::kC3, L::kC3, {}, "zyliRGBToXYZ_8u_C3R"},
      // HLS and HSV planes of the chart (hue 0..255 around the colour circle) and back.
      {EXPORT(zyliBGRToHLS_8u_C3P3R), L::kC3, L::kP3, {"H", "L", "S"}},
      {EXPORT(zyliHLSToBGR_8u_P3C3R), L::kP3, L::kC3, {}, "zyliBGRToHLS_8u_C3P3R"},
      {EXPORT(zyliRGBToHSV_8u_C3R), L::kC3, L::kC3, {}},
      {EXPORT(zyliHSVToRGB_8u_C3R), L::kC3, L::kC3, {}, "zyliRGBToHSV_8u_C3R"},
      // CIE Lab and LUV of the chart (L, a + 128, b + 128 and the LUV codes as pixels) and back;
      // the chart's bytes are taken as linear RGB.
      {EXPORT(zyliRGBToLab_8u_C3R), L::kC3, L::kC3, {}},
      {EXPORT(zyliLabToRGB_8u_C3R), L::kC3, L::kC3, {}, "zyliRGBToLab_8u_C3R"},
      {EXPORT(zyliRGBToLUV_8u_C3R), L::kC3, L::kC3, {}},
      {EXPORT(zyliLUVToRGB_8u_C3R), L::kC3, L::kC3, {}, "zyliRGBToLUV_8u_C3R"},
      // BT.709 gamma on the chart: forward (linear light to signal: dark tones lifted), and the
      // inverse applied to that result, which gives the chart back within a level or two.
      {EXPORT(zyliGammaFwd_8u_C3R), L::kC3, L::kC3, {}},
      {EXPORT(zyliGammaInv_8u_C3R), L::kC3, L::kC3, {}, "zyliGammaFwd_8u_C3R"},
      // The chart reduced to four levels a channel: plain rounding (bands), Bayer ordered dither
      // (a regular pattern), Floyd-Steinberg and Stucki error diffusion (noise-like grain).
      {"zyliReduceBits_8u_C3R_none", ReduceBitsC3(DitherNone), L::kC3, L::kC3, {}},
      {"zyliReduceBits_8u_C3R_bayer", ReduceBitsC3(DitherBayer), L::kC3, L::kC3, {}},
      {"zyliReduceBits_8u_C3R_floyd_steinberg", ReduceBitsC3(DitherFloydSteinberg), L::kC3,
       L::kC3, {}},
      {"zyliReduceBits_8u_C3R_stucki", ReduceBitsC3(DitherStucki), L::kC3, L::kC3, {}},
      // The chart through an RGGB colour filter (one gray sample a pixel), and full colour back
      // by bilinear, VNG and AHD demosaicing (the VNG picture is B, G, R: red and blue
      // exchanged); the methods differ along the bars' edges and the ramps.
      {"bayer_mosaic_rggb", Mosaic(), L::kC3, L::kC1, {"mosaic"}},
      {"zyliCFAToRGB_8u_C1C3R", Demosaic(0), L::kC3, L::kC3, {}},
      {"zyliCFAToBGRA_VNG_8u_C1C4R", Demosaic(1), L::kC3, L::kAC4, {}},
      {"zyliDemosaicAHD_8u_C1C3R", Demosaic(2), L::kC3, L::kC3, {}},
  };
}
#undef EXPORT

// Writes a binary PGM (channels 1) or PPM (channels 3) of kWidth x kHeight pixels lying
// bytesPerPixel bytes apart, taking the first `channels` bytes of each. Prints the path; returns
// false on failure.
bool WriteNetpbm(const std::filesystem::path& path, const uint8_t* pixels, int bytesPerPixel,
                 int channels) {
  std::vector<char> body;
  body.reserve(static_cast<size_t>(kWidth) * kHeight * channels);
  for (size_t i = 0; i < static_cast<size_t>(kWidth) * kHeight; ++i) {
    body.insert(body.end(), pixels + i * bytesPerPixel, pixels + i * bytesPerPixel + channels);
  }
  std::ofstream file(path, std::ios::binary);
  file << (channels == 1 ? "P5" : "P6") << '\n' << kWidth << ' ' << kHeight << "\n255\n";
  file.write(body.data(), static_cast<std::streamsize>(body.size()));
  file.close();
  if (!file) {
    std::fprintf(stderr, "cannot write %s\n", path.string().c_str());
    return false;
  }
  std::printf("  wrote %s\n", path.string().c_str());
  return true;
}

// Writes an image: pixel order as one PPM of its first three channels, planes as one PGM each.
bool WriteImage(const std::filesystem::path& folder, const std::string& name, const Image& image,
                const std::vector<std::string>& planeNames) {
  if (!IsPlanar(image.layout)) {
    return WriteNetpbm(folder / (name + ".ppm"), image.plane[0], Channels(image.layout), 3);
  }
  bool ok = true;
  for (int k = 0; k < Channels(image.layout); ++k) {
    const std::string suffix =
        k < static_cast<int>(planeNames.size()) ? planeNames[k] : std::to_string(k);
    ok &= WriteNetpbm(folder / (name + "_" + suffix + ".pgm"), image.plane[k], 1, 1);
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path folder = argc > 1 ? argv[1] : "zylcc-demo-out";
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    std::fprintf(stderr, "cannot create %s: %s\n", folder.string().c_str(),
                 error.message().c_str());
    return 1;
  }

  const LibraryVersion* version = zylccGetLibVersion();
  std::printf("%s %s, %dx%d test chart, output in %s\n", version->name, version->versionText,
              kWidth, kHeight, folder.string().c_str());

  // The chart in every source layout the conversions take.
  Image charts[] = {Image(Layout::kC3), Image(Layout::kAC4), Image(Layout::kP3),
                    Image(Layout::kP4)};
  for (Image& chart : charts) DrawChart(chart);
  bool ok = WriteImage(folder, "chart", charts[0], {});

  std::map<std::string, Image> results;  // kept for the conversions that start from them
  for (const Conversion& c : Conversions()) {
    const auto from = c.from != nullptr ? results.find(c.from) : results.end();
    if (c.from != nullptr && (from == results.end() || from->second.layout != c.in)) {
      std::fprintf(stderr, "%s: no %s result to start from\n", c.name, c.from);
      ok = false;
      continue;
    }
    Image& src = c.from != nullptr ? from->second : charts[static_cast<int>(c.in)];
    Image dst(c.out, 255);  // a 4-byte destination keeps its byte 3: start it opaque
    // The first call of a process also picks the vector target for this CPU; time the second.
    Status status = c.call(src, dst);
    const auto start = std::chrono::steady_clock::now();
    if (status == StatusOk) status = c.call(src, dst);
    const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
    std::printf("%-26s %8.1f us  status %d\n", c.name, took.count(), status);
    if (status != StatusOk) {
      std::fprintf(stderr, "%s returned status %d\n", c.name, status);
      ok = false;
      continue;
    }
    ok &= WriteImage(folder, c.name, dst, c.planeNames);
    results.emplace(c.name, std::move(dst));  // the vector's bytes, and the plane pointers, stay
  }
  return ok ? 0 : 1;
}
