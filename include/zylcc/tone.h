/* zylcc: transfer curves, tone mapping, 12-bit packing and bit-depth reduction. */
#ifndef ZYLCC_TONE_H_
#define ZYLCC_TONE_H_

#include "zylcc/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- BT.709 gamma, 8-bit and 16-bit ----
 * Forward (linear light to signal) or inverse, by lookup in tables of the curve
 * 4.5x below 0.018, else 1.099x^0.45 - 0.099 (inverse y/4.5 below 0.0812, else
 * ((y + 0.099)/1.099)^(1/0.45)) on the full range 0..255 or 0..65535. C3: three channels in
 * pixel order; AC4: channels 0..2 converted, the destination's channel 3 never written; P3:
 * three planes sharing one step; I: in place. Steps are byte distances of 1 or more (a step
 * below 1 is StatusStepError). */
Status ZYL_CALL zyliGammaFwd_8u_AC4IR(uint8_t* srcDst, int srcDstStep, ImageSize size);
Status ZYL_CALL zyliGammaFwd_8u_AC4R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep,
                                       ImageSize size);
Status ZYL_CALL zyliGammaFwd_8u_C3IR(uint8_t* srcDst, int srcDstStep, ImageSize size);
Status ZYL_CALL zyliGammaFwd_8u_C3R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep,
                                      ImageSize size);
Status ZYL_CALL zyliGammaFwd_8u_IP3R(uint8_t* const srcDst[3], int srcDstStep, ImageSize size);
Status ZYL_CALL zyliGammaFwd_8u_P3R(const uint8_t* const src[3], int srcStep, uint8_t* const dst[3],
                                      int dstStep, ImageSize size);
Status ZYL_CALL zyliGammaFwd_16u_AC4IR(uint16_t* srcDst, int srcDstStep, ImageSize size);
Status ZYL_CALL zyliGammaFwd_16u_AC4R(const uint16_t* src, int srcStep, uint16_t* dst, int dstStep,
                                       ImageSize size);
Status ZYL_CALL zyliGammaFwd_16u_C3IR(uint16_t* srcDst, int srcDstStep, ImageSize size);
Status ZYL_CALL zyliGammaFwd_16u_C3R(const uint16_t* src, int srcStep, uint16_t* dst, int dstStep,
                                      ImageSize size);
Status ZYL_CALL zyliGammaFwd_16u_IP3R(uint16_t* const srcDst[3], int srcDstStep, ImageSize size);
Status ZYL_CALL zyliGammaFwd_16u_P3R(const uint16_t* const src[3], int srcStep, uint16_t* const dst[3],
                                      int dstStep, ImageSize size);
Status ZYL_CALL zyliGammaInv_8u_AC4IR(uint8_t* srcDst, int srcDstStep, ImageSize size);
Status ZYL_CALL zyliGammaInv_8u_AC4R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep,
                                       ImageSize size);
Status ZYL_CALL zyliGammaInv_8u_C3IR(uint8_t* srcDst, int srcDstStep, ImageSize size);
Status ZYL_CALL zyliGammaInv_8u_C3R(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep,
                                      ImageSize size);
Status ZYL_CALL zyliGammaInv_8u_IP3R(uint8_t* const srcDst[3], int srcDstStep, ImageSize size);
Status ZYL_CALL zyliGammaInv_8u_P3R(const uint8_t* const src[3], int srcStep, uint8_t* const dst[3],
                                      int dstStep, ImageSize size);
Status ZYL_CALL zyliGammaInv_16u_AC4IR(uint16_t* srcDst, int srcDstStep, ImageSize size);
Status ZYL_CALL zyliGammaInv_16u_AC4R(const uint16_t* src, int srcStep, uint16_t* dst, int dstStep,
                                       ImageSize size);
Status ZYL_CALL zyliGammaInv_16u_C3IR(uint16_t* srcDst, int srcDstStep, ImageSize size);
Status ZYL_CALL zyliGammaInv_16u_C3R(const uint16_t* src, int srcStep, uint16_t* dst, int dstStep,
                                      ImageSize size);
Status ZYL_CALL zyliGammaInv_16u_IP3R(uint16_t* const srcDst[3], int srcDstStep, ImageSize size);
Status ZYL_CALL zyliGammaInv_16u_P3R(const uint16_t* const src[3], int srcStep, uint16_t* const dst[3],
                                      int dstStep, ImageSize size);

/* ---- Bit-depth reduction ----
 * Every sample goes to one of `levels` equally spaced output levels (2..256 for 8-bit
 * destinations, 2..65536 for 16-bit ones): plain rounding (DitherNone), error diffusion
 * (Floyd-Steinberg, Jarvis-Judice-Ninke, Stucki) or 4x4 Bayer ordered dither, with `noise`
 * percent (0..100) of random variation on the rounding thresholds. Sources: 8u 0..255, 16u
 * 0..65535, 16s -32768..32767, 32f as a fraction 0..1 of the full range. C1, C3, C4 (all four
 * channels reduced), AC4 (channels 0..2 reduced, the destination's channel 3 kept). Steps are
 * byte distances. Error diffusion, and Bayer dither with noise, need a work buffer of the size
 * zyliReduceBitsGetBufferSize reports for the width (channelCode 1, 3, 4 or 9; the size does
 * not depend on it). */
typedef enum {
  DitherNone = 0,
  DitherFloydSteinberg = 1,
  DitherJarvisJudiceNinke = 2,
  DitherStucki = 3,
  DitherBayer = 4
} DitherType;
Status ZYL_CALL zyliReduceBitsGetBufferSize(int channelCode, ImageSize size, int noise,
                                            int ditherType, int* bufferSize);
#define ZYLCC_REDUCE_BITS_(name, S, D)                                                      \
  Status ZYL_CALL name(const S* src, int srcStep, D* dst, int dstStep, ImageSize size,     \
                       int noise, int ditherType, int levels, uint8_t* workBuffer)
ZYLCC_REDUCE_BITS_(zyliReduceBits_16s8u_AC4R, int16_t, uint8_t);
ZYLCC_REDUCE_BITS_(zyliReduceBits_16s8u_C1R, int16_t, uint8_t);
ZYLCC_REDUCE_BITS_(zyliReduceBits_16s8u_C3R, int16_t, uint8_t);
ZYLCC_REDUCE_BITS_(zyliReduceBits_16s8u_C4R, int16_t, uint8_t);
ZYLCC_REDUCE_BITS_(zyliReduceBits_16s_AC4R, int16_t, int16_t);
ZYLCC_REDUCE_BITS_(zyliReduceBits_16s_C1R, int16_t, int16_t);
ZYLCC_REDUCE_BITS_(zyliReduceBits_16s_C3R, int16_t, int16_t);
ZYLCC_REDUCE_BITS_(zyliReduceBits_16s_C4R, int16_t, int16_t);
ZYLCC_REDUCE_BITS_(zyliReduceBits_16u8u_AC4R, uint16_t, uint8_t);
ZYLCC_REDUCE_BITS_(zyliReduceBits_16u8u_C1R, uint16_t, uint8_t);
ZYLCC_REDUCE_BITS_(zyliReduceBits_16u8u_C3R, uint16_t, uint8_t);
ZYLCC_REDUCE_BITS_(zyliReduceBits_16u8u_C4R, uint16_t, uint8_t);
ZYLCC_REDUCE_BITS_(zyliReduceBits_16u_AC4R, uint16_t, uint16_t);
ZYLCC_REDUCE_BITS_(zyliReduceBits_16u_C1R, uint16_t, uint16_t);
ZYLCC_REDUCE_BITS_(zyliReduceBits_16u_C3R, uint16_t, uint16_t);
ZYLCC_REDUCE_BITS_(zyliReduceBits_16u_C4R, uint16_t, uint16_t);
ZYLCC_REDUCE_BITS_(zyliReduceBits_32f16s_AC4R, float, int16_t);
ZYLCC_REDUCE_BITS_(zyliReduceBits_32f16s_C1R, float, int16_t);
ZYLCC_REDUCE_BITS_(zyliReduceBits_32f16s_C3R, float, int16_t);
ZYLCC_REDUCE_BITS_(zyliReduceBits_32f16s_C4R, float, int16_t);
ZYLCC_REDUCE_BITS_(zyliReduceBits_32f16u_AC4R, float, uint16_t);
ZYLCC_REDUCE_BITS_(zyliReduceBits_32f16u_C1R, float, uint16_t);
ZYLCC_REDUCE_BITS_(zyliReduceBits_32f16u_C3R, float, uint16_t);
ZYLCC_REDUCE_BITS_(zyliReduceBits_32f16u_C4R, float, uint16_t);
ZYLCC_REDUCE_BITS_(zyliReduceBits_32f8u_AC4R, float, uint8_t);
ZYLCC_REDUCE_BITS_(zyliReduceBits_32f8u_C1R, float, uint8_t);
ZYLCC_REDUCE_BITS_(zyliReduceBits_32f8u_C3R, float, uint8_t);
ZYLCC_REDUCE_BITS_(zyliReduceBits_32f8u_C4R, float, uint8_t);
ZYLCC_REDUCE_BITS_(zyliReduceBits_8u_AC4R, uint8_t, uint8_t);
ZYLCC_REDUCE_BITS_(zyliReduceBits_8u_C1R, uint8_t, uint8_t);
ZYLCC_REDUCE_BITS_(zyliReduceBits_8u_C3R, uint8_t, uint8_t);
ZYLCC_REDUCE_BITS_(zyliReduceBits_8u_C4R, uint8_t, uint8_t);
#undef ZYLCC_REDUCE_BITS_
/* 8-bit to packed 1-bit (8 pixels a byte, the first in the most significant bit, row y
 * starting at bit 7 - (dstBitOffset mod 8) of dst + y * dstStep; bits of the first and last
 * bytes that hold no pixel are kept): a bit is 1 where the sample exceeds `threshold`
 * (DitherNone) or by fixed-point Stucki diffusion (DitherStucki, with the work buffer the
 * query reports for DitherStucki without noise). The two reserved values are not read. */
Status ZYL_CALL zyliReduceBits_8u1u_C1R(const uint8_t* src, int srcStep, uint8_t* dst,
                                        int dstStep, int dstBitOffset, ImageSize size,
                                        int reserved0, int reserved1, int ditherType,
                                        uint8_t threshold, uint8_t* workBuffer);

/* ---- BT.709 gamma, float, over a value range ----
 * The curve of the 8-bit and 16-bit functions applied to values normalised to [rangeMin,
 * rangeMax] and scaled back (rangeMin stays rangeMin, full scale becomes rangeMax); values
 * outside the range are not clamped. rangeMax - rangeMin must be above 0 (else
 * StatusValueRangeError, tested first). Layouts as for the integer functions. */
Status ZYL_CALL zyliGammaFwd_32f_AC4IR(float* srcDst, int srcDstStep, ImageSize size,
                                        float rangeMin, float rangeMax);
Status ZYL_CALL zyliGammaFwd_32f_AC4R(const float* src, int srcStep, float* dst, int dstStep,
                                       ImageSize size, float rangeMin, float rangeMax);
Status ZYL_CALL zyliGammaFwd_32f_C3IR(float* srcDst, int srcDstStep, ImageSize size,
                                       float rangeMin, float rangeMax);
Status ZYL_CALL zyliGammaFwd_32f_C3R(const float* src, int srcStep, float* dst, int dstStep,
                                      ImageSize size, float rangeMin, float rangeMax);
Status ZYL_CALL zyliGammaFwd_32f_IP3R(float* const srcDst[3], int srcDstStep, ImageSize size,
                                       float rangeMin, float rangeMax);
Status ZYL_CALL zyliGammaFwd_32f_P3R(const float* const src[3], int srcStep,
                                      float* const dst[3], int dstStep, ImageSize size,
                                      float rangeMin, float rangeMax);
Status ZYL_CALL zyliGammaInv_32f_AC4IR(float* srcDst, int srcDstStep, ImageSize size,
                                        float rangeMin, float rangeMax);
Status ZYL_CALL zyliGammaInv_32f_AC4R(const float* src, int srcStep, float* dst, int dstStep,
                                       ImageSize size, float rangeMin, float rangeMax);
Status ZYL_CALL zyliGammaInv_32f_C3IR(float* srcDst, int srcDstStep, ImageSize size,
                                       float rangeMin, float rangeMax);
Status ZYL_CALL zyliGammaInv_32f_C3R(const float* src, int srcStep, float* dst, int dstStep,
                                      ImageSize size, float rangeMin, float rangeMax);
Status ZYL_CALL zyliGammaInv_32f_IP3R(float* const srcDst[3], int srcDstStep, ImageSize size,
                                       float rangeMin, float rangeMax);
Status ZYL_CALL zyliGammaInv_32f_P3R(const float* const src[3], int srcStep,
                                      float* const dst[3], int dstStep, ImageSize size,
                                      float rangeMin, float rangeMax);

/* ---- 12-bit packing ----
 * One-channel rows of 16-bit containers holding 12-bit samples (bits 12..15 ignored by Pack,
 * written 0 by Unpack) and packed rows of 3 bytes per pair of samples, most significant bits
 * first (an odd row ends with 2 bytes: bits 11..4, then bits 3..0 in the high half-byte). A packed
 * row of w samples is 3*(w/2) + 2*(w%2) bytes. Steps are byte distances of 1 or more. */
Status ZYL_CALL zyliPack_16u12u_C1R(const uint16_t* src, int srcStep, uint8_t* dst, int dstStep,
                                    ImageSize size);
Status ZYL_CALL zyliUnpack_12u16u_C1R(const uint8_t* src, int srcStep, uint16_t* dst, int dstStep,
                                      ImageSize size);

/* ---- Tone mapping, float to 8-bit, one channel ----
 * One scale factor for the region: Linear maps the region's maximum to 255, Mean maps twice its
 * mean to 255 and saturates above. Products are truncated toward zero; negative products give 0.
 * A negative reference returns StatusNegativeReferenceWarning and leaves dst untouched; a
 * reference not above FLT_MIN (zero, subnormal, NaN) clears dst. Steps are not tested. */
Status ZYL_CALL zyliToneMapLinear_32f8u_C1R(const float* src, int srcStep, uint8_t* dst,
                                            int dstStep, ImageSize size);
Status ZYL_CALL zyliToneMapMean_32f8u_C1R(const float* src, int srcStep, uint8_t* dst,
                                          int dstStep, ImageSize size);

#ifdef __cplusplus
} /* extern "C" */
#endif

#endif /* ZYLCC_TONE_H_ */
