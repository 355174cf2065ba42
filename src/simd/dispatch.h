// ZYL_DISPATCH(kernel): the kernel compiled for the vector target chosen for this processor.
//
// Every export resolves its kernels through this before its row loop. Highway's own
// HWY_DYNAMIC_DISPATCH gives, until some call has chosen a target, a first-time entry that
// detects the processor (CPUID, which traps on some virtual machines) and then calls the right
// kernel; an image loop that kept that pointer would detect the processor once per row. Here
// the choice is made first, once per process (and again after a test forces a target), so the
// pointer is always the chosen kernel itself.
#ifndef ZYLCC_SRC_SIMD_DISPATCH_H_
#define ZYLCC_SRC_SIMD_DISPATCH_H_

#include "hwy/highway.h"
#include "hwy/targets.h"
#include "simd/targets.h"

namespace zyl {

// Chooses Highway's target for this processor if no call has done so yet.
inline void ChooseVectorTarget() {
#if !defined(HWY_COMPILE_ONLY_STATIC)
  hwy::ChosenTarget& chosen = hwy::GetChosenTarget();
  if (HWY_UNLIKELY(!chosen.IsInitialized())) chosen.Update(hwy::SupportedTargets());
#endif
}

}  // namespace zyl

#define ZYL_DISPATCH(kernel) (::zyl::ChooseVectorTarget(), HWY_DYNAMIC_DISPATCH(kernel))

#endif  // ZYLCC_SRC_SIMD_DISPATCH_H_
