/* zylcc: Bayer demosaicing by edge-directed bilinear and VNG interpolation. */
#ifndef ZYLCC_DEMOSAIC_H_
#define ZYLCC_DEMOSAIC_H_

#include "zylcc/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Edge-directed bilinear demosaicing of a region of a one-channel Bayer mosaic into RGB (R, G,
 * B per pixel, of the mosaic's element type). `src` points at sample (0, 0) of the whole
 * W x H mosaic (W, H >= 2), `srcRoi` is the region in mosaic coordinates, `dst` the destination
 * pixel of its first pixel; the destination holds the region only. The region is cut at the
 * right and bottom image edges; a negative origin is moved onto the image, `dst` moving with it.
 * Steps in bytes (16-bit: rows at the step rounded down to an even number of bytes). Pixels with
 * two rows and columns of mosaic on every side choose green along the smaller gradient of their
 * own colour; the two-pixel frame along the image edge is plain bilinear over the neighbours
 * that exist. `reserved` is not read. */
Status ZYL_CALL zyliCFAToRGB_8u_C1C3R(const uint8_t* src, ImageRect srcRoi, ImageSize srcSize,
                                      int32_t srcStep, uint8_t* dst, int32_t dstStep,
                                      BayerGrid grid, int32_t reserved);
Status ZYL_CALL zyliCFAToRGB_16u_C1C3R(const uint16_t* src, ImageRect srcRoi, ImageSize srcSize,
                                       int32_t srcStep, uint16_t* dst, int32_t dstStep,
                                       BayerGrid grid, int32_t reserved);

/* Variable-number-of-gradients demosaicing of a region of a Bayer mosaic (W, H >= 5) into BGRA:
 * B, G, R written, the destination's fourth sample kept. `scale` (null: none) holds factors for
 * B, G, R (products of 2^31 or more give the maximum, NaN products 0). Steps in bytes, used
 * unchanged for both depths. The divisions and the scaling convert in the caller's SSE rounding
 * mode, which is never changed. The interior (two pixels from every image edge) is computed;
 * region pixels in the two-pixel frame copy all four samples of the nearest interior pixel of
 * the region. A region without interior pixels gives each of its pixels inside the image the
 * B, G, R of the image pixel at its position clamped to [2, W - 3] x [2, H - 3]. A negative
 * origin is moved onto the image, `dst` moving with it. The region is not cut at the right or
 * bottom: its pixels beyond the image stay untouched, except that the replicated top and bottom
 * rows span the region's whole width and there carry what the destination held in the nearest
 * interior row. The _L forms are the same functions. */
Status ZYL_CALL zyliCFAToBGRA_VNG_8u_C1C4R(const uint8_t* src, ImageRect srcRoi,
                                           ImageSize srcSize, int32_t srcStep,
                                           const float* scale, uint8_t* dst, int32_t dstStep,
                                           BayerGrid grid);
Status ZYL_CALL zyliCFAToBGRA_VNG_16u_C1C4R(const uint16_t* src, ImageRect srcRoi,
                                            ImageSize srcSize, int32_t srcStep,
                                            const float* scale, uint16_t* dst, int32_t dstStep,
                                            BayerGrid grid);
Status ZYL_CALL zyliCFAToBGRA_VNG_8u_C1C4R_L(const uint8_t* src, ImageRect srcRoi,
                                             ImageSizeL srcSize, int32_t srcStep,
                                             const float* scale, uint8_t* dst, int32_t dstStep,
                                             BayerGrid grid);
Status ZYL_CALL zyliCFAToBGRA_VNG_16u_C1C4R_L(const uint16_t* src, ImageRect srcRoi,
                                              ImageSizeL srcSize, int32_t srcStep,
                                              const float* scale, uint16_t* dst, int32_t dstStep,
                                              BayerGrid grid);

#ifdef __cplusplus
} /* extern "C" */
#endif

#endif /* ZYLCC_DEMOSAIC_H_ */
