/* zylcc: chroma layout conversions among YCbCr and YCrCb sampling schemes and layouts. */
#ifndef ZYLCC_LAYOUT_H_
#define ZYLCC_LAYOUT_H_

#include "zylcc/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* No export of this group is built yet. */

#ifdef __cplusplus
} /* extern "C" */
#endif

#endif /* ZYLCC_LAYOUT_H_ */
