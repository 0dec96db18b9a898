# What the two mingw-w64 cross builds share; the toolchain file of each sets
# CMAKE_SYSTEM_PROCESSOR and HYDRIX_MINGW_PREFIX, then includes this file.
# Tests of the cross build run under Wine, set as the cross-compiling emulator.
set(CMAKE_SYSTEM_NAME Windows)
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
