// The cube-root tables (written out by make_cube_root_tables.py, so that no
// libm result enters them).
#include "hue/cube_root.h"

#include "hue/cube_root_tables.inc"

namespace zyl {

const CubeRootEntry CubeRootTable128[128] = {ZYL_CUBE_ROOT_TABLE128};
const CubeRootEntry CubeRootTable129[129] = {ZYL_CUBE_ROOT_TABLE129};
const double CubeRootReciprocalTable64f[32] = {ZYL_CUBE_ROOT_RECIPROCAL_64F};
const double CubeRootHighTable64f[96] = {ZYL_CUBE_ROOT_HIGH_64F};
const double CubeRootLowTable64f[96] = {ZYL_CUBE_ROOT_LOW_64F};

}  // namespace zyl
