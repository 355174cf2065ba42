// The DLL's load-time entry callback. The runtime's start-up code initialises the C runtime
// before process attach and cleans it up after process detach; the library itself has nothing
// to set up or tear down, so every reason code (process and thread attach and detach) succeeds.
#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE /*module*/, DWORD /*reason*/, LPVOID /*reserved*/) {
  return TRUE;
}
