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

/* ---- BGR and RGB to CbYCr 4:2:2 (pixel order Cb Y0 Cr Y1, two bytes a pixel) ----
 * Each horizontal pair of pixels shares one Cb and one Cr; the last pixel of an odd row gets a
 * Cb of its own and its Y (no Cr). "709HDTV": BT.709 luma without an offset, every byte 1..254.
 * Without a tag: BT.601 studio range (Y 16..235, Cb and Cr 16..240). The RGB functions filter
 * chroma [1 2 1]/4 around each pair's first pixel; the Gamma one first passes every channel
 * through the forward BT.709 transfer curve (255 x curve(v/255)). Sources: BGR AC4 (byte 3
 * unused), BGR C3, RGB C3. Any width of 1 or more; steps are not tested. */
Status ZYL_CALL zyliBGRToCbYCr422_709HDTV_8u_AC4C2R(const uint8_t* src, int srcStep, uint8_t* dst,
                                                    int dstStep, ImageSize size);
Status ZYL_CALL zyliBGRToCbYCr422_709HDTV_8u_C3C2R(const uint8_t* src, int srcStep, uint8_t* dst,
                                                   int dstStep, ImageSize size);
Status ZYL_CALL zyliBGRToCbYCr422_8u_AC4C2R(const uint8_t* src, int srcStep, uint8_t* dst,
                                            int dstStep, ImageSize size);
Status ZYL_CALL zyliRGBToCbYCr422Gamma_8u_C3C2R(const uint8_t* src, int srcStep, uint8_t* dst,
                                                int dstStep, ImageSize size);
Status ZYL_CALL zyliRGBToCbYCr422_8u_C3C2R(const uint8_t* src, int srcStep, uint8_t* dst,
                                           int dstStep, ImageSize size);

/* ---- BGR and RGB to YUV 4:2:0 (analog YUV: Y = 0.299R + 0.587G + 0.114B full range,
 * U = 128 + 0.492(B - Y), V = 128 + 0.877(R - Y), V saturated) ----
 * Each 2x2 block of pixels shares one U and one V. P3 destination: planes Y, U, V, the chroma
 * planes floor(width/2) by floor(height/2); with a step each (R forms) or, in the whole-image
 * forms without R, rows width (Y) and width/2 (U, V) bytes apart and source rows 3*width (C3) or
 * width (P3) bytes apart. An odd last row or column is neither read nor written, and the call
 * returns StatusOddSizeWarning. Sources: BGR AC4 (byte 3 unused), RGB C3, RGB P3 (planes R, G, B
 * sharing one step). Luma is truncated. */
Status ZYL_CALL zyliBGRToYUV420_8u_AC4P3R(const uint8_t* src, int srcStep, uint8_t* const dst[3],
                                          const int dstStep[3], ImageSize size);
Status ZYL_CALL zyliRGBToYUV420_8u_C3P3(const uint8_t* src, uint8_t* const dst[3], ImageSize size);
Status ZYL_CALL zyliRGBToYUV420_8u_C3P3R(const uint8_t* src, int srcStep, uint8_t* const dst[3],
                                         const int dstStep[3], ImageSize size);
Status ZYL_CALL zyliRGBToYUV420_8u_P3(const uint8_t* const src[3], uint8_t* const dst[3],
                                      ImageSize size);
Status ZYL_CALL zyliRGBToYUV420_8u_P3R(const uint8_t* const src[3], int srcStep,
                                       uint8_t* const dst[3], const int dstStep[3],
                                       ImageSize size);

/* ---- RGB to YUV 4:2:2 (analog YUV, as the 4:2:0 functions) ----
 * Each horizontal pair of pixels shares one U and one V. C2: two bytes a pixel, Y0 U Y1 V; the
 * last pixel of an odd row gets its Y and a U of its own. P3 destination: planes Y, U, V, the
 * chroma planes ceil(width/2) wide (the last pixel of an odd row has its own U and V); with a
 * step each (R forms) or, in the whole-image forms without R, rows width (Y) and ceil(width/2)
 * (U, V) bytes apart and source rows 3*width (C3) or width (P3) bytes apart. Sources: RGB C3,
 * RGB P3 (planes R, G, B sharing one step). Odd widths return StatusOk. */
Status ZYL_CALL zyliRGBToYUV422_8u_C3C2R(const uint8_t* src, int srcStep, uint8_t* dst,
                                         int dstStep, ImageSize size);
Status ZYL_CALL zyliRGBToYUV422_8u_C3P3(const uint8_t* src, uint8_t* const dst[3], ImageSize size);
Status ZYL_CALL zyliRGBToYUV422_8u_C3P3R(const uint8_t* src, int srcStep, uint8_t* const dst[3],
                                         const int dstStep[3], ImageSize size);
Status ZYL_CALL zyliRGBToYUV422_8u_P3(const uint8_t* const src[3], uint8_t* const dst[3],
                                      ImageSize size);
Status ZYL_CALL zyliRGBToYUV422_8u_P3R(const uint8_t* const src[3], int srcStep,
                                       uint8_t* const dst[3], const int dstStep[3],
                                       ImageSize size);

#ifdef __cplusplus
} /* extern "C" */
#endif

#endif /* ZYLCC_ENCODE_H_ */
