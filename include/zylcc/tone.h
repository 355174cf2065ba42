/* zylcc: transfer curves, tone mapping, 12-bit packing and bit-depth reduction. */
#ifndef ZYLCC_TONE_H_
#define ZYLCC_TONE_H_

#include "zylcc/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* No export of this group is built yet. */

#ifdef __cplusplus
} /* extern "C" */
#endif

#endif /* ZYLCC_TONE_H_ */
