/* zylcc: hue and perceptual colour spaces (HLS, HSV, CIE LUV, CIE Lab). */
#ifndef ZYLCC_HUE_H_
#define ZYLCC_HUE_H_

#include "zylcc/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* No export of this group is built yet. */

#ifdef __cplusplus
} /* extern "C" */
#endif

#endif /* ZYLCC_HUE_H_ */
