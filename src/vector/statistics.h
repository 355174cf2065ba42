// Statistics of float one-channel image regions: the largest element, the sum and the mean
// (internal API: tone mapping scales by the maximum or the mean), the smallest element, and the
// position of the smallest or largest.
//
// The results are fixed bit for bit by the order of accumulation, which depends on the width,
// on the alignment of each row start and (for the sum) on a hint:
//   maximum / minimum  two accumulators of four lanes (A, B); a row runs a head of 1..3 elements
//                      up to a 16-byte boundary, blocks of 8 (4 to A, 4 to B), then 4, 2, 1
//                      elements into A, the lanes a partial group leaves empty seeing -FLT_MAX
//                      (+FLT_MAX for the minimum); an accumulator is replaced by x unless it is
//                      greater (smaller), so NaNs and equal values replace it;
//   sum, narrow        width <= 16: double; rows of exactly 16 elements starting on a 32-byte
//                      boundary go to 16 double lanes, every other element to one double;
//   sum, accurate      width > 16 and SumHintAccurate: four double lanes, blocks of 16;
//   sum, fast          width > 16 and any other hint: eight float lanes and four more, blocks of
//                      16, widened to double at the end.
// Entries check the pointers first, then the width, then the height (the mean tests its result
// pointer before everything else); srcStep is not tested and is followed as it is (zero and
// negative steps included; the accurate and fast sums clear its two low bits).
#ifndef ZYLCC_SRC_VECTOR_STATISTICS_H_
#define ZYLCC_SRC_VECTOR_STATISTICS_H_

#include <cstdint>

#include "zylcc/types.h"

namespace zyl {

enum SumHint : int32_t { SumHintFast = 1, SumHintAccurate = 2 };

Status ImageMax_32f_C1R(const float* src, int32_t srcStep, int32_t width, int32_t height,
                        float* pMax);
Status ImageSum_32f_C1R(const float* src, int32_t srcStep, int32_t width, int32_t height,
                        double* pSum, int32_t hint);
Status ImageMean_32f_C1R(const float* src, int32_t srcStep, int32_t width, int32_t height,
                         double* pMean, int32_t hint);

// Kernels (no checks; width, height >= 1).
void ImageMaxKernel_32f_C1R(const float* src, int32_t srcStep, int32_t width, int32_t height,
                            float* pMax);
void ImageMinKernel_32f_C1R(const float* src, int32_t srcStep, int32_t width, int32_t height,
                            float* pMin);
void ImageSumKernel_32f_C1R(const float* src, int32_t srcStep, double* pSum, int32_t width,
                            int32_t height, int32_t hint);
// The same sum over rows that lie exactly srcStep bytes apart for every step (the kernel above
// clears the step's two low bits in the accurate and fast regimes); equal to it for steps that
// are multiples of 4.
void ImageSumExactRowsKernel_32f_C1R(const float* src, int32_t srcStep, double* pSum,
                                     int32_t width, int32_t height, int32_t hint);
// The extreme value, the first row that reaches it (row extremes compared as they come) and the
// first column of that row that equals it (width when none does, e.g. for NaNs).
void ImageMinIndexKernel_32f_C1R(const float* src, int32_t srcStep, int32_t width,
                                 int32_t height, float* pValue, int32_t* pX, int32_t* pY);
void ImageMaxIndexKernel_32f_C1R(const float* src, int32_t srcStep, int32_t width,
                                 int32_t height, float* pValue, int32_t* pX, int32_t* pY);

}  // namespace zyl

#endif  // ZYLCC_SRC_VECTOR_STATISTICS_H_
