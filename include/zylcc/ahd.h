/* zylcc: Bayer demosaicing by adaptive homogeneity-directed interpolation (8-bit and 16-bit). */
#ifndef ZYLCC_AHD_H_
#define ZYLCC_AHD_H_

#include "zylcc/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Adaptive homogeneity-directed demosaicing of a region of an 8-bit Bayer mosaic (W, H >= 5)
 * into RGB (R, G, B bytes). `src` points at sample (0, 0) of the whole mosaic, `dst` at the
 * destination of the region's first pixel; the destination holds the region only. A negative
 * origin moves to 0 with width and height kept (`dst` then belongs to the moved origin); the
 * region is cut at the right and bottom edges. `workBuffer` is the caller's work area: 30 rows,
 * `workBufferStep` bytes apart, of at least the trimmed width + 6 bytes, of which only those
 * bytes are used; its contents on return are undefined, and concurrent calls need their own.
 * An empty region returns StatusOk before the work area is looked at; then a null work area
 * gives StatusNullPointerError and a step below the trimmed width + 6 StatusStepError. Pixels
 * near the image edges read the mosaic reflected about its first and last rows and columns. */
Status ZYL_CALL zyliDemosaicAHD_8u_C1C3R(const uint8_t* src, ImageRect srcRoi, ImageSize srcSize,
                                         int32_t srcStep, uint8_t* dst, int32_t dstStep,
                                         BayerGrid grid, uint8_t* workBuffer,
                                         int32_t workBufferStep);

/* The same for 16-bit mosaics into three 16-bit samples a pixel: work rows of at least the
 * trimmed width + 6 16-bit elements, `workBufferStep` bytes apart with its lowest bit cleared
 * (a step below 2 x (trimmed width + 6) bytes gives StatusStepError). Every destination row lies
 * exactly `dstStep` bytes after the one before, odd steps included. Steps in bytes. */
Status ZYL_CALL zyliDemosaicAHD_16u_C1C3R(const uint16_t* src, ImageRect srcRoi,
                                          ImageSize srcSize, int32_t srcStep, uint16_t* dst,
                                          int32_t dstStep, BayerGrid grid, uint16_t* workBuffer,
                                          int32_t workBufferStep);

#ifdef __cplusplus
} /* extern "C" */
#endif

#endif /* ZYLCC_AHD_H_ */
