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

/* ---- RGB to Photo YCC and back (Y' = 0.7132668Y with Y = 0.299R + 0.587G + 0.114B,
 * C1 = 0.4368627(B - Y) + 156/255, C2 = 0.5319216(R - Y) + 137/255 on 0..1 data) ----
 * 8u: 0..255 (C1, C2 offsets 156, 137); 16u: 0..65535 (offsets 40092, 35209); 16s: the 16u
 * forms on s + 32768; 32f: nominally 0..1, not clamped forward, clamped to 0..1 back.
 * C3: three channels a pixel; AC4: four, the source's channel 3 ignored and the destination's
 * kept. Steps are byte distances, shifted down to whole elements. */
Status ZYL_CALL zyliRGBToYCC_8u_C3R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep,
                                    ImageSize size);
Status ZYL_CALL zyliRGBToYCC_8u_AC4R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep,
                                     ImageSize size);
Status ZYL_CALL zyliRGBToYCC_16u_C3R(const uint16_t* src, int srcStep, uint16_t* dst, int dstStep,
                                     ImageSize size);
Status ZYL_CALL zyliRGBToYCC_16u_AC4R(const uint16_t* src, int srcStep, uint16_t* dst, int dstStep,
                                      ImageSize size);
Status ZYL_CALL zyliRGBToYCC_16s_C3R(const int16_t* src, int srcStep, int16_t* dst, int dstStep,
                                     ImageSize size);
Status ZYL_CALL zyliRGBToYCC_16s_AC4R(const int16_t* src, int srcStep, int16_t* dst, int dstStep,
                                      ImageSize size);
Status ZYL_CALL zyliRGBToYCC_32f_C3R(const float* src, int srcStep, float* dst, int dstStep,
                                     ImageSize size);
Status ZYL_CALL zyliRGBToYCC_32f_AC4R(const float* src, int srcStep, float* dst, int dstStep,
                                      ImageSize size);
Status ZYL_CALL zyliYCCToRGB_8u_C3R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep,
                                    ImageSize size);
Status ZYL_CALL zyliYCCToRGB_8u_AC4R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep,
                                     ImageSize size);
Status ZYL_CALL zyliYCCToRGB_16u_C3R(const uint16_t* src, int srcStep, uint16_t* dst, int dstStep,
                                     ImageSize size);
Status ZYL_CALL zyliYCCToRGB_16u_AC4R(const uint16_t* src, int srcStep, uint16_t* dst, int dstStep,
                                      ImageSize size);
Status ZYL_CALL zyliYCCToRGB_16s_C3R(const int16_t* src, int srcStep, int16_t* dst, int dstStep,
                                     ImageSize size);
Status ZYL_CALL zyliYCCToRGB_16s_AC4R(const int16_t* src, int srcStep, int16_t* dst, int dstStep,
                                      ImageSize size);
Status ZYL_CALL zyliYCCToRGB_32f_C3R(const float* src, int srcStep, float* dst, int dstStep,
                                     ImageSize size);
Status ZYL_CALL zyliYCCToRGB_32f_AC4R(const float* src, int srcStep, float* dst, int dstStep,
                                      ImageSize size);

/* ---- YCbCr to RGB and BGR, studio range (Y 16..235, Cb and Cr centred on 128), results
 * saturated to 0..255; BT.601 unless named 709CSC (BT.709) ----
 * P3: three planes Y, Cb, Cr sharing one step (P3R: to planes R, G, B). C3: Y,Cb,Cr pixels.
 * AC4: 4-byte pixels; the source's byte 3 is not read and the destination's is kept. C4
 * destinations: R,G,B (or B,G,R) and `alpha` in byte 3 of every pixel. */
Status ZYL_CALL zyliYCbCrToBGR_709CSC_8u_P3C3R(const uint8_t* const src[3], int srcStep,
                                               uint8_t* dst, int dstStep, ImageSize size);
Status ZYL_CALL zyliYCbCrToBGR_709CSC_8u_P3C4R(const uint8_t* const src[3], int srcStep,
                                               uint8_t* dst, int dstStep, ImageSize size,
                                               uint8_t alpha);
Status ZYL_CALL zyliYCbCrToBGR_8u_P3C3R(const uint8_t* const src[3], int srcStep, uint8_t* dst,
                                        int dstStep, ImageSize size);
Status ZYL_CALL zyliYCbCrToBGR_8u_P3C4R(const uint8_t* const src[3], int srcStep, uint8_t* dst,
                                        int dstStep, ImageSize size, uint8_t alpha);
Status ZYL_CALL zyliYCbCrToRGB_8u_AC4R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep,
                                       ImageSize size);
Status ZYL_CALL zyliYCbCrToRGB_8u_C3R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep,
                                      ImageSize size);
Status ZYL_CALL zyliYCbCrToRGB_8u_P3C3R(const uint8_t* const src[3], int srcStep, uint8_t* dst,
                                        int dstStep, ImageSize size);
Status ZYL_CALL zyliYCbCrToRGB_8u_P3C4R(const uint8_t* const src[3], int srcStep, uint8_t* dst,
                                        int dstStep, ImageSize size, uint8_t alpha);
Status ZYL_CALL zyliYCbCrToRGB_8u_P3R(const uint8_t* const src[3], int srcStep,
                                      uint8_t* const dst[3], int dstStep, ImageSize size);

/* ---- Analog YUV to RGB (R = Y + 1.140(V - 128), G = Y - 0.394(U - 128) - 0.581(V - 128),
 * B = Y + 2.032(U - 128)), results saturated to 0..255 ----
 * C3: Y,U,V pixels to R,G,B pixels; C3C4R writes `alpha` to byte 3 of every pixel. AC4: the
 * source's byte 3 is not read and the destination's is kept. P3: planes Y, U, V (P3R: to planes
 * R, G, B) sharing one step. */
Status ZYL_CALL zyliYUVToRGB_8u_AC4R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep,
                                     ImageSize size);
Status ZYL_CALL zyliYUVToRGB_8u_C3C4R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep,
                                      ImageSize size, uint8_t alpha);
Status ZYL_CALL zyliYUVToRGB_8u_C3R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep,
                                    ImageSize size);
Status ZYL_CALL zyliYUVToRGB_8u_P3C3R(const uint8_t* const src[3], int srcStep, uint8_t* dst,
                                      int dstStep, ImageSize size);
Status ZYL_CALL zyliYUVToRGB_8u_P3R(const uint8_t* const src[3], int srcStep,
                                    uint8_t* const dst[3], int dstStep, ImageSize size);

/* ---- Colour to gray: g = w0·c0 + w1·c1 + w2·c2 over channels 0, 1, 2 ----
 * ColorToGray takes three weights (float64 for 64f); null `weights`, and RGBToGray, use 0.299,
 * 0.587, 0.114 (the float32 values, widened for 64f). 8u weights are turned into 15-bit
 * fractions; 16u and 16s (computed on c + 32768) sum in float32 and round by the current
 * rounding mode; integer results saturate. C3C1R: three channels a pixel; AC4C1R: four, channel
 * 3 ignored. Steps are byte distances (16u, 16s, 32f: shifted down to whole elements). */
Status ZYL_CALL zyliColorToGray_16s_AC4C1R(const int16_t* src, int srcStep, int16_t* dst,
                                           int dstStep, ImageSize size, const float weights[3]);
Status ZYL_CALL zyliColorToGray_16s_C3C1R(const int16_t* src, int srcStep, int16_t* dst,
                                          int dstStep, ImageSize size, const float weights[3]);
Status ZYL_CALL zyliColorToGray_16u_AC4C1R(const uint16_t* src, int srcStep, uint16_t* dst,
                                           int dstStep, ImageSize size, const float weights[3]);
Status ZYL_CALL zyliColorToGray_16u_C3C1R(const uint16_t* src, int srcStep, uint16_t* dst,
                                          int dstStep, ImageSize size, const float weights[3]);
Status ZYL_CALL zyliColorToGray_32f_AC4C1R(const float* src, int srcStep, float* dst, int dstStep,
                                           ImageSize size, const float weights[3]);
Status ZYL_CALL zyliColorToGray_32f_C3C1R(const float* src, int srcStep, float* dst, int dstStep,
                                          ImageSize size, const float weights[3]);
Status ZYL_CALL zyliColorToGray_64f_AC4C1R(const double* src, int srcStep, double* dst,
                                           int dstStep, ImageSize size, const double weights[3]);
Status ZYL_CALL zyliColorToGray_64f_C3C1R(const double* src, int srcStep, double* dst,
                                          int dstStep, ImageSize size, const double weights[3]);
Status ZYL_CALL zyliColorToGray_8u_AC4C1R(const uint8_t* src, int srcStep, uint8_t* dst,
                                          int dstStep, ImageSize size, const float weights[3]);
Status ZYL_CALL zyliColorToGray_8u_C3C1R(const uint8_t* src, int srcStep, uint8_t* dst,
                                         int dstStep, ImageSize size, const float weights[3]);
Status ZYL_CALL zyliRGBToGray_16s_AC4C1R(const int16_t* src, int srcStep, int16_t* dst,
                                         int dstStep, ImageSize size);
Status ZYL_CALL zyliRGBToGray_16s_C3C1R(const int16_t* src, int srcStep, int16_t* dst,
                                        int dstStep, ImageSize size);
Status ZYL_CALL zyliRGBToGray_16u_AC4C1R(const uint16_t* src, int srcStep, uint16_t* dst,
                                         int dstStep, ImageSize size);
Status ZYL_CALL zyliRGBToGray_16u_C3C1R(const uint16_t* src, int srcStep, uint16_t* dst,
                                        int dstStep, ImageSize size);
Status ZYL_CALL zyliRGBToGray_32f_AC4C1R(const float* src, int srcStep, float* dst, int dstStep,
                                         ImageSize size);
Status ZYL_CALL zyliRGBToGray_32f_C3C1R(const float* src, int srcStep, float* dst, int dstStep,
                                        ImageSize size);
Status ZYL_CALL zyliRGBToGray_8u_AC4C1R(const uint8_t* src, int srcStep, uint8_t* dst,
                                        int dstStep, ImageSize size);
Status ZYL_CALL zyliRGBToGray_8u_C3C1R(const uint8_t* src, int srcStep, uint8_t* dst,
                                       int dstStep, ImageSize size);

/* ---- Gray to RGB: each gray element copied to channels 0, 1, 2 (bit for bit) ----
 * C1C3R: three channels a pixel; C1C4R: four, `alpha` in channel 3. Steps are byte distances
 * used unchanged for every element type (rows may lie at odd addresses). */
Status ZYL_CALL zyliGrayToRGB_16u_C1C3R(const uint16_t* src, int srcStep, uint16_t* dst,
                                        int dstStep, ImageSize size);
Status ZYL_CALL zyliGrayToRGB_16u_C1C4R(const uint16_t* src, int srcStep, uint16_t* dst,
                                        int dstStep, ImageSize size, uint16_t alpha);
Status ZYL_CALL zyliGrayToRGB_32f_C1C3R(const float* src, int srcStep, float* dst, int dstStep,
                                        ImageSize size);
Status ZYL_CALL zyliGrayToRGB_32f_C1C4R(const float* src, int srcStep, float* dst, int dstStep,
                                        ImageSize size, float alpha);
Status ZYL_CALL zyliGrayToRGB_8u_C1C3R(const uint8_t* src, int srcStep, uint8_t* dst,
                                       int dstStep, ImageSize size);
Status ZYL_CALL zyliGrayToRGB_8u_C1C4R(const uint8_t* src, int srcStep, uint8_t* dst,
                                       int dstStep, ImageSize size, uint8_t alpha);

/* ---- Linear RGB (BT.709 primaries, D65 white) to CIE XYZ and back ----
 * X = 0.412453R + 0.35758G + 0.180423B, Y = 0.212671R + 0.71516G + 0.072169B,
 * Z = 0.019334R + 0.119193G + 0.950227B; the inverse matrix back. 8u in fixed point, saturated;
 * 16u and 16s (on s + 32768) in float, truncated and saturated; 32f: forward clamps only Z to
 * 0..1, inverse clamps R, G, B to 0..1. C3 and AC4 as for Photo YCC (destination channel 3
 * kept); steps are byte distances, shifted down to whole elements. */
Status ZYL_CALL zyliRGBToXYZ_8u_C3R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep,
                                    ImageSize size);
Status ZYL_CALL zyliRGBToXYZ_8u_AC4R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep,
                                     ImageSize size);
Status ZYL_CALL zyliRGBToXYZ_16u_C3R(const uint16_t* src, int srcStep, uint16_t* dst, int dstStep,
                                     ImageSize size);
Status ZYL_CALL zyliRGBToXYZ_16u_AC4R(const uint16_t* src, int srcStep, uint16_t* dst, int dstStep,
                                      ImageSize size);
Status ZYL_CALL zyliRGBToXYZ_16s_C3R(const int16_t* src, int srcStep, int16_t* dst, int dstStep,
                                     ImageSize size);
Status ZYL_CALL zyliRGBToXYZ_16s_AC4R(const int16_t* src, int srcStep, int16_t* dst, int dstStep,
                                      ImageSize size);
Status ZYL_CALL zyliRGBToXYZ_32f_C3R(const float* src, int srcStep, float* dst, int dstStep,
                                     ImageSize size);
Status ZYL_CALL zyliRGBToXYZ_32f_AC4R(const float* src, int srcStep, float* dst, int dstStep,
                                      ImageSize size);
Status ZYL_CALL zyliXYZToRGB_8u_C3R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep,
                                    ImageSize size);
Status ZYL_CALL zyliXYZToRGB_8u_AC4R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep,
                                     ImageSize size);
Status ZYL_CALL zyliXYZToRGB_16u_C3R(const uint16_t* src, int srcStep, uint16_t* dst, int dstStep,
                                     ImageSize size);
Status ZYL_CALL zyliXYZToRGB_16u_AC4R(const uint16_t* src, int srcStep, uint16_t* dst, int dstStep,
                                      ImageSize size);
Status ZYL_CALL zyliXYZToRGB_16s_C3R(const int16_t* src, int srcStep, int16_t* dst, int dstStep,
                                     ImageSize size);
Status ZYL_CALL zyliXYZToRGB_16s_AC4R(const int16_t* src, int srcStep, int16_t* dst, int dstStep,
                                      ImageSize size);
Status ZYL_CALL zyliXYZToRGB_32f_C3R(const float* src, int srcStep, float* dst, int dstStep,
                                     ImageSize size);
Status ZYL_CALL zyliXYZToRGB_32f_AC4R(const float* src, int srcStep, float* dst, int dstStep,
                                      ImageSize size);

/* ---- Colour twist: a caller's affine matrix on every pixel ----
 * twist[3][4]: output channel i = twist[i][0]·c0 + twist[i][1]·c1 + twist[i][2]·c2 + twist[i][3]
 * in float (the matrix is read once, before any pixel is written). ColorTwist_32f: float images,
 * nothing clamped. ColorTwist32f_8u/16u/16s: the matrix on the integer values themselves, results
 * clamped to the type's range and rounded to nearest (ties to even) whatever the caller's
 * rounding mode, which is in force again on return. C3, AC4 (destination channel 3 not written),
 * P3 (three planes sharing one step), I: in place. C4R: a 4x4 matrix without offsets on all four
 * channels. Steps are byte distances and must be at least 1. */
Status ZYL_CALL zyliColorTwist32f_8u_C3R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep,
                                         ImageSize size, const float twist[3][4]);
Status ZYL_CALL zyliColorTwist32f_8u_C3IR(uint8_t* srcDst, int srcDstStep, ImageSize size,
                                          const float twist[3][4]);
Status ZYL_CALL zyliColorTwist32f_8u_AC4R(const uint8_t* src, int srcStep, uint8_t* dst,
                                          int dstStep, ImageSize size, const float twist[3][4]);
Status ZYL_CALL zyliColorTwist32f_8u_AC4IR(uint8_t* srcDst, int srcDstStep, ImageSize size,
                                           const float twist[3][4]);
Status ZYL_CALL zyliColorTwist32f_8u_P3R(const uint8_t* const src[3], int srcStep,
                                         uint8_t* const dst[3], int dstStep, ImageSize size,
                                         const float twist[3][4]);
Status ZYL_CALL zyliColorTwist32f_8u_IP3R(uint8_t* const srcDst[3], int srcDstStep, ImageSize size,
                                          const float twist[3][4]);
Status ZYL_CALL zyliColorTwist32f_16u_C3R(const uint16_t* src, int srcStep, uint16_t* dst,
                                          int dstStep, ImageSize size, const float twist[3][4]);
Status ZYL_CALL zyliColorTwist32f_16u_C3IR(uint16_t* srcDst, int srcDstStep, ImageSize size,
                                           const float twist[3][4]);
Status ZYL_CALL zyliColorTwist32f_16u_AC4R(const uint16_t* src, int srcStep, uint16_t* dst,
                                           int dstStep, ImageSize size, const float twist[3][4]);
Status ZYL_CALL zyliColorTwist32f_16u_AC4IR(uint16_t* srcDst, int srcDstStep, ImageSize size,
                                            const float twist[3][4]);
Status ZYL_CALL zyliColorTwist32f_16u_P3R(const uint16_t* const src[3], int srcStep,
                                          uint16_t* const dst[3], int dstStep, ImageSize size,
                                          const float twist[3][4]);
Status ZYL_CALL zyliColorTwist32f_16u_IP3R(uint16_t* const srcDst[3], int srcDstStep,
                                           ImageSize size, const float twist[3][4]);
Status ZYL_CALL zyliColorTwist32f_16s_C3R(const int16_t* src, int srcStep, int16_t* dst,
                                          int dstStep, ImageSize size, const float twist[3][4]);
Status ZYL_CALL zyliColorTwist32f_16s_C3IR(int16_t* srcDst, int srcDstStep, ImageSize size,
                                           const float twist[3][4]);
Status ZYL_CALL zyliColorTwist32f_16s_AC4R(const int16_t* src, int srcStep, int16_t* dst,
                                           int dstStep, ImageSize size, const float twist[3][4]);
Status ZYL_CALL zyliColorTwist32f_16s_AC4IR(int16_t* srcDst, int srcDstStep, ImageSize size,
                                            const float twist[3][4]);
Status ZYL_CALL zyliColorTwist32f_16s_P3R(const int16_t* const src[3], int srcStep,
                                          int16_t* const dst[3], int dstStep, ImageSize size,
                                          const float twist[3][4]);
Status ZYL_CALL zyliColorTwist32f_16s_IP3R(int16_t* const srcDst[3], int srcDstStep, ImageSize size,
                                           const float twist[3][4]);
Status ZYL_CALL zyliColorTwist_32f_C3R(const float* src, int srcStep, float* dst, int dstStep,
                                       ImageSize size, const float twist[3][4]);
Status ZYL_CALL zyliColorTwist_32f_C3IR(float* srcDst, int srcDstStep, ImageSize size,
                                        const float twist[3][4]);
Status ZYL_CALL zyliColorTwist_32f_AC4R(const float* src, int srcStep, float* dst, int dstStep,
                                        ImageSize size, const float twist[3][4]);
Status ZYL_CALL zyliColorTwist_32f_AC4IR(float* srcDst, int srcDstStep, ImageSize size,
                                         const float twist[3][4]);
Status ZYL_CALL zyliColorTwist_32f_P3R(const float* const src[3], int srcStep, float* const dst[3],
                                       int dstStep, ImageSize size, const float twist[3][4]);
Status ZYL_CALL zyliColorTwist_32f_IP3R(float* const srcDst[3], int srcDstStep, ImageSize size,
                                        const float twist[3][4]);
Status ZYL_CALL zyliColorTwist_32f_C4R(const float* src, int srcStep, float* dst, int dstStep,
                                       ImageSize size, const float twist[4][4]);

/* ---- YCoCg, plain (Y = (R + 2G + B + 2) >> 2, Co = (R - B + 1) >> 1,
 * Cg = (2G - R - B + 2) >> 2) and reversible (Rev: the YCoCg-R lifting Co = R - B,
 * t = B + (Co >> 1), Cg = G - t, Y = t + (Cg >> 1)), to three planes Y, Co, Cg sharing one step
 * ----
 * BGR 8u16s: B,G,R bytes (C4: a fourth byte, unread) to exact int16 planes. RGBToYCoCg_8u: R,G,B
 * bytes to 8-bit planes Y, Co + 128, Cg + 128 (limited to 255). SBGR: B,G,R int16 samples; 16s32s
 * exact int32 planes; 16s plain: Co, Cg of 32768 saturate to 32767; 16s Rev: lifting in 16-bit
 * wrapping arithmetic. Steps are byte offsets (rows may lie at odd addresses). The 16s32s C4 and
 * 16s Rev functions return StatusOk for an empty size; the others StatusSizeError. */
Status ZYL_CALL zyliBGRToYCoCg_8u16s_C3P3R(const uint8_t* src, int srcStep, int16_t* const dst[3],
                                           int dstStep, ImageSize size);
Status ZYL_CALL zyliBGRToYCoCg_8u16s_C4P3R(const uint8_t* src, int srcStep, int16_t* const dst[3],
                                           int dstStep, ImageSize size);
Status ZYL_CALL zyliBGRToYCoCg_Rev_8u16s_C3P3R(const uint8_t* src, int srcStep,
                                               int16_t* const dst[3], int dstStep, ImageSize size);
Status ZYL_CALL zyliBGRToYCoCg_Rev_8u16s_C4P3R(const uint8_t* src, int srcStep,
                                               int16_t* const dst[3], int dstStep, ImageSize size);
Status ZYL_CALL zyliRGBToYCoCg_8u_C3P3R(const uint8_t* src, int srcStep, uint8_t* const dst[3],
                                        int dstStep, ImageSize size);
Status ZYL_CALL zyliSBGRToYCoCg_16s32s_C3P3R(const int16_t* src, int srcStep, int32_t* const dst[3],
                                             int dstStep, ImageSize size);
Status ZYL_CALL zyliSBGRToYCoCg_16s32s_C4P3R(const int16_t* src, int srcStep, int32_t* const dst[3],
                                             int dstStep, ImageSize size);
Status ZYL_CALL zyliSBGRToYCoCg_16s_C3P3R(const int16_t* src, int srcStep, int16_t* const dst[3],
                                          int dstStep, ImageSize size);
Status ZYL_CALL zyliSBGRToYCoCg_16s_C4P3R(const int16_t* src, int srcStep, int16_t* const dst[3],
                                          int dstStep, ImageSize size);
Status ZYL_CALL zyliSBGRToYCoCg_Rev_16s32s_C3P3R(const int16_t* src, int srcStep,
                                                 int32_t* const dst[3], int dstStep,
                                                 ImageSize size);
Status ZYL_CALL zyliSBGRToYCoCg_Rev_16s32s_C4P3R(const int16_t* src, int srcStep,
                                                 int32_t* const dst[3], int dstStep,
                                                 ImageSize size);
Status ZYL_CALL zyliSBGRToYCoCg_Rev_16s_C3P3R(const int16_t* src, int srcStep,
                                              int16_t* const dst[3], int dstStep, ImageSize size);
Status ZYL_CALL zyliSBGRToYCoCg_Rev_16s_C4P3R(const int16_t* src, int srcStep,
                                              int16_t* const dst[3], int dstStep, ImageSize size);

/* ---- YCoCg back to pixel order: plain R = Y + Co - Cg, G = Y + Cg, B = Y - Co - Cg; reversible
 * t = Y - (Cg >> 1), G = Cg + t, B = t - (Co >> 1), R = B + Co ----
 * 16s8u: int16 planes to B,G,R bytes, the sums reduced to 16 bits, then limited to 0..255.
 * YCoCgToRGB_8u: planes Y, Co + 128, Cg + 128 to R,G,B bytes, limited to 0..255. SBGR: int16 or
 * int32 planes to B,G,R int16, the low 16 bits of each result. P3C4R: `alpha` in element 3. Steps
 * are byte offsets. Only YCoCgToSBGR_16s_P3C4R and the 32s16s plain functions test the size; the
 * others return StatusOk for an empty size. */
Status ZYL_CALL zyliYCoCgToBGR_16s8u_P3C3R(const int16_t* const src[3], int srcStep, uint8_t* dst,
                                           int dstStep, ImageSize size);
Status ZYL_CALL zyliYCoCgToBGR_16s8u_P3C4R(const int16_t* const src[3], int srcStep, uint8_t* dst,
                                           int dstStep, ImageSize size, uint8_t alpha);
Status ZYL_CALL zyliYCoCgToBGR_Rev_16s8u_P3C3R(const int16_t* const src[3], int srcStep,
                                               uint8_t* dst, int dstStep, ImageSize size);
Status ZYL_CALL zyliYCoCgToBGR_Rev_16s8u_P3C4R(const int16_t* const src[3], int srcStep,
                                               uint8_t* dst, int dstStep, ImageSize size,
                                               uint8_t alpha);
Status ZYL_CALL zyliYCoCgToRGB_8u_P3C3R(const uint8_t* const src[3], int srcStep, uint8_t* dst,
                                        int dstStep, ImageSize size);
Status ZYL_CALL zyliYCoCgToSBGR_16s_P3C3R(const int16_t* const src[3], int srcStep, int16_t* dst,
                                          int dstStep, ImageSize size);
Status ZYL_CALL zyliYCoCgToSBGR_16s_P3C4R(const int16_t* const src[3], int srcStep, int16_t* dst,
                                          int dstStep, ImageSize size, int16_t alpha);
Status ZYL_CALL zyliYCoCgToSBGR_32s16s_P3C3R(const int32_t* const src[3], int srcStep, int16_t* dst,
                                             int dstStep, ImageSize size);
Status ZYL_CALL zyliYCoCgToSBGR_32s16s_P3C4R(const int32_t* const src[3], int srcStep, int16_t* dst,
                                             int dstStep, ImageSize size, int16_t alpha);
Status ZYL_CALL zyliYCoCgToSBGR_Rev_16s_P3C3R(const int16_t* const src[3], int srcStep,
                                              int16_t* dst, int dstStep, ImageSize size);
Status ZYL_CALL zyliYCoCgToSBGR_Rev_16s_P3C4R(const int16_t* const src[3], int srcStep,
                                              int16_t* dst, int dstStep, ImageSize size,
                                              int16_t alpha);
Status ZYL_CALL zyliYCoCgToSBGR_Rev_32s16s_P3C3R(const int32_t* const src[3], int srcStep,
                                                 int16_t* dst, int dstStep, ImageSize size);
Status ZYL_CALL zyliYCoCgToSBGR_Rev_32s16s_P3C4R(const int32_t* const src[3], int srcStep,
                                                 int16_t* dst, int dstStep, ImageSize size,
                                                 int16_t alpha);

#ifdef __cplusplus
} /* extern "C" */
#endif

#endif /* ZYLCC_LINEAR_H_ */
