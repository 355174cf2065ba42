/* zylcc: chroma-subsampling encoders (RGB and BGR to 4:2:2, 4:2:0 and 4:1:1 YCbCr, YCrCb and YUV). */
#ifndef ZYLCC_ENCODE_H_
#define ZYLCC_ENCODE_H_

#include "zylcc/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- RGB and BGR to YCbCr 4:2:2 and YCrCb 4:2:2, BT.601 studio range (Y 16..235, Cb and Cr
 * 16..240) ----
 * Each horizontal pair of pixels shares one Cb and one Cr. C2: two bytes a pixel, Y0 Cb Y1 Cr
 * (YCbCr422) or Y0 Cr Y1 Cb (YCrCb422); an odd row's last pixel is left out. P3: planes Y, Cb, Cr
 * with a step each, the chroma planes floor(width/2) wide; an odd row's last pixel gets its Y.
 * Sources: BGR C3 (B, G, R), BGR AC4 (byte 3 unused), RGB C3, RGB P3 (planes R, G, B sharing one
 * step). The BGR functions and RGBToYCbCr422_8u_C3P3R need a width of 2 or more. */
Status ZYL_CALL zyliBGRToYCbCr422_8u_AC4C2R(const uint8_t* src, int srcStep, uint8_t* dst,
                                            int dstStep, ImageSize size);
Status ZYL_CALL zyliBGRToYCbCr422_8u_AC4P3R(const uint8_t* src, int srcStep,
                                            uint8_t* const dst[3], const int dstStep[3],
                                            ImageSize size);
Status ZYL_CALL zyliBGRToYCbCr422_8u_C3C2R(const uint8_t* src, int srcStep, uint8_t* dst,
                                           int dstStep, ImageSize size);
Status ZYL_CALL zyliBGRToYCbCr422_8u_C3P3R(const uint8_t* src, int srcStep, uint8_t* const dst[3],
                                           const int dstStep[3], ImageSize size);
Status ZYL_CALL zyliRGBToYCbCr422_8u_C3C2R(const uint8_t* src, int srcStep, uint8_t* dst,
                                           int dstStep, ImageSize size);
Status ZYL_CALL zyliRGBToYCbCr422_8u_C3P3R(const uint8_t* src, int srcStep, uint8_t* const dst[3],
                                           const int dstStep[3], ImageSize size);
Status ZYL_CALL zyliRGBToYCbCr422_8u_P3C2R(const uint8_t* const src[3], int srcStep, uint8_t* dst,
                                           int dstStep, ImageSize size);
Status ZYL_CALL zyliRGBToYCrCb422_8u_C3C2R(const uint8_t* src, int srcStep, uint8_t* dst,
                                           int dstStep, ImageSize size);
Status ZYL_CALL zyliRGBToYCrCb422_8u_P3C2R(const uint8_t* const src[3], int srcStep, uint8_t* dst,
                                           int dstStep, ImageSize size);

/* ---- RGB and BGR to YCbCr 4:2:0 and YCrCb 4:2:0: BT.601 and "709CSC" studio range, "709HDTV"
 * (every byte 1..254) ----
 * Each 2x2 block of pixels shares one Cb and one Cr. P3: planes Y, Cb, Cr (YCrCb420: Y, Cr, Cb)
 * with a step each, the chroma planes floor(width/2) by floor(height/2). P2: a Y plane and one
 * plane of Cb, Cr pairs (2·floor(width/2) bytes a row). An odd last row or column is neither
 * read nor written, and the call returns StatusOddSizeWarning. Sources: BGR C3, BGR AC4 (byte 3
 * unused), RGB C3, RGB C4 and AC4 (byte 3 unused). The BGR P2 functions without a tag and the
 * RGB YCbCr420 functions accept 1x1; the others need 2x2. */
Status ZYL_CALL zyliBGRToYCbCr420_709CSC_8u_AC4P2R(const uint8_t* src, int srcStep, uint8_t* dstY,
                                                   int dstYStep, uint8_t* dstCbCr,
                                                   int dstCbCrStep, ImageSize size);
Status ZYL_CALL zyliBGRToYCbCr420_709CSC_8u_AC4P3R(const uint8_t* src, int srcStep,
                                                   uint8_t* const dst[3], const int dstStep[3],
                                                   ImageSize size);
Status ZYL_CALL zyliBGRToYCbCr420_709CSC_8u_C3P2R(const uint8_t* src, int srcStep, uint8_t* dstY,
                                                  int dstYStep, uint8_t* dstCbCr, int dstCbCrStep,
                                                  ImageSize size);
Status ZYL_CALL zyliBGRToYCbCr420_709CSC_8u_C3P3R(const uint8_t* src, int srcStep,
                                                  uint8_t* const dst[3], const int dstStep[3],
                                                  ImageSize size);
Status ZYL_CALL zyliBGRToYCbCr420_709HDTV_8u_AC4P3R(const uint8_t* src, int srcStep,
                                                    uint8_t* const dst[3], const int dstStep[3],
                                                    ImageSize size);
Status ZYL_CALL zyliBGRToYCbCr420_8u_AC4P2R(const uint8_t* src, int srcStep, uint8_t* dstY,
                                            int dstYStep, uint8_t* dstCbCr, int dstCbCrStep,
                                            ImageSize size);
Status ZYL_CALL zyliBGRToYCbCr420_8u_AC4P3R(const uint8_t* src, int srcStep,
                                            uint8_t* const dst[3], const int dstStep[3],
                                            ImageSize size);
Status ZYL_CALL zyliBGRToYCbCr420_8u_C3P2R(const uint8_t* src, int srcStep, uint8_t* dstY,
                                           int dstYStep, uint8_t* dstCbCr, int dstCbCrStep,
                                           ImageSize size);
Status ZYL_CALL zyliBGRToYCbCr420_8u_C3P3R(const uint8_t* src, int srcStep, uint8_t* const dst[3],
                                           const int dstStep[3], ImageSize size);
Status ZYL_CALL zyliBGRToYCrCb420_709CSC_8u_AC4P3R(const uint8_t* src, int srcStep,
                                                   uint8_t* const dst[3], const int dstStep[3],
                                                   ImageSize size);
Status ZYL_CALL zyliBGRToYCrCb420_709CSC_8u_C3P3R(const uint8_t* src, int srcStep,
                                                  uint8_t* const dst[3], const int dstStep[3],
                                                  ImageSize size);
Status ZYL_CALL zyliBGRToYCrCb420_8u_AC4P3R(const uint8_t* src, int srcStep,
                                            uint8_t* const dst[3], const int dstStep[3],
                                            ImageSize size);
Status ZYL_CALL zyliBGRToYCrCb420_8u_C3P3R(const uint8_t* src, int srcStep, uint8_t* const dst[3],
                                           const int dstStep[3], ImageSize size);
Status ZYL_CALL zyliRGBToYCbCr420_8u_C3P2R(const uint8_t* src, int srcStep, uint8_t* dstY,
                                           int dstYStep, uint8_t* dstCbCr, int dstCbCrStep,
                                           ImageSize size);
Status ZYL_CALL zyliRGBToYCbCr420_8u_C3P3R(const uint8_t* src, int srcStep, uint8_t* const dst[3],
                                           const int dstStep[3], ImageSize size);
Status ZYL_CALL zyliRGBToYCbCr420_8u_C4P2R(const uint8_t* src, int srcStep, uint8_t* dstY,
                                           int dstYStep, uint8_t* dstCbCr, int dstCbCrStep,
                                           ImageSize size);
Status ZYL_CALL zyliRGBToYCrCb420_8u_AC4P3R(const uint8_t* src, int srcStep,
                                            uint8_t* const dst[3], const int dstStep[3],
                                            ImageSize size);

/* ---- BGR to YCbCr 4:1:1, BT.601 studio range ----
 * Each horizontal group of four pixels shares one Cb and one Cr. P3: planes Y, Cb, Cr with a step
 * each, the chroma planes floor(width/4) wide. Width at least 4; the pixels after the last whole
 * group get no chroma (AC4 writes their Y, C3 leaves them) and the call returns
 * StatusOddSizeWarning. */
Status ZYL_CALL zyliBGRToYCbCr411_8u_AC4P3R(const uint8_t* src, int srcStep,
                                            uint8_t* const dst[3], const int dstStep[3],
                                            ImageSize size);
Status ZYL_CALL zyliBGRToYCbCr411_8u_C3P3R(const uint8_t* src, int srcStep, uint8_t* const dst[3],
                                           const int dstStep[3], ImageSize size);

#ifdef __cplusplus
} /* extern "C" */
#endif

#endif /* ZYLCC_ENCODE_H_ */
