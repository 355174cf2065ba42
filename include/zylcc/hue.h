/* zylcc: hue and perceptual colour spaces (HLS, HSV, CIE LUV, CIE Lab). */
#ifndef ZYLCC_HUE_H_
#define ZYLCC_HUE_H_

#include "zylcc/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- 8-bit BGR and HLS ----
 * BGR pixels: B, G, R (byte 3 alpha in 4-channel forms); HLS pixels: H, L, S. H 0..255 stands for
 * 0..360 degrees (truncated), L and S 0..255 for 0..1. Planar sides (P3, AP4) pass an array of 3
 * or 4 planes sharing one step (B, G, R or H, L, S, then alpha). Alpha moves byte for byte: AC4P4
 * puts byte 3 into plane 3, AP4C4 plane 3 into byte 3, AP4 copies plane 3; BGRToHLS AC4R keeps the
 * destination's byte 3. Steps below 1 are refused (StatusStepError). The HLS and HSV functions
 * divide through one deterministic reciprocal estimate, so they give the same bytes on every
 * processor. */
Status ZYL_CALL zyliBGRToHLS_8u_AC4P4R(const uint8_t* src, int srcStep,
                                       uint8_t* const dst[4], int dstStep, ImageSize size);
Status ZYL_CALL zyliBGRToHLS_8u_AC4R(const uint8_t* src, int srcStep,
                                     uint8_t* dst, int dstStep, ImageSize size);
Status ZYL_CALL zyliBGRToHLS_8u_AP4C4R(const uint8_t* const src[4], int srcStep,
                                       uint8_t* dst, int dstStep, ImageSize size);
Status ZYL_CALL zyliBGRToHLS_8u_AP4R(const uint8_t* const src[4], int srcStep,
                                     uint8_t* const dst[4], int dstStep, ImageSize size);
Status ZYL_CALL zyliBGRToHLS_8u_C3P3R(const uint8_t* src, int srcStep,
                                      uint8_t* const dst[3], int dstStep, ImageSize size);
Status ZYL_CALL zyliBGRToHLS_8u_P3C3R(const uint8_t* const src[3], int srcStep,
                                      uint8_t* dst, int dstStep, ImageSize size);
Status ZYL_CALL zyliBGRToHLS_8u_P3R(const uint8_t* const src[3], int srcStep,
                                    uint8_t* const dst[3], int dstStep, ImageSize size);
Status ZYL_CALL zyliHLSToBGR_8u_AC4P4R(const uint8_t* src, int srcStep,
                                       uint8_t* const dst[4], int dstStep, ImageSize size);
Status ZYL_CALL zyliHLSToBGR_8u_AP4C4R(const uint8_t* const src[4], int srcStep,
                                       uint8_t* dst, int dstStep, ImageSize size);
Status ZYL_CALL zyliHLSToBGR_8u_AP4R(const uint8_t* const src[4], int srcStep,
                                     uint8_t* const dst[4], int dstStep, ImageSize size);
Status ZYL_CALL zyliHLSToBGR_8u_C3P3R(const uint8_t* src, int srcStep,
                                      uint8_t* const dst[3], int dstStep, ImageSize size);
Status ZYL_CALL zyliHLSToBGR_8u_P3C3R(const uint8_t* const src[3], int srcStep,
                                      uint8_t* dst, int dstStep, ImageSize size);
Status ZYL_CALL zyliHLSToBGR_8u_P3R(const uint8_t* const src[3], int srcStep,
                                    uint8_t* const dst[3], int dstStep, ImageSize size);

/* ---- RGB and HLS, pixel order ----
 * R, G, B to H, L, S and back; AC4 keeps the destination's element 3. 8u: H 0..255 for
 * 0..360 degrees, L, S 0..255. 16u: 0..65535 for each. 16s: the 16u codes minus 32768. 32f: H in
 * [0, 1) for 0..360 degrees, L and S in 0..1 for inputs in 0..1, nothing clamped. Steps of the
 * 16-bit and float forms lose their remainder in whole elements. */
Status ZYL_CALL zyliRGBToHLS_8u_C3R(const uint8_t* src, int srcStep,
                                    uint8_t* dst, int dstStep, ImageSize size);
Status ZYL_CALL zyliRGBToHLS_8u_AC4R(const uint8_t* src, int srcStep,
                                     uint8_t* dst, int dstStep, ImageSize size);
Status ZYL_CALL zyliRGBToHLS_16u_C3R(const uint16_t* src, int srcStep,
                                     uint16_t* dst, int dstStep, ImageSize size);
Status ZYL_CALL zyliRGBToHLS_16u_AC4R(const uint16_t* src, int srcStep,
                                      uint16_t* dst, int dstStep, ImageSize size);
Status ZYL_CALL zyliRGBToHLS_16s_C3R(const int16_t* src, int srcStep,
                                     int16_t* dst, int dstStep, ImageSize size);
Status ZYL_CALL zyliRGBToHLS_16s_AC4R(const int16_t* src, int srcStep,
                                      int16_t* dst, int dstStep, ImageSize size);
Status ZYL_CALL zyliRGBToHLS_32f_C3R(const float* src, int srcStep,
                                     float* dst, int dstStep, ImageSize size);
Status ZYL_CALL zyliRGBToHLS_32f_AC4R(const float* src, int srcStep,
                                      float* dst, int dstStep, ImageSize size);
Status ZYL_CALL zyliHLSToRGB_8u_C3R(const uint8_t* src, int srcStep,
                                    uint8_t* dst, int dstStep, ImageSize size);
Status ZYL_CALL zyliHLSToRGB_8u_AC4R(const uint8_t* src, int srcStep,
                                     uint8_t* dst, int dstStep, ImageSize size);
Status ZYL_CALL zyliHLSToRGB_16u_C3R(const uint16_t* src, int srcStep,
                                     uint16_t* dst, int dstStep, ImageSize size);
Status ZYL_CALL zyliHLSToRGB_16u_AC4R(const uint16_t* src, int srcStep,
                                      uint16_t* dst, int dstStep, ImageSize size);
Status ZYL_CALL zyliHLSToRGB_16s_C3R(const int16_t* src, int srcStep,
                                     int16_t* dst, int dstStep, ImageSize size);
Status ZYL_CALL zyliHLSToRGB_16s_AC4R(const int16_t* src, int srcStep,
                                      int16_t* dst, int dstStep, ImageSize size);
Status ZYL_CALL zyliHLSToRGB_32f_C3R(const float* src, int srcStep,
                                     float* dst, int dstStep, ImageSize size);
Status ZYL_CALL zyliHLSToRGB_32f_AC4R(const float* src, int srcStep,
                                      float* dst, int dstStep, ImageSize size);

/* ---- RGB and HSV, pixel order ----
 * R, G, B to H, S, V and back; AC4 keeps the destination's element 3. 8u: H 0..255 for
 * 0..360 degrees (42.5 codes a sextant), S 0..255, V the largest channel; 16u: 0..65535 each.
 * The largest H code converts back like 0. */
Status ZYL_CALL zyliRGBToHSV_8u_C3R(const uint8_t* src, int srcStep,
                                    uint8_t* dst, int dstStep, ImageSize size);
Status ZYL_CALL zyliRGBToHSV_8u_AC4R(const uint8_t* src, int srcStep,
                                     uint8_t* dst, int dstStep, ImageSize size);
Status ZYL_CALL zyliRGBToHSV_16u_C3R(const uint16_t* src, int srcStep,
                                     uint16_t* dst, int dstStep, ImageSize size);
Status ZYL_CALL zyliRGBToHSV_16u_AC4R(const uint16_t* src, int srcStep,
                                      uint16_t* dst, int dstStep, ImageSize size);
Status ZYL_CALL zyliHSVToRGB_8u_C3R(const uint8_t* src, int srcStep,
                                    uint8_t* dst, int dstStep, ImageSize size);
Status ZYL_CALL zyliHSVToRGB_8u_AC4R(const uint8_t* src, int srcStep,
                                     uint8_t* dst, int dstStep, ImageSize size);
Status ZYL_CALL zyliHSVToRGB_16u_C3R(const uint16_t* src, int srcStep,
                                     uint16_t* dst, int dstStep, ImageSize size);
Status ZYL_CALL zyliHSVToRGB_16u_AC4R(const uint16_t* src, int srcStep,
                                      uint16_t* dst, int dstStep, ImageSize size);

/* ---- CIE LUV ----
 * Linear R, G, B (no transfer curve; BGR: B, G, R) to L, u, v and back, BT.709 primaries, D65
 * white. AC4 keeps the destination's element 3. 32f: R, G, B in [0, 1], L 0..100, u and v as
 * computed. 8u: L*2.55, (u + 134)*255/354, (v + 140)*255/262. 16u: the same scaled to 65535 (the
 * v code adds 0.5). 16s: the 16u codes minus 32768. Rows run in groups of 4 pixels and then pixel
 * by pixel, with rounding, reciprocals and clamping that differ between the two as documented.
 * 16-bit steps, and the steps of LUVToRGB_32f_AC4R, lose their remainder in whole elements. */
Status ZYL_CALL zyliBGRToLUV_32f_C3R(const float* src, int srcStep,
                                     float* dst, int dstStep, ImageSize size);
Status ZYL_CALL zyliBGRToLUV_8u_C3R(const uint8_t* src, int srcStep,
                                    uint8_t* dst, int dstStep, ImageSize size);
Status ZYL_CALL zyliRGBToLUV_32f_C3R(const float* src, int srcStep,
                                     float* dst, int dstStep, ImageSize size);
Status ZYL_CALL zyliRGBToLUV_32f_AC4R(const float* src, int srcStep,
                                      float* dst, int dstStep, ImageSize size);
Status ZYL_CALL zyliRGBToLUV_8u_C3R(const uint8_t* src, int srcStep,
                                    uint8_t* dst, int dstStep, ImageSize size);
Status ZYL_CALL zyliRGBToLUV_8u_AC4R(const uint8_t* src, int srcStep,
                                     uint8_t* dst, int dstStep, ImageSize size);
Status ZYL_CALL zyliRGBToLUV_16u_C3R(const uint16_t* src, int srcStep,
                                     uint16_t* dst, int dstStep, ImageSize size);
Status ZYL_CALL zyliRGBToLUV_16u_AC4R(const uint16_t* src, int srcStep,
                                      uint16_t* dst, int dstStep, ImageSize size);
Status ZYL_CALL zyliRGBToLUV_16s_C3R(const int16_t* src, int srcStep,
                                     int16_t* dst, int dstStep, ImageSize size);
Status ZYL_CALL zyliRGBToLUV_16s_AC4R(const int16_t* src, int srcStep,
                                      int16_t* dst, int dstStep, ImageSize size);
Status ZYL_CALL zyliLUVToBGR_32f_C3R(const float* src, int srcStep,
                                     float* dst, int dstStep, ImageSize size);
Status ZYL_CALL zyliLUVToBGR_8u_C3R(const uint8_t* src, int srcStep,
                                    uint8_t* dst, int dstStep, ImageSize size);
Status ZYL_CALL zyliLUVToRGB_32f_C3R(const float* src, int srcStep,
                                     float* dst, int dstStep, ImageSize size);
Status ZYL_CALL zyliLUVToRGB_32f_AC4R(const float* src, int srcStep,
                                      float* dst, int dstStep, ImageSize size);
Status ZYL_CALL zyliLUVToRGB_8u_C3R(const uint8_t* src, int srcStep,
                                    uint8_t* dst, int dstStep, ImageSize size);
Status ZYL_CALL zyliLUVToRGB_8u_AC4R(const uint8_t* src, int srcStep,
                                     uint8_t* dst, int dstStep, ImageSize size);
Status ZYL_CALL zyliLUVToRGB_16u_C3R(const uint16_t* src, int srcStep,
                                     uint16_t* dst, int dstStep, ImageSize size);
Status ZYL_CALL zyliLUVToRGB_16u_AC4R(const uint16_t* src, int srcStep,
                                      uint16_t* dst, int dstStep, ImageSize size);
Status ZYL_CALL zyliLUVToRGB_16s_C3R(const int16_t* src, int srcStep,
                                     int16_t* dst, int dstStep, ImageSize size);
Status ZYL_CALL zyliLUVToRGB_16s_AC4R(const int16_t* src, int srcStep,
                                      int16_t* dst, int dstStep, ImageSize size);

/* ---- CIE Lab, pixel order ----
 * Linear R, G, B (BGR: B, G, R) to L, a, b and back, D65 white. 32f: R, G, B in [0, 1], L 0..100,
 * a and b as computed; the inverse writes R, G, B unclamped. 8u: L*2.55, a + 128, b + 128.
 * BGRToLab_8u16u: L*655.35, (a + 128)*255, (b + 128)*255, and LabToBGR_16u8u back to 8-bit BGR.
 * Codes round to nearest and saturate. Steps are bytes, used as given. */
Status ZYL_CALL zyliBGRToLab_32f_C3R(const float* src, int srcStep,
                                     float* dst, int dstStep, ImageSize size);
Status ZYL_CALL zyliBGRToLab_8u_C3R(const uint8_t* src, int srcStep,
                                    uint8_t* dst, int dstStep, ImageSize size);
Status ZYL_CALL zyliBGRToLab_8u16u_C3R(const uint8_t* src, int srcStep,
                                       uint16_t* dst, int dstStep, ImageSize size);
Status ZYL_CALL zyliRGBToLab_32f_C3R(const float* src, int srcStep,
                                     float* dst, int dstStep, ImageSize size);
Status ZYL_CALL zyliRGBToLab_8u_C3R(const uint8_t* src, int srcStep,
                                    uint8_t* dst, int dstStep, ImageSize size);
Status ZYL_CALL zyliLabToBGR_32f_C3R(const float* src, int srcStep,
                                     float* dst, int dstStep, ImageSize size);
Status ZYL_CALL zyliLabToBGR_8u_C3R(const uint8_t* src, int srcStep,
                                    uint8_t* dst, int dstStep, ImageSize size);
Status ZYL_CALL zyliLabToBGR_16u8u_C3R(const uint16_t* src, int srcStep,
                                       uint8_t* dst, int dstStep, ImageSize size);
Status ZYL_CALL zyliLabToRGB_32f_C3R(const float* src, int srcStep,
                                     float* dst, int dstStep, ImageSize size);
Status ZYL_CALL zyliLabToRGB_8u_C3R(const uint8_t* src, int srcStep,
                                    uint8_t* dst, int dstStep, ImageSize size);

/* ---- CIE Lab, planes ----
 * Three planes R, G, B to L, a, b and back, float or double, each plane with its own byte step
 * (srcStep and dstStep are arrays of three). The float forward clamps the white-normalised X, Y,
 * Z to at most 1; the double forward clamps nothing; the inverse writes R, G, B unclamped, and
 * converts a gap-free image (every step one row of elements) as a single row. The _L entries take
 * ImageSizeL and behave as their plain twins (which also refuse null step arrays first). */
Status ZYL_CALL zyliRGBToLab_32f_P3R(const float* const src[3], const int srcStep[3],
                                     float* const dst[3], const int dstStep[3], ImageSize size);
Status ZYL_CALL zyliRGBToLab_32f_P3R_L(const float* const src[3], const int srcStep[3],
                                       float* const dst[3], const int dstStep[3],
                                       ImageSizeL size);
Status ZYL_CALL zyliRGBToLab_64f_P3R(const double* const src[3], const int srcStep[3],
                                     double* const dst[3], const int dstStep[3], ImageSize size);
Status ZYL_CALL zyliRGBToLab_64f_P3R_L(const double* const src[3], const int srcStep[3],
                                       double* const dst[3], const int dstStep[3],
                                       ImageSizeL size);
Status ZYL_CALL zyliLabToRGB_32f_P3R(const float* const src[3], const int srcStep[3],
                                     float* const dst[3], const int dstStep[3], ImageSize size);
Status ZYL_CALL zyliLabToRGB_32f_P3R_L(const float* const src[3], const int srcStep[3],
                                       float* const dst[3], const int dstStep[3],
                                       ImageSizeL size);
Status ZYL_CALL zyliLabToRGB_64f_P3R(const double* const src[3], const int srcStep[3],
                                     double* const dst[3], const int dstStep[3], ImageSize size);
Status ZYL_CALL zyliLabToRGB_64f_P3R_L(const double* const src[3], const int srcStep[3],
                                       double* const dst[3], const int dstStep[3],
                                       ImageSizeL size);

#ifdef __cplusplus
} /* extern "C" */
#endif

#endif /* ZYLCC_HUE_H_ */
