# Cross build of the 32-bit x86 Windows DLL with the mingw-w64 i686 toolchain.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(HYDRIX_MINGW_PREFIX i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
