/* zylcc: chroma-subsampling decoders (4:2:2, 4:2:0, 4:1:1 and v210 back to RGB, BGR and gray). */
#ifndef ZYLCC_DECODE_H_
#define ZYLCC_DECODE_H_

#include "zylcc/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- YCbCr and YCrCb 4:2:0 to BGR and RGB (BT.601 studio range unless named 709CSC or
 * 709HDTV), results saturated to 0..255 ----
 * P3: planes Y, Cb, Cr (Y, Cr, Cb for YCrCb) with one step per plane; chroma planes hold one
 * sample per 2x2 block. P2: a Y plane and one plane of interleaved chroma pairs (Cb, Cr; Cr, Cb
 * for YCrCb). C3: 3-byte pixels; C4: 4-byte pixels with `alpha` in byte 3. Only the even part
 * of the region (floor(w/2)·2 by floor(h/2)·2 pixels) is converted: an odd width or height
 * returns StatusOddSizeWarning and leaves the last column or row untouched. The Filter form
 * interpolates chroma horizontally (second pixel of a pair: mean of two samples). */
Status ZYL_CALL zyliYCbCr420ToBGR_709CSC_8u_P3C3R(const uint8_t* const src[3],
                                                  const int srcStep[3], uint8_t* dst, int dstStep,
                                                  ImageSize size);
Status ZYL_CALL zyliYCbCr420ToBGR_709HDTV_8u_P3C4R(const uint8_t* const src[3],
                                                   const int srcStep[3], uint8_t* dst,
                                                   int dstStep, ImageSize size, uint8_t alpha);
Status ZYL_CALL zyliYCbCr420ToBGR_8u_P2C3R(const uint8_t* srcY, int srcYStep,
                                           const uint8_t* srcCbCr, int srcCbCrStep, uint8_t* dst,
                                           int dstStep, ImageSize size);
Status ZYL_CALL zyliYCbCr420ToBGR_8u_P2C4R(const uint8_t* srcY, int srcYStep,
                                           const uint8_t* srcCbCr, int srcCbCrStep, uint8_t* dst,
                                           int dstStep, ImageSize size, uint8_t alpha);
Status ZYL_CALL zyliYCbCr420ToBGR_8u_P3C3R(const uint8_t* const src[3], const int srcStep[3],
                                           uint8_t* dst, int dstStep, ImageSize size);
Status ZYL_CALL zyliYCbCr420ToBGR_8u_P3C4R(const uint8_t* const src[3], const int srcStep[3],
                                           uint8_t* dst, int dstStep, ImageSize size,
                                           uint8_t alpha);
Status ZYL_CALL zyliYCbCr420ToRGB_8u_P2C3R(const uint8_t* srcY, int srcYStep,
                                           const uint8_t* srcCbCr, int srcCbCrStep, uint8_t* dst,
                                           int dstStep, ImageSize size);
Status ZYL_CALL zyliYCbCr420ToRGB_8u_P2C4R(const uint8_t* srcY, int srcYStep,
                                           const uint8_t* srcCbCr, int srcCbCrStep, uint8_t* dst,
                                           int dstStep, ImageSize size, uint8_t alpha);
Status ZYL_CALL zyliYCbCr420ToRGB_8u_P3C3R(const uint8_t* const src[3], const int srcStep[3],
                                           uint8_t* dst, int dstStep, ImageSize size);
Status ZYL_CALL zyliYCrCb420ToBGR_8u_P2C3R(const uint8_t* srcY, int srcYStep,
                                           const uint8_t* srcCrCb, int srcCrCbStep, uint8_t* dst,
                                           int dstStep, ImageSize size);
Status ZYL_CALL zyliYCrCb420ToBGR_8u_P2C4R(const uint8_t* srcY, int srcYStep,
                                           const uint8_t* srcCrCb, int srcCrCbStep, uint8_t* dst,
                                           int dstStep, ImageSize size, uint8_t alpha);
Status ZYL_CALL zyliYCrCb420ToBGR_Filter_8u_P3C4R(const uint8_t* const src[3],
                                                  const int srcStep[3], uint8_t* dst, int dstStep,
                                                  ImageSize size, uint8_t alpha);
Status ZYL_CALL zyliYCrCb420ToRGB_8u_P2C3R(const uint8_t* srcY, int srcYStep,
                                           const uint8_t* srcCrCb, int srcCrCbStep, uint8_t* dst,
                                           int dstStep, ImageSize size);
Status ZYL_CALL zyliYCrCb420ToRGB_8u_P2C4R(const uint8_t* srcY, int srcYStep,
                                           const uint8_t* srcCrCb, int srcCrCbStep, uint8_t* dst,
                                           int dstStep, ImageSize size, uint8_t alpha);
Status ZYL_CALL zyliYCrCb420ToRGB_8u_P3C4R(const uint8_t* const src[3], const int srcStep[3],
                                           uint8_t* dst, int dstStep, ImageSize size,
                                           uint8_t alpha);

/* ---- YCbCr, CbYCr and YCrCb 4:2:2 to BGR, RGB and gray (BT.601 studio range unless named
 * 709HDTV: BT.709 with luma used unscaled), results saturated to 0..255 ----
 * C2: two bytes a pixel, each pair of pixels sharing one chroma pair: Y0 Cb Y1 Cr (YCbCr422),
 * Cb Y0 Cr Y1 (CbYCr422) or Y0 Cr Y1 Cb (YCrCb422); an odd row ends with the first two bytes of
 * a group and its last pixel takes the other chroma byte from the group before. C3: 3-byte
 * pixels; C4: 4-byte pixels with `alpha` in byte 3; C1: the Y bytes; P3 destination: planes R,
 * G, B sharing one step. P3 source: planes Y, Cb, Cr with one step each, chroma floor(w/2) wide;
 * an odd row's last pixel is left untouched. The YCbCr422ToBGR exports need a width of 2. */
Status ZYL_CALL zyliCbYCr422ToBGR_709HDTV_8u_C2C3R(const uint8_t* src, int srcStep, uint8_t* dst,
                                                   int dstStep, ImageSize size);
Status ZYL_CALL zyliCbYCr422ToBGR_709HDTV_8u_C2C4R(const uint8_t* src, int srcStep, uint8_t* dst,
                                                   int dstStep, ImageSize size, uint8_t alpha);
Status ZYL_CALL zyliCbYCr422ToBGR_8u_C2C4R(const uint8_t* src, int srcStep, uint8_t* dst,
                                           int dstStep, ImageSize size, uint8_t alpha);
Status ZYL_CALL zyliCbYCr422ToRGB_8u_C2C3R(const uint8_t* src, int srcStep, uint8_t* dst,
                                           int dstStep, ImageSize size);
Status ZYL_CALL zyliYCbCr422ToBGR_8u_C2C3R(const uint8_t* src, int srcStep, uint8_t* dst,
                                           int dstStep, ImageSize size);
Status ZYL_CALL zyliYCbCr422ToBGR_8u_C2C4R(const uint8_t* src, int srcStep, uint8_t* dst,
                                           int dstStep, ImageSize size, uint8_t alpha);
Status ZYL_CALL zyliYCbCr422ToBGR_8u_P3C3R(const uint8_t* const src[3], const int srcStep[3],
                                           uint8_t* dst, int dstStep, ImageSize size);
Status ZYL_CALL zyliYCbCr422ToGray_8u_C2C1R(const uint8_t* src, int srcStep, uint8_t* dst,
                                            int dstStep, ImageSize size);
Status ZYL_CALL zyliYCbCr422ToRGB_8u_C2C3R(const uint8_t* src, int srcStep, uint8_t* dst,
                                           int dstStep, ImageSize size);
Status ZYL_CALL zyliYCbCr422ToRGB_8u_C2C4R(const uint8_t* src, int srcStep, uint8_t* dst,
                                           int dstStep, ImageSize size, uint8_t alpha);
Status ZYL_CALL zyliYCbCr422ToRGB_8u_C2P3R(const uint8_t* src, int srcStep, uint8_t* const dst[3],
                                           int dstStep, ImageSize size);
Status ZYL_CALL zyliYCbCr422ToRGB_8u_P3C3R(const uint8_t* const src[3], const int srcStep[3],
                                           uint8_t* dst, int dstStep, ImageSize size);
Status ZYL_CALL zyliYCrCb422ToBGR_8u_C2C3R(const uint8_t* src, int srcStep, uint8_t* dst,
                                           int dstStep, ImageSize size);
Status ZYL_CALL zyliYCrCb422ToBGR_8u_C2C4R(const uint8_t* src, int srcStep, uint8_t* dst,
                                           int dstStep, ImageSize size, uint8_t alpha);
Status ZYL_CALL zyliYCrCb422ToRGB_8u_C2C3R(const uint8_t* src, int srcStep, uint8_t* dst,
                                           int dstStep, ImageSize size);
Status ZYL_CALL zyliYCrCb422ToRGB_8u_C2C4R(const uint8_t* src, int srcStep, uint8_t* dst,
                                           int dstStep, ImageSize size, uint8_t alpha);
Status ZYL_CALL zyliYCrCb422ToRGB_8u_C2P3R(const uint8_t* src, int srcStep, uint8_t* const dst[3],
                                           int dstStep, ImageSize size);

/* ---- YCbCr 4:1:1 to BGR (BT.601 studio range) ----
 * P3: planes Y, Cb, Cr with one step each; chroma sample k serves pixels 4k..4k+3, and the 1 to 3
 * pixels after the last whole group of four take the last whole group's sample. C3: B, G, R;
 * C4: B, G, R, `alpha`. Width 4 or more. */
Status ZYL_CALL zyliYCbCr411ToBGR_8u_P3C3R(const uint8_t* const src[3], const int srcStep[3],
                                           uint8_t* dst, int dstStep, ImageSize size);
Status ZYL_CALL zyliYCbCr411ToBGR_8u_P3C4R(const uint8_t* const src[3], const int srcStep[3],
                                           uint8_t* dst, int dstStep, ImageSize size,
                                           uint8_t alpha);

/* ---- YUV 4:2:0 and 4:2:2 to RGB and BGR (analog YUV, luma without offset), results saturated
 * to 0..255 ----
 * C2: Y0 U Y1 V. P3 source: planes Y, U, V with one step each, or (names without R) packed row
 * after row with no gaps. 4:2:2 chroma rows hold ceil(w/2) samples; 4:2:0 chroma rows
 * floor(w/2), each serving a 2x2 block, and only the even part of the region is converted (an
 * odd width or height returns StatusOddSizeWarning and leaves the last column or row untouched;
 * YUV420ToBGR needs 2x2). Destinations: C3 (R, G, B; B, G, R for YUV420ToBGR), AC4 (R, G, B, 0)
 * and P3 (planes R, G, B sharing one step, or packed). */
Status ZYL_CALL zyliYUV420ToBGR_8u_P3C3R(const uint8_t* const src[3], const int srcStep[3],
                                         uint8_t* dst, int dstStep, ImageSize size);
Status ZYL_CALL zyliYUV420ToRGB_8u_P3(const uint8_t* const src[3], uint8_t* const dst[3],
                                      ImageSize size);
Status ZYL_CALL zyliYUV420ToRGB_8u_P3AC4R(const uint8_t* const src[3], const int srcStep[3],
                                          uint8_t* dst, int dstStep, ImageSize size);
Status ZYL_CALL zyliYUV420ToRGB_8u_P3C3(const uint8_t* const src[3], uint8_t* dst, ImageSize size);
Status ZYL_CALL zyliYUV420ToRGB_8u_P3C3R(const uint8_t* const src[3], const int srcStep[3],
                                         uint8_t* dst, int dstStep, ImageSize size);
Status ZYL_CALL zyliYUV420ToRGB_8u_P3R(const uint8_t* const src[3], const int srcStep[3],
                                       uint8_t* const dst[3], int dstStep, ImageSize size);
Status ZYL_CALL zyliYUV422ToRGB_8u_C2C3R(const uint8_t* src, int srcStep, uint8_t* dst,
                                         int dstStep, ImageSize size);
Status ZYL_CALL zyliYUV422ToRGB_8u_P3(const uint8_t* const src[3], uint8_t* const dst[3],
                                      ImageSize size);
Status ZYL_CALL zyliYUV422ToRGB_8u_P3AC4R(const uint8_t* const src[3], const int srcStep[3],
                                          uint8_t* dst, int dstStep, ImageSize size);
Status ZYL_CALL zyliYUV422ToRGB_8u_P3C3(const uint8_t* const src[3], uint8_t* dst, ImageSize size);
Status ZYL_CALL zyliYUV422ToRGB_8u_P3C3R(const uint8_t* const src[3], const int srcStep[3],
                                         uint8_t* dst, int dstStep, ImageSize size);
Status ZYL_CALL zyliYUV422ToRGB_8u_P3R(const uint8_t* const src[3], const int srcStep[3],
                                       uint8_t* const dst[3], int dstStep, ImageSize size);

/* ---- v210 (10-bit 4:2:2, six pixels in four little-endian 32-bit words) to 16-bit elements ----
 * Steps count elements: 32-bit source words and 16-bit destination elements, both 1 or more.
 * Colour: BT.709 "709HDTV" in single precision on 10-bit samples (chroma centred on 512), each
 * result rounded half to even whatever the rounding mode, clamped to 0..1023 and reduced to its
 * top 5 (red, blue) or 6 (green) bits; BGR packs B in bits 0-4, G in 5-10, R in 11-15, RGB the
 * reverse. Gray: the 10-bit Y of each pixel. */
Status ZYL_CALL zyliYUV422v210ToBGR_709HDTV_32u16u_C3(const uint32_t* src, int srcStep,
                                                      uint16_t* dst, int dstStep, ImageSize size);
Status ZYL_CALL zyliYUV422v210ToGray_709HDTV_32u16u_C3C1(const uint32_t* src, int srcStep,
                                                         uint16_t* dst, int dstStep,
                                                         ImageSize size);
Status ZYL_CALL zyliYUV422v210ToRGB_709HDTV_32u16u_C3(const uint32_t* src, int srcStep,
                                                      uint16_t* dst, int dstStep, ImageSize size);

#ifdef __cplusplus
} /* extern "C" */
#endif

#endif /* ZYLCC_DECODE_H_ */
