/* zylcc: colour-conversion primitives for raster images.
 *
 * Every function works on caller-owned memory: an image is a pointer to its first pixel (or an
 * array of plane pointers), a signed row step in bytes and a region size. Functions check their
 * arguments, convert the whole region and return a Status; a failing check writes nothing.
 * The library keeps no state, allocates nothing and starts no threads.
 */
#ifndef ZYLCC_H_
#define ZYLCC_H_

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Calling convention of every export: stdcall on 32-bit Windows, the platform's default
 * elsewhere. */
#if defined(_WIN32) && (defined(__i386__) || defined(_M_IX86))
#define ZYL_CALL __stdcall
#else
#define ZYL_CALL
#endif

/* Result of every export except the version query: 0 success, > 0 warning, < 0 error. */
typedef int32_t Status;
enum {
  StatusOk = 0,
  StatusNegativeReferenceWarning = 1,
  StatusOddSizeWarning = 35,
  StatusBayerGridError = -5,
  StatusSizeError = -6,
  StatusNullPointerError = -8,
  StatusStepError = -16,
  StatusChannelLayoutError = -47,
  StatusValueRangeError = -49,
  StatusLevelCountError = -54,
  StatusNoiseError = -55,
  StatusDitherTypeError = -224
};

/* Region size in pixels of the full-resolution (luma) grid, passed by value, width first. */
typedef struct ImageSize {
  int32_t width;
  int32_t height;
} ImageSize;

/* Size type of the large-size twins (names ending in _L): the same two int32 values. */
typedef ImageSize ImageSizeL;

/* The record returned by zylccGetLibVersion: constant for the life of the process. */
typedef struct LibraryVersion {
  int32_t major;
  int32_t minor;
  int32_t update;
  uint32_t revision;
  char cpuCode[4];
  const char* name;
  const char* versionText;
  const char* buildDate;
} LibraryVersion;

/* Returns the library's version record; never null, the same pointer on every call. */
const LibraryVersion* ZYL_CALL zylccGetLibVersion(void);

/* ---- RGB to YCbCr, BT.601 studio range (Y 16..235, Cb and Cr 16..240) ----
 * C3: R,G,B pixels to Y,Cb,Cr pixels. AC4: 4-byte pixels; the source's byte 3 is ignored and the
 * destination's byte 3 is kept. P3: three planes sharing one step (R,G,B or Y,Cb,Cr). */
Status ZYL_CALL zyliRGBToYCbCr_8u_C3R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep,
                                      ImageSize size);
Status ZYL_CALL zyliRGBToYCbCr_8u_AC4R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep,
                                       ImageSize size);
Status ZYL_CALL zyliRGBToYCbCr_8u_C3P3R(const uint8_t* src, int srcStep, uint8_t* const dst[3],
                                        int dstStep, ImageSize size);
Status ZYL_CALL zyliRGBToYCbCr_8u_AC4P3R(const uint8_t* src, int srcStep, uint8_t* const dst[3],
                                         int dstStep, ImageSize size);
Status ZYL_CALL zyliRGBToYCbCr_8u_P3R(const uint8_t* const src[3], int srcStep,
                                      uint8_t* const dst[3], int dstStep, ImageSize size);

/* ---- RGB to analog YUV (Y = 0.299R + 0.587G + 0.114B, U = 128 + 0.492(B - Y),
 * V = 128 + 0.877(R - Y), V saturated) ----
 * AC4P4R writes Y, U, V and the source's byte 3 into four planes. */
Status ZYL_CALL zyliRGBToYUV_8u_C3R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep,
                                    ImageSize size);
Status ZYL_CALL zyliRGBToYUV_8u_AC4R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep,
                                     ImageSize size);
Status ZYL_CALL zyliRGBToYUV_8u_C3P3R(const uint8_t* src, int srcStep, uint8_t* const dst[3],
                                      int dstStep, ImageSize size);
Status ZYL_CALL zyliRGBToYUV_8u_AC4P4R(const uint8_t* src, int srcStep, uint8_t* const dst[4],
                                       int dstStep, ImageSize size);
Status ZYL_CALL zyliRGBToYUV_8u_P3R(const uint8_t* const src[3], int srcStep,
                                    uint8_t* const dst[3], int dstStep, ImageSize size);

#ifdef __cplusplus
} /* extern "C" */
#endif

#endif /* ZYLCC_H_ */
