/* zylcc: Bayer demosaicing by adaptive homogeneity-directed interpolation (8-bit and 16-bit). */
#ifndef ZYLCC_AHD_H_
#define ZYLCC_AHD_H_

#include "zylcc/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* No export of this group is built yet. */

#ifdef __cplusplus
} /* extern "C" */
#endif

#endif /* ZYLCC_AHD_H_ */
