// The AHD interior of an 8- or 16-bit mosaic: the band engine's pipeline with vector stages, for a
// rectangle that keeps five pixels of image on every side, starts on a red site of an RGGB cell
// and has even width and height. Gives the bytes of the scalar engine.
#ifndef ZYLCC_SRC_AHD_AHD_INTERIOR_H_
#define ZYLCC_SRC_AHD_AHD_INTERIOR_H_

#include "ahd/ahd_engine.h"

namespace zyl {

void AhdInterior_8u(const AhdBandCall& call);
void AhdInterior_16u(const AhdBandCall& call);

// A border band of any position, size and phase: the same pipeline, reading the mosaic through
// the reflected index (vectors where the reads lie inside the image).
void AhdBand_8u(const AhdBandCall& call);
void AhdBand_16u(const AhdBandCall& call);

}  // namespace zyl

#endif  // ZYLCC_SRC_AHD_AHD_INTERIOR_H_
