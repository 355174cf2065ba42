/* zylcc: Bayer demosaicing by edge-directed bilinear and VNG interpolation. */
#ifndef ZYLCC_DEMOSAIC_H_
#define ZYLCC_DEMOSAIC_H_

#include "zylcc/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* No export of this group is built yet. */

#ifdef __cplusplus
} /* extern "C" */
#endif

#endif /* ZYLCC_DEMOSAIC_H_ */
