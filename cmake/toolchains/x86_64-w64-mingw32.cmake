# Cross build of the 64-bit x64 Windows DLL and hydrix.exe with the mingw-w64
# x86-64 toolchain. Tests of the cross build run under Wine, set as the
# cross-compiling emulator.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(HYDRIX_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${HYDRIX_MINGW_PREFIX}-gcc)
set(CMAKE_CXX_COMPILER ${HYDRIX_MINGW_PREFIX}-g++)
set(CMAKE_RC_COMPILER ${HYDRIX_MINGW_PREFIX}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${HYDRIX_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

find_program(HYDRIX_WINE NAMES wine)
if(HYDRIX_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${HYDRIX_WINE})
endif()
