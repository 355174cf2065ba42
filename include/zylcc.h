/* zylcc: colour-conversion primitives for raster images.
 *
 * Every function works on caller-owned memory: an image is a pointer to its first pixel (or an
 * array of plane pointers), a signed row step in bytes and a region size. Functions check their
 * arguments, convert the whole region and return a Status; a failing check writes nothing.
 * The library keeps no state, allocates nothing and starts no threads.
 *
 * This header includes every group's header; a program may include only the groups it uses
 * (zylcc/linear.h, zylcc/encode.h, ...), each of which includes zylcc/types.h.
 */
#ifndef ZYLCC_H_
#define ZYLCC_H_

#include "zylcc/types.h"

#include "zylcc/linear.h"
#include "zylcc/encode.h"
#include "zylcc/decode.h"
#include "zylcc/layout.h"
#include "zylcc/hue.h"
#include "zylcc/tone.h"
#include "zylcc/demosaic.h"
#include "zylcc/ahd.h"

#endif /* ZYLCC_H_ */
