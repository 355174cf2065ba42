// Minimum and maximum of float images and rows with three or four channels, and the search for a
// value in channel 0 of a row. Kernels without callers in the library: they check nothing
// (width, height, len >= 1) and write one result per reported channel to out (3 for C3 and AC4,
// whose fourth channel is read but not reported, 4 for C4).
//
// The lanes fix the results (see vector/extreme_rules.h for the update rule):
//   C3   three accumulators of four lanes; blocks of four pixels (12 floats) fill them in order,
//        so lane k of accumulator j holds channel (4j + k) mod 3; the last 1..3 pixels update
//        the accumulators they reach, partly filled ones seeing the start value elsewhere;
//   C4   two accumulators whose lanes are the channels; pixel pairs, an odd last pixel to the
//        first.
#ifndef ZYLCC_SRC_VECTOR_EXTREMES_H_
#define ZYLCC_SRC_VECTOR_EXTREMES_H_

#include <cstdint>

namespace zyl {

void ImageMaxKernel_32f_C3R(const float* src, int32_t srcStep, int32_t width, int32_t height,
                            float* out);
void ImageMinKernel_32f_C3R(const float* src, int32_t srcStep, int32_t width, int32_t height,
                            float* out);
void ImageMaxKernel_32f_C4R(const float* src, int32_t srcStep, int32_t width, int32_t height,
                            float* out);
void ImageMinKernel_32f_C4R(const float* src, int32_t srcStep, int32_t width, int32_t height,
                            float* out);
void ImageMaxKernel_32f_AC4R(const float* src, int32_t srcStep, int32_t width, int32_t height,
                             float* out);
void ImageMinKernel_32f_AC4R(const float* src, int32_t srcStep, int32_t width, int32_t height,
                             float* out);

void RowMax_32f_C3(const float* src, int32_t len, float* out);
void RowMin_32f_C3(const float* src, int32_t len, float* out);
void RowMax_32f_C4(const float* src, int32_t len, float* out);
void RowMin_32f_C4(const float* src, int32_t len, float* out);
void RowMax_32f_AC4(const float* src, int32_t len, float* out);
void RowMin_32f_AC4(const float* src, int32_t len, float* out);

// The index of the first pixel whose channel 0 equals value (IEEE equality: -0 matches +0, a
// NaN matches nothing), or len.
void RowFindValue_32f_C3(const float* src, int32_t len, float value, int32_t* pIndex);
void RowFindValue_32f_C4(const float* src, int32_t len, float value, int32_t* pIndex);

}  // namespace zyl

#endif  // ZYLCC_SRC_VECTOR_EXTREMES_H_
