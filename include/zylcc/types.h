/* zylcc: the types, status codes and calling convention that every export shares. */
#ifndef ZYLCC_TYPES_H_
#define ZYLCC_TYPES_H_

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

/* A region inside a whole image: its top-left pixel and its size, in pixels. */
typedef struct ImageRect {
  int32_t x;
  int32_t y;
  int32_t width;
  int32_t height;
} ImageRect;

/* The colour pattern of the 2x2 cell at mosaic pixel (0, 0), upper row left to right, then the
 * lower row. A one-column shift maps BGGR and GBRG, RGGB and GRBG onto each other; a one-row
 * shift BGGR and GRBG, RGGB and GBRG. Passed as an int32; other values are rejected. */
typedef int32_t BayerGrid;
enum { BGGR = 0, RGGB = 1, GBRG = 2, GRBG = 3 };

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

#ifdef __cplusplus
} /* extern "C" */
#endif

#endif /* ZYLCC_TYPES_H_ */
