/* A caller built the MSVC way (clang for i686-pc-windows-msvc, linked by lld-link against
 * zylcc.lib, no C runtime): it imports two exports through the public header's stdcall
 * prototypes. Its exit code is 42 when both answer as they should, else the number of the
 * first failed check. */
#include "zylcc.h"

int __stdcall start(void* peb) {
  (void)peb;
  const LibraryVersion* v = zylccGetLibVersion();
  unsigned char src[3 * 20] = {0}, dst[3 * 20];
  const ImageSize size = {20, 1};
  const Status ok = zyliRGBToYCbCr_8u_C3R(src, 60, dst, 60, size);
  const Status null = zyliRGBToYCbCr_8u_C3R(0, 60, dst, 60, size);
  if (v == 0 || v->major != 2021) return 2;
  if (ok != StatusOk) return 3;
  if (null != StatusNullPointerError) return 4;
  if (dst[0] != 16 || dst[1] != 128 || dst[2] != 128) return 5; /* black: Y 16, Cb = Cr = 128 */
  return 42;
}
