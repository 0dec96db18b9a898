# Cross build of the 64-bit x64 Windows DLL and hydrix.exe with the mingw-w64
# x86-64 toolchain.
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(HYDRIX_MINGW_PREFIX x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
