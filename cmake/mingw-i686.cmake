# Cross-build for 32-bit x86 Windows with Debian's mingw-w64 (package g++-mingw-w64-i686).
# The posix thread model is used so that std::thread is available to the tests; everything is
# linked statically, so neither the DLL nor the test programs need the toolchain's own DLLs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)

set(ZYLCC_MINGW_PREFIX i686-w64-mingw32)
set(CMAKE_C_COMPILER ${ZYLCC_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZYLCC_MINGW_PREFIX}-g++-posix)
set(CMAKE_ASM_COMPILER ${ZYLCC_MINGW_PREFIX}-gcc-posix)
set(CMAKE_RC_COMPILER ${ZYLCC_MINGW_PREFIX}-windres)
set(CMAKE_DLLTOOL ${ZYLCC_MINGW_PREFIX}-dlltool)
set(CMAKE_OBJDUMP ${ZYLCC_MINGW_PREFIX}-objdump)

set(CMAKE_FIND_ROOT_PATH /usr/${ZYLCC_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Test programs run under Wine (ctest and test discovery go through this).
find_program(ZYLCC_WINE NAMES wine)
if(ZYLCC_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ZYLCC_WINE})
endif()
