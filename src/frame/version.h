/*
 * Gives access to the library's static version record.
 */
#ifndef ZYLCC_SRC_FRAME_VERSION_H_
#define ZYLCC_SRC_FRAME_VERSION_H_

#include "zylcc.h"

namespace zyl {

// Never null; the caller must not free it.
const LibraryVersion* ZYL_CALL GetLibVersion();

}  // namespace zyl

#endif  // ZYLCC_SRC_FRAME_VERSION_H_
