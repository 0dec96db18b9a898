# Compiler settings shared by every target of the project.
add_library(hydrix_flags INTERFACE)
target_compile_options(hydrix_flags INTERFACE
    $<$<COMPILE_LANG_AND_ID:CXX,GNU,Clang>:-Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion>
    $<$<COMPILE_LANG_AND_ID:C,GNU,Clang>:-Wall -Wextra -Wpedantic>
    # Same arithmetic on every target: no fused multiply-add contraction, so
    # the Linux library and the DLL round alike.
    $<$<COMPILE_LANG_AND_ID:CXX,GNU,Clang>:-ffp-contract=off>
    $<$<COMPILE_LANG_AND_ID:C,GNU,Clang>:-ffp-contract=off>
    # No errno from the square root: sqrt is the one instruction, with no
    # call into the C runtime's sqrt for a negative argument (on Windows an
    # x87 routine, under the caller's x87 settings).
    $<$<COMPILE_LANG_AND_ID:CXX,GNU,Clang>:-fno-math-errno>
    $<$<COMPILE_LANG_AND_ID:C,GNU,Clang>:-fno-math-errno>)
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

# hydrix_fold_modules_into(TARGET): a static TARGET takes the objects of the
# project's static modules it links (directly or through one another), and
# those modules become links of the build tree only, so that the installed
# archive stands alone.
function(hydrix_fold_modules_into target)
    set(seen "")
    get_target_property(queue ${target} LINK_LIBRARIES)
    while(queue)
        list(POP_FRONT queue lib)
        string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" lib "${lib}")
        if(NOT TARGET ${lib} OR lib IN_LIST seen)
            continue()
        endif()
        list(APPEND seen ${lib})
        get_target_property(type ${lib} TYPE)
        get_target_property(imported ${lib} IMPORTED)
        if(imported)
            continue()
        endif()
        if(type STREQUAL "STATIC_LIBRARY")
            target_sources(${target} PRIVATE $<TARGET_OBJECTS:${lib}>)
        endif()
        get_target_property(more ${lib} INTERFACE_LINK_LIBRARIES)
        if(more)
            list(APPEND queue ${more})
        endif()
    endwhile()
    get_target_property(links ${target} INTERFACE_LINK_LIBRARIES)
    set(build_only "")
    foreach(link IN LISTS links)
        string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
        list(APPEND build_only "$<BUILD_INTERFACE:$<LINK_ONLY:${link}>>")
    endforeach()
    set_property(TARGET ${target} PROPERTY INTERFACE_LINK_LIBRARIES ${build_only})
endfunction()
