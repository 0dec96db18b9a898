# The Windows zip as a user gets it: made by cmake/windows_zip.cmake from the
# two cross builds, it holds exactly the expected files, each DLL of the right
# machine type and the one that was tested, and unpacked anywhere its
# hydrix.exe runs (under Wine) with nothing but the DLL beside it, and so
# do hosts linked through each of its import libraries (MSVC's and mingw's).
#   cmake -DSOURCE=... -DWIN32_DIR=... -DWIN64_DIR=... -DWORK=... -DWINE=wine -P windows_zip_test.cmake
cmake_policy(VERSION 3.25)
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${CMAKE_COMMAND} -DWIN32_DIR=${WIN32_DIR} -DWIN64_DIR=${WIN64_DIR}
                        -DOUT=${WORK} -P ${SOURCE}/cmake/windows_zip.cmake
                RESULT_VARIABLE rc)
file(GLOB zip ${WORK}/hydrix-*-windows.zip)
if(NOT rc EQUAL 0 OR NOT zip)
    message(FATAL_ERROR "no zip made")
endif()
get_filename_component(top ${zip} NAME)
string(REGEX REPLACE "\\.zip$" "" top "${top}")

execute_process(COMMAND ${CMAKE_COMMAND} -E tar tf ${zip} OUTPUT_VARIABLE listing)
string(REPLACE "\n" ";" listing "${listing}")
list(FILTER listing EXCLUDE REGEX "(/|^)$")
list(SORT listing)
set(expected CHANGELOG.md LICENSE README.md include/hydrix.h include/hydrix.hpp
    include/hydrix_ext.h include/hydrix_version.h x64/hydrix.def x64/hydrix.dll x64/hydrix.exe
    x64/hydrix.lib x64/libhydrix.dll.a vba/hydrix.bas x86/hydrix.def x86/hydrix.dll
    x86/hydrix.lib x86/libhydrix.dll.a HACKING.md)
# README.md's pages and figures, so that its links hold in the zip too.
file(GLOB_RECURSE pages RELATIVE ${SOURCE} ${SOURCE}/docs/*.md ${SOURCE}/docs/*.png)
list(APPEND expected ${pages})
list(TRANSFORM expected PREPEND "${top}/")
list(SORT expected)
if(NOT listing STREQUAL expected)
    message(FATAL_ERROR "zip holds:\n  ${listing}\nexpected:\n  ${expected}")
endif()

set(unpacked ${WORK}/unpacked)
file(MAKE_DIRECTORY ${unpacked})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${zip} WORKING_DIRECTORY ${unpacked})
set(root ${unpacked}/${top})

# The PE machine of a DLL: 014c for x86, 8664 for x64.
function(pe_machine file out)
    file(READ ${file} dos OFFSET 60 LIMIT 4 HEX)
    string(SUBSTRING "${dos}" 0 2 b0)
    string(SUBSTRING "${dos}" 2 2 b1)
    math(EXPR pe "0x${b1}${b0} + 4")
    file(READ ${file} machine OFFSET ${pe} LIMIT 2 HEX)
    string(SUBSTRING "${machine}" 0 2 m0)
    string(SUBSTRING "${machine}" 2 2 m1)
    set(${out} "${m1}${m0}" PARENT_SCOPE)
endfunction()
foreach(pair "x86;${WIN32_DIR};014c" "x64;${WIN64_DIR};8664")
    list(GET pair 0 arch)
    list(GET pair 1 dir)
    list(GET pair 2 want)
    pe_machine(${root}/${arch}/hydrix.dll machine)
    if(NOT machine STREQUAL want)
        message(FATAL_ERROR "${arch}/hydrix.dll: machine ${machine}, expected ${want}")
    endif()
    file(SHA256 ${root}/${arch}/hydrix.dll packed)
    file(SHA256 ${dir}/bin/hydrix.dll built)
    if(NOT packed STREQUAL built)
        message(FATAL_ERROR "${arch}/hydrix.dll is not the DLL of ${dir}")
    endif()
endforeach()
# Each .def is the export list of its DLL: stdcall twins for x86, the
# hydrix_ interface for x64.
file(READ ${root}/x86/hydrix.def def32)
file(READ ${root}/x64/hydrix.def def64)
if(NOT def32 MATCHES "_saprh2o@16 = saprh2o@16 @18" OR def32 MATCHES "hydrix_"
   OR NOT def64 MATCHES "saprh2o @9" OR NOT def64 MATCHES "hydrix_version" OR def64 MATCHES "_saprh2o@")
    message(FATAL_ERROR "the .def files are not those of their DLLs")
endif()

# Each import library as its linker uses it: a host linked against the
# zip's files alone (headers, import library), run beside the zip's DLL.
find_program(CLANG NAMES clang clang-14 clang-15 clang-16)
find_program(LLD_LINK NAMES lld-link lld-link-14 lld-link-15 lld-link-16)
find_program(GCC_X86 i686-w64-mingw32-gcc)
find_program(GCC_X64 x86_64-w64-mingw32-gcc)
if(NOT CLANG OR NOT LLD_LINK OR NOT GCC_X86 OR NOT GCC_X64)
    message(FATAL_ERROR "the import-library hosts need clang, lld-link (Debian: clang, lld) and "
                        "both mingw-w64 gcc")
endif()
set(hosts ${WORK}/hosts)
foreach(row "x86;i686-pc-windows-msvc;${GCC_X86}" "x64;x86_64-pc-windows-msvc;${GCC_X64}")
    list(GET row 0 arch)
    list(GET row 1 target)
    list(GET row 2 gcc)
    file(MAKE_DIRECTORY ${hosts}/${arch})
    file(COPY ${root}/${arch}/hydrix.dll DESTINATION ${hosts}/${arch})
    set(src ${SOURCE}/tests/consumer/import_host.c)
    set(dir ${hosts}/${arch})
    # Steps, each a command (execute_process runs several COMMANDs as a pipe).
    set(steps
        "${CLANG}|--target=${target}|-ffreestanding|-I${root}/include|-c|${src}|-o|${dir}/host.obj"
        "${LLD_LINK}|-nodefaultlib|-entry:start|-subsystem:console|${dir}/host.obj|${root}/${arch}/hydrix.lib|-out:${dir}/msvc.exe"
        "${WINE}|${dir}/msvc.exe"
        "${gcc}|-I${root}/include|${src}|${root}/${arch}/libhydrix.dll.a|-o|${dir}/mingw.exe"
        "${WINE}|${dir}/mingw.exe")
    foreach(step IN LISTS steps)
        string(REPLACE "|" ";" command "${step}")
        execute_process(COMMAND ${command} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
        if(NOT rc EQUAL 0)
            message(FATAL_ERROR "${arch} import library: ${command}: exit ${rc}\n${out}")
        endif()
    endforeach()
endforeach()

execute_process(COMMAND ${WINE} ${root}/x64/hydrix.exe saturation --tc 100 RESULT_VARIABLE rc
                OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "100 +101325 ")
    message(FATAL_ERROR "x64/hydrix.exe from the zip: exit ${rc}\n${out}${err}")
endif()
list(LENGTH listing n)
message(STATUS "${zip}: ${n} files as expected; x64/hydrix.exe runs from it, and hosts linked "
               "through each import library")
