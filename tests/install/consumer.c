/* A program that uses the installed library: the version record and one conversion. */
#include <stdio.h>
#include <string.h>
#include <zylcc.h>

int main(void) {
  const LibraryVersion* v = zylccGetLibVersion();
  uint8_t rgb[3 * 4], ycc[3 * 4];
  ImageSize size = {4, 1};
  memset(rgb, 255, sizeof rgb);
  if (v == NULL || v->major != 2021) return 1;
  if (zyliRGBToYCbCr_8u_C3R(rgb, 12, ycc, 12, size) != StatusOk) return 2;
  if (ycc[0] != 235 || ycc[1] != 128 || ycc[2] != 128) return 3; /* white */
  printf("%s\n", v->versionText);
  return 0;
}
