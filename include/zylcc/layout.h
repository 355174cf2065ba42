/* zylcc: chroma layout conversions among YCbCr and YCrCb sampling schemes and layouts. */
#ifndef ZYLCC_LAYOUT_H_
#define ZYLCC_LAYOUT_H_

#include "zylcc/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* 4:2:2 byte orders and planes, 8-bit, no arithmetic (every byte copied): pixel order YCbCr422
 * (Y0 Cb Y1 Cr), YCrCb422 (Y0 Cr Y1 Cb) and CbYCr422 (Cb Y0 Cr Y1) into one another, and between
 * pixel order and three YCbCr422 planes (Y w x h, Cb and Cr w/2 x h, each plane its own step). An
 * odd width converts w & ~1 columns; YCbCr422ToCbYCr422_8u_P3C2R then returns
 * StatusOddSizeWarning. */
Status ZYL_CALL zyliCbYCr422ToYCbCr422_8u_C2P3R(const uint8_t* src, int srcStep,
                                                uint8_t* const dst[3], const int dstStep[3],
                                                ImageSize size);
Status ZYL_CALL zyliCbYCr422ToYCbCr422_8u_C2R(const uint8_t* src, int srcStep, uint8_t* dst,
                                              int dstStep, ImageSize size);
Status ZYL_CALL zyliYCbCr422ToCbYCr422_8u_C2R(const uint8_t* src, int srcStep, uint8_t* dst,
                                              int dstStep, ImageSize size);
Status ZYL_CALL zyliYCbCr422ToCbYCr422_8u_P3C2R(const uint8_t* const src[3], const int srcStep[3],
                                                uint8_t* dst, int dstStep, ImageSize size);
Status ZYL_CALL zyliYCbCr422ToYCrCb422_8u_C2R(const uint8_t* src, int srcStep, uint8_t* dst,
                                              int dstStep, ImageSize size);
Status ZYL_CALL zyliYCbCr422ToYCrCb422_8u_P3C2R(const uint8_t* const src[3], const int srcStep[3],
                                                uint8_t* dst, int dstStep, ImageSize size);
Status ZYL_CALL zyliYCbCr422_8u_C2P3R(const uint8_t* src, int srcStep, uint8_t* const dst[3],
                                      const int dstStep[3], ImageSize size);
Status ZYL_CALL zyliYCbCr422_8u_P3C2R(const uint8_t* const src[3], const int srcStep[3],
                                      uint8_t* dst, int dstStep, ImageSize size);
Status ZYL_CALL zyliYCrCb422ToYCbCr422_8u_C2P3R(const uint8_t* src, int srcStep,
                                                uint8_t* const dst[3], const int dstStep[3],
                                                ImageSize size);

/* 4:2:2 to 4:2:0 and 4:1:1 by decimation, 8-bit: the chroma of the upper row of every row pair
 * (4:2:0) or of the left pixel pair of every 4 pixels (4:1:1) is kept, luma copied. Sources in
 * YCbCr422, YCrCb422 or CbYCr422 pixel order or YCbCr422 planes; destinations three planes (Y, Cb,
 * Cr; Y, Cr, Cb for YCrCb) or two planes (Y and interleaved pairs, Cb first; Cr first for
 * YCrCb420). The region is rounded to w & ~1 x h & ~1 (4:2:0) or w & ~3 x h (4:1:1). */
Status ZYL_CALL zyliCbYCr422ToYCbCr411_8u_C2P3R(const uint8_t* src, int srcStep,
                                                uint8_t* const dst[3], const int dstStep[3],
                                                ImageSize size);
Status ZYL_CALL zyliCbYCr422ToYCbCr420_8u_C2P2R(const uint8_t* src, int srcStep, uint8_t* dstY,
                                                int dstYStep, uint8_t* dstCbCr, int dstCbCrStep,
                                                ImageSize size);
Status ZYL_CALL zyliCbYCr422ToYCbCr420_8u_C2P3R(const uint8_t* src, int srcStep,
                                                uint8_t* const dst[3], const int dstStep[3],
                                                ImageSize size);
Status ZYL_CALL zyliCbYCr422ToYCrCb420_8u_C2P3R(const uint8_t* src, int srcStep,
                                                uint8_t* const dst[3], const int dstStep[3],
                                                ImageSize size);
Status ZYL_CALL zyliYCbCr422ToYCbCr411_8u_C2P2R(const uint8_t* src, int srcStep, uint8_t* dstY,
                                                int dstYStep, uint8_t* dstCbCr, int dstCbCrStep,
                                                ImageSize size);
Status ZYL_CALL zyliYCbCr422ToYCbCr411_8u_C2P3R(const uint8_t* src, int srcStep,
                                                uint8_t* const dst[3], const int dstStep[3],
                                                ImageSize size);
Status ZYL_CALL zyliYCbCr422ToYCbCr411_8u_P3P2R(const uint8_t* const src[3], const int srcStep[3],
                                                uint8_t* dstY, int dstYStep, uint8_t* dstCbCr,
                                                int dstCbCrStep, ImageSize size);
Status ZYL_CALL zyliYCbCr422ToYCbCr411_8u_P3R(const uint8_t* const src[3], const int srcStep[3],
                                              uint8_t* const dst[3], const int dstStep[3],
                                              ImageSize size);
Status ZYL_CALL zyliYCbCr422ToYCbCr420_8u_C2P2R(const uint8_t* src, int srcStep, uint8_t* dstY,
                                                int dstYStep, uint8_t* dstCbCr, int dstCbCrStep,
                                                ImageSize size);
Status ZYL_CALL zyliYCbCr422ToYCbCr420_8u_C2P3R(const uint8_t* src, int srcStep,
                                                uint8_t* const dst[3], const int dstStep[3],
                                                ImageSize size);
Status ZYL_CALL zyliYCbCr422ToYCbCr420_8u_P3P2R(const uint8_t* const src[3], const int srcStep[3],
                                                uint8_t* dstY, int dstYStep, uint8_t* dstCbCr,
                                                int dstCbCrStep, ImageSize size);
Status ZYL_CALL zyliYCbCr422ToYCbCr420_8u_P3R(const uint8_t* const src[3], const int srcStep[3],
                                              uint8_t* const dst[3], const int dstStep[3],
                                              ImageSize size);
Status ZYL_CALL zyliYCbCr422ToYCrCb420_8u_C2P2R(const uint8_t* src, int srcStep, uint8_t* dstY,
                                                int dstYStep, uint8_t* dstCrCb, int dstCrCbStep,
                                                ImageSize size);
Status ZYL_CALL zyliYCbCr422ToYCrCb420_8u_C2P3R(const uint8_t* src, int srcStep,
                                                uint8_t* const dst[3], const int dstStep[3],
                                                ImageSize size);
Status ZYL_CALL zyliYCrCb422ToYCbCr411_8u_C2P3R(const uint8_t* src, int srcStep,
                                                uint8_t* const dst[3], const int dstStep[3],
                                                ImageSize size);
Status ZYL_CALL zyliYCrCb422ToYCbCr420_8u_C2P3R(const uint8_t* src, int srcStep,
                                                uint8_t* const dst[3], const int dstStep[3],
                                                ImageSize size);

/* 4:2:0 layouts, 8-bit, no arithmetic: two planes (Y and interleaved pairs, Cb first) and three
 * planes into one another (YCbCr420ToYCrCb420_8u_P2P3R writes Y, Cb, Cr like YCbCr420_8u_P2P3R),
 * and 4:2:0 to 4:2:2 by giving each chroma row to both rows of its pair, as planes or as YCbCr422
 * or CbYCr422 pixel order. The region is rounded to w & ~1 x h & ~1 (minimum 2 x 2). */
Status ZYL_CALL zyliYCbCr420ToCbYCr422_8u_P2C2R(const uint8_t* srcY, int srcYStep,
                                                const uint8_t* srcCbCr, int srcCbCrStep,
                                                uint8_t* dst, int dstStep, ImageSize size);
Status ZYL_CALL zyliYCbCr420ToYCbCr422_8u_P2C2R(const uint8_t* srcY, int srcYStep,
                                                const uint8_t* srcCbCr, int srcCbCrStep,
                                                uint8_t* dst, int dstStep, ImageSize size);
Status ZYL_CALL zyliYCbCr420ToYCbCr422_8u_P2P3R(const uint8_t* srcY, int srcYStep,
                                                const uint8_t* srcCbCr, int srcCbCrStep,
                                                uint8_t* const dst[3], const int dstStep[3],
                                                ImageSize size);
Status ZYL_CALL zyliYCbCr420ToYCbCr422_8u_P3R(const uint8_t* const src[3], const int srcStep[3],
                                              uint8_t* const dst[3], const int dstStep[3],
                                              ImageSize size);
Status ZYL_CALL zyliYCbCr420ToYCrCb420_8u_P2P3R(const uint8_t* srcY, int srcYStep,
                                                const uint8_t* srcCbCr, int srcCbCrStep,
                                                uint8_t* const dst[3], const int dstStep[3],
                                                ImageSize size);
Status ZYL_CALL zyliYCbCr420_8u_P2P3R(const uint8_t* srcY, int srcYStep, const uint8_t* srcCbCr,
                                      int srcCbCrStep, uint8_t* const dst[3],
                                      const int dstStep[3], ImageSize size);
Status ZYL_CALL zyliYCbCr420_8u_P3P2R(const uint8_t* const src[3], const int srcStep[3],
                                      uint8_t* dstY, int dstYStep, uint8_t* dstCbCr,
                                      int dstCbCrStep, ImageSize size);
Status ZYL_CALL zyliYCrCb420ToCbYCr422_8u_P3C2R(const uint8_t* const src[3], const int srcStep[3],
                                                uint8_t* dst, int dstStep, ImageSize size);
Status ZYL_CALL zyliYCrCb420ToYCbCr420_8u_P3P2R(const uint8_t* const src[3], const int srcStep[3],
                                                uint8_t* dstY, int dstYStep, uint8_t* dstCbCr,
                                                int dstCbCrStep, ImageSize size);
Status ZYL_CALL zyliYCrCb420ToYCbCr422_8u_P3C2R(const uint8_t* const src[3], const int srcStep[3],
                                                uint8_t* dst, int dstStep, ImageSize size);
Status ZYL_CALL zyliYCrCb420ToYCbCr422_8u_P3R(const uint8_t* const src[3], const int srcStep[3],
                                              uint8_t* const dst[3], const int dstStep[3],
                                              ImageSize size);

/* Filtered 4:2:0 two planes (Y, pairs Cb Cr) to YCbCr422 pixel order and to three 4:2:0 planes
 * (Y, Cb, Cr: plane 1 receives Cb), 8-bit: luma rows blended [1 2 1]/4 (the first and last row
 * 3:1 with their neighbour), chroma rows the mean of two adjacent chroma rows. The region is
 * w & ~1 x h & ~1 (minimum 2 x 2). slicePosition: 1 the top band of a frame, 4 a middle band, 16
 * the bottom band, 21 the whole frame (any value with bits 1, 4 and 16 set); other values
 * convert nothing. With the pointers at the band's first row S and H its rows:
 *   _P2C2R  top:    writes rows 0 .. H-3 (H = 2: 0 .. 1), reads luma 0 .. H-2 (H = 2: 0 .. 2)
 *                   and chroma rows 0 .. H/2-1 (H = 2: 0 .. 1);
 *           middle: writes S-2 .. S+H-3, reads luma S-3 .. S+H-2, chroma S/2-1 .. S/2+H/2-1;
 *           bottom: writes S-2 .. S+H-1, reads luma S-3 .. S+H-1, chroma S/2-1 .. S/2+H/2-1;
 *           whole:  writes and reads rows 0 .. H-1, chroma rows 0 .. H/2-1.
 *   _P2P3R  top:    writes luma 0 .. H-3 (H = 2: 0), chroma 0 .. H/2-2 (H = 2: none), reads
 *                   luma 0 .. H-2 (H = 2: 0 .. 1), chroma 0 .. H/2-1 (H = 2: none);
 *           middle: writes luma S-2 .. S+H-3, chroma S/2-1 .. S/2+H/2-2, reads luma
 *                   S-3 .. S+H-2, chroma S/2-1 .. S/2+H/2-1;
 *           bottom: writes luma S-2 .. S+H-1, chroma S/2-1 .. S/2+H/2-1, reads luma
 *                   S-3 .. S+H-1, chroma S/2-1 .. S/2+H/2-1;
 *           whole:  writes and reads luma 0 .. H-1 and chroma 0 .. H/2-1.
 * Rows above the pointers must belong to the same frame. Vector columns round every mean up,
 * scalar columns truncate (the whole-frame pixel-order call adds 4 before shifting its scalar
 * luma); _P2P3R rounds every value up when W is a multiple of 64, H of 16, srcYStep of 16,
 * srcCbCrStep and every dstStep of 32, and every pointer of 16, so its bytes depend on the
 * alignment of the buffers. */
Status ZYL_CALL zyliYCbCr420ToYCbCr422_Filter_8u_P2C2R(const uint8_t* srcY, int srcYStep,
                                                       const uint8_t* srcCbCr, int srcCbCrStep,
                                                       uint8_t* dst, int dstStep, ImageSize size,
                                                       int32_t slicePosition);
Status ZYL_CALL zyliYCbCr420ToYCrCb420_Filter_8u_P2P3R(const uint8_t* srcY, int srcYStep,
                                                       const uint8_t* srcCbCr, int srcCbCrStep,
                                                       uint8_t* const dst[3],
                                                       const int dstStep[3], ImageSize size,
                                                       int32_t slicePosition);

/* Interlaced chroma filters, 8-bit: a 4:2:2 frame of interlaced video (CbYCr422 pixel order,
 * or YCbCr422 planes Y w x h, Cb and Cr w/2 x h) to YCbCr420 planes (chroma w/2 x h/2) whose even
 * chroma rows carry the first field (frame rows 4k, 4k+2) and odd ones the second (4k+1, 4k+3),
 * each output row filtered from rows of its own field, and such planes back to 4:2:2 planes or
 * CbYCr422 pixel order. Width at least 2, height at least 4; the region converted is
 * (w & ~1) x (h & ~3), and a size that is not whole 2x4 blocks returns StatusOddSizeWarning. */
Status ZYL_CALL zyliCbYCr422ToYCbCr420_Interlace_8u_C2P3R(const uint8_t* src, int srcStep,
                                                          uint8_t* const dst[3],
                                                          const int dstStep[3], ImageSize size);
Status ZYL_CALL zyliYCbCr420ToCbYCr422_Interlace_8u_P3C2R(const uint8_t* const src[3],
                                                          const int srcStep[3], uint8_t* dst,
                                                          int dstStep, ImageSize size);
Status ZYL_CALL zyliYCbCr420To422_Interlace_8u_P3R(const uint8_t* const src[3],
                                                   const int srcStep[3], uint8_t* const dst[3],
                                                   const int dstStep[3], ImageSize size);
Status ZYL_CALL zyliYCbCr422To420_Interlace_8u_P3R(const uint8_t* const src[3],
                                                   const int srcStep[3], uint8_t* const dst[3],
                                                   const int dstStep[3], ImageSize size);

/* Chroma resampling between YCbCr planes, 8-bit: 1620 (chroma w/4 x h/4) and 4:1:1 (w/4 x h) to
 * 4:2:0 (w/2 x h/2) with averaged neighbours, 4:2:0 to 1620 by dropping samples, 4:2:0 to 4:1:1
 * with averaged rows. Width a multiple of 4 (at least 4), height a multiple of 4 (420To411: of
 * 2), else StatusSizeError. */
Status ZYL_CALL zyliYCbCr1620To420_8u_P3R(const uint8_t* const src[3], const int srcStep[3],
                                          uint8_t* const dst[3], const int dstStep[3],
                                          ImageSize size);
Status ZYL_CALL zyliYCbCr411To420_8u_P3R(const uint8_t* const src[3], const int srcStep[3],
                                         uint8_t* const dst[3], const int dstStep[3],
                                         ImageSize size);
Status ZYL_CALL zyliYCbCr420To1620_8u_P3R(const uint8_t* const src[3], const int srcStep[3],
                                          uint8_t* const dst[3], const int dstStep[3],
                                          ImageSize size);
Status ZYL_CALL zyliYCbCr420To411_8u_P3R(const uint8_t* const src[3], const int srcStep[3],
                                         uint8_t* const dst[3], const int dstStep[3],
                                         ImageSize size);

/* Lossless 4:2:0 <-> 4:1:1 rearrangement, 8-bit: the upper-row 4:1:1 sample of each 4x2 block
 * becomes the left 4:2:0 sample and the lower-row one the right sample, and back. Two-plane (P2:
 * Y plane and a plane of Cb, Cr pairs) or planar (P3: Y, Cb, Cr; YCrCb420: Y, Cr, Cb, each plane
 * its own step). Width at least 4, height at least 2; (w & ~3) x (h & ~1) is converted and the
 * call returns StatusOk. */
Status ZYL_CALL zyliYCbCr411ToYCbCr420_8u_P2P3R(const uint8_t* srcY, int srcYStep,
                                                const uint8_t* srcCbCr, int srcCbCrStep,
                                                uint8_t* const dst[3], const int dstStep[3],
                                                ImageSize size);
Status ZYL_CALL zyliYCbCr411ToYCbCr420_8u_P3P2R(const uint8_t* const src[3], const int srcStep[3],
                                                uint8_t* dstY, int dstYStep, uint8_t* dstCbCr,
                                                int dstCbCrStep, ImageSize size);
Status ZYL_CALL zyliYCbCr411ToYCbCr420_8u_P3R(const uint8_t* const src[3], const int srcStep[3],
                                              uint8_t* const dst[3], const int dstStep[3],
                                              ImageSize size);
Status ZYL_CALL zyliYCbCr411ToYCrCb420_8u_P2P3R(const uint8_t* srcY, int srcYStep,
                                                const uint8_t* srcCbCr, int srcCbCrStep,
                                                uint8_t* const dst[3], const int dstStep[3],
                                                ImageSize size);
Status ZYL_CALL zyliYCbCr420ToYCbCr411_8u_P2P3R(const uint8_t* srcY, int srcYStep,
                                                const uint8_t* srcCbCr, int srcCbCrStep,
                                                uint8_t* const dst[3], const int dstStep[3],
                                                ImageSize size);
Status ZYL_CALL zyliYCbCr420ToYCbCr411_8u_P3P2R(const uint8_t* const src[3], const int srcStep[3],
                                                uint8_t* dstY, int dstYStep, uint8_t* dstCbCr,
                                                int dstCbCrStep, ImageSize size);
Status ZYL_CALL zyliYCrCb420ToYCbCr411_8u_P3P2R(const uint8_t* const src[3], const int srcStep[3],
                                                uint8_t* dstY, int dstYStep, uint8_t* dstCbCr,
                                                int dstCbCrStep, ImageSize size);

/* 4:1:1 to 4:2:2 by column duplication and the 4:1:1 layouts, 8-bit: every 4:1:1 chroma sample
 * (one per 4 pixels of a row) written to both 4:2:2 positions of its group, as planes (YCrCb422:
 * Y, Cr, Cb) or YCbCr422 / YCrCb422 pixel order; 4:1:1 between two planes and three. Width at
 * least 4 ((w & ~3) converted); the height is not tested (below 1: nothing, StatusOk). */
Status ZYL_CALL zyliYCbCr411ToYCbCr422_8u_P2C2R(const uint8_t* srcY, int srcYStep,
                                                const uint8_t* srcCbCr, int srcCbCrStep,
                                                uint8_t* dst, int dstStep, ImageSize size);
Status ZYL_CALL zyliYCbCr411ToYCbCr422_8u_P2P3R(const uint8_t* srcY, int srcYStep,
                                                const uint8_t* srcCbCr, int srcCbCrStep,
                                                uint8_t* const dst[3], const int dstStep[3],
                                                ImageSize size);
Status ZYL_CALL zyliYCbCr411ToYCbCr422_8u_P3C2R(const uint8_t* const src[3], const int srcStep[3],
                                                uint8_t* dst, int dstStep, ImageSize size);
Status ZYL_CALL zyliYCbCr411ToYCbCr422_8u_P3R(const uint8_t* const src[3], const int srcStep[3],
                                              uint8_t* const dst[3], const int dstStep[3],
                                              ImageSize size);
Status ZYL_CALL zyliYCbCr411ToYCrCb422_8u_P3C2R(const uint8_t* const src[3], const int srcStep[3],
                                                uint8_t* dst, int dstStep, ImageSize size);
Status ZYL_CALL zyliYCbCr411ToYCrCb422_8u_P3R(const uint8_t* const src[3], const int srcStep[3],
                                              uint8_t* const dst[3], const int dstStep[3],
                                              ImageSize size);
Status ZYL_CALL zyliYCbCr411_8u_P2P3R(const uint8_t* srcY, int srcYStep, const uint8_t* srcCbCr,
                                      int srcCbCrStep, uint8_t* const dst[3],
                                      const int dstStep[3], ImageSize size);
Status ZYL_CALL zyliYCbCr411_8u_P3P2R(const uint8_t* const src[3], const int srcStep[3],
                                      uint8_t* dstY, int dstYStep, uint8_t* dstCbCr,
                                      int dstCbCrStep, ImageSize size);

/* Four-tap vertical chroma up-sampling, 8-bit: YCbCr420 two-plane or planar, or YCrCb420 planar
 * (Y, Cr, Cb), to YCbCr422 planes; each chroma row goes to its even row and every odd row is
 * (-C[j-1] + 9C[j] + 9C[j+1] - C[j+2] + 8) >> 4, clamped to 0..255, the first and last rows
 * repeating outwards. Width at least 2, height at least 8; (w & ~1) x (h & ~7) is converted. */
Status ZYL_CALL zyliYCbCr420ToYCbCr422_Filter_8u_P2P3R(const uint8_t* srcY, int srcYStep,
                                                       const uint8_t* srcCbCr, int srcCbCrStep,
                                                       uint8_t* const dst[3],
                                                       const int dstStep[3], ImageSize size);
Status ZYL_CALL zyliYCbCr420ToYCbCr422_Filter_8u_P3R(const uint8_t* const src[3],
                                                     const int srcStep[3], uint8_t* const dst[3],
                                                     const int dstStep[3], ImageSize size);
Status ZYL_CALL zyliYCrCb420ToYCbCr422_Filter_8u_P3R(const uint8_t* const src[3],
                                                     const int srcStep[3], uint8_t* const dst[3],
                                                     const int dstStep[3], ImageSize size);

#ifdef __cplusplus
} /* extern "C" */
#endif

#endif /* ZYLCC_LAYOUT_H_ */
