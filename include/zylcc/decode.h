/* zylcc: chroma-subsampling decoders (4:2:2, 4:2:0, 4:1:1 and v210 back to RGB, BGR and gray). */
#ifndef ZYLCC_DECODE_H_
#define ZYLCC_DECODE_H_

#include "zylcc/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* No export of this group is built yet. */

#ifdef __cplusplus
} /* extern "C" */
#endif

#endif /* ZYLCC_DECODE_H_ */
