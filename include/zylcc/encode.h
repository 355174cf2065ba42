/* zylcc: chroma-subsampling encoders (RGB and BGR to 4:2:2, 4:2:0 and 4:1:1 YCbCr, YCrCb and YUV). */
#ifndef ZYLCC_ENCODE_H_
#define ZYLCC_ENCODE_H_

#include "zylcc/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* No export of this group is built yet. */

#ifdef __cplusplus
} /* extern "C" */
#endif

#endif /* ZYLCC_ENCODE_H_ */
