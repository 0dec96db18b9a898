# Compiler settings shared by every target of the project.
add_library(hydrix_flags INTERFACE)
target_compile_options(hydrix_flags INTERFACE
    $<$<COMPILE_LANG_AND_ID:CXX,GNU,Clang>:-Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion>
    $<$<COMPILE_LANG_AND_ID:C,GNU,Clang>:-Wall -Wextra -Wpedantic>
    # Same arithmetic on every target: no fused multiply-add contraction, so
    # the Linux library and the DLL round alike.
    $<$<COMPILE_LANG_AND_ID:CXX,GNU,Clang>:-ffp-contract=off>
    $<$<COMPILE_LANG_AND_ID:C,GNU,Clang>:-ffp-contract=off>)
if(HYDRIX_WERROR)
    target_compile_options(hydrix_flags INTERFACE -Werror)
endif()
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^i[3-6]86$")
    # SSE2 double arithmetic instead of the x87 stack: 53-bit rounding of every
    # intermediate, as on x86-64.
    target_compile_options(hydrix_flags INTERFACE -msse2 -mfpmath=sse)
endif()
if(HYDRIX_SANITIZE)
    target_compile_options(hydrix_flags INTERFACE -fsanitize=${HYDRIX_SANITIZE}
                           -fno-omit-frame-pointer -fno-sanitize-recover=all)
    target_link_options(hydrix_flags INTERFACE -fsanitize=${HYDRIX_SANITIZE})
endif()
