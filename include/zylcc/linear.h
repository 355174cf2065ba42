/* zylcc: the version query and the full-resolution linear colour transforms. */
#ifndef ZYLCC_LINEAR_H_
#define ZYLCC_LINEAR_H_

#include "zylcc/types.h"

#ifdef __cplusplus
extern "C" {
#endif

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

#endif /* ZYLCC_LINEAR_H_ */
