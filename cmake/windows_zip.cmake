# The Windows zip, from the two cross builds:
#   cmake -DWIN32_DIR=build/win32 -DWIN64_DIR=build/win64 -DOUT=build/dist -P cmake/windows_zip.cmake
# gives OUT/hydrix-VERSION-windows.zip:
#   x86/hydrix.dll, x86/hydrix.def   32-bit Office and hosts: stdcall, plain and _name@N
#   x64/hydrix.dll, x64/hydrix.def   64-bit Office and hosts: plain names, the hydrix_ interface
#   x86/hydrix.lib, x64/hydrix.lib   import libraries for MSVC (link.exe, lld-link)
#   x86/libhydrix.dll.a, x64/...     import libraries for mingw-w64 (gcc ... -lhydrix)
#   x64/hydrix.exe                   the command-line program, beside the DLL it loads
#   include/                         hydrix.h, hydrix_ext.h, hydrix.hpp, hydrix_version.h
#   vba/hydrix.bas                   the VBA module: Declare lines and status texts
#   LICENSE, CHANGELOG.md, README.md, HACKING.md, docs/   README.md and the pages it links to
# The import libraries are made from the export lists with llvm-dlltool
# (Debian: llvm) and the dlltool of each mingw-w64 cross toolchain.
get_filename_component(source ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
foreach(var WIN32_DIR WIN64_DIR OUT)
    if(NOT ${var})
        message(FATAL_ERROR "windows_zip.cmake needs -D${var}=...")
    endif()
    get_filename_component(${var} ${${var}} ABSOLUTE)
endforeach()
file(STRINGS ${WIN64_DIR}/include/hydrix_version.h release REGEX "define HYDRIX_RELEASE ")
string(REGEX REPLACE ".*\"(.*)\".*" "\\1" release "${release}")
set(name hydrix-${release}-windows)
set(stage ${OUT}/${name})
file(REMOVE_RECURSE ${stage})

file(COPY ${WIN32_DIR}/bin/hydrix.dll DESTINATION ${stage}/x86)
file(COPY_FILE ${source}/src/boundary/hydrix.def ${stage}/x86/hydrix.def)
file(COPY ${WIN64_DIR}/bin/hydrix.dll ${WIN64_DIR}/bin/hydrix.exe DESTINATION ${stage}/x64)
file(COPY_FILE ${WIN64_DIR}/hydrix_x64.def ${stage}/x64/hydrix.def)

# Import libraries. A caller on x86 names a procedure as stdcall decorates
# it (_saprh2o@16 for its 16 bytes of arguments), and the import library maps
# that name to the DLL's plain export (saprh2o): the list for the tools is
# each plain name with its @N (dlltool -k then imports it undecorated). x64
# has one convention: every export by its name.
find_program(LLVM_DLLTOOL NAMES llvm-dlltool llvm-dlltool-14 llvm-dlltool-15 llvm-dlltool-16)
find_program(DLLTOOL_X86 i686-w64-mingw32-dlltool)
find_program(DLLTOOL_X64 x86_64-w64-mingw32-dlltool)
if(NOT LLVM_DLLTOOL OR NOT DLLTOOL_X86 OR NOT DLLTOOL_X64)
    message(FATAL_ERROR "the import libraries need llvm-dlltool (Debian: llvm) and the dlltool of "
                        "both mingw-w64 toolchains (binutils-mingw-w64)")
endif()
file(STRINGS ${source}/src/boundary/hydrix.def x86_names
     REGEX "^ +[a-z0-9]+ = [a-z0-9]+@[0-9]+ @[0-9]+$")
list(TRANSFORM x86_names REPLACE "^ +[a-z0-9]+ = ([a-z0-9]+@[0-9]+ @[0-9]+)$" "    \\1")
file(STRINGS ${WIN64_DIR}/hydrix_x64.def x64_names REGEX "^ +[a-z0-9_]+ @[0-9]+$")
foreach(arch x86 x64)
    list(JOIN ${arch}_names "\n" names)
    file(WRITE ${OUT}/${arch}-import.def "LIBRARY hydrix.dll\nEXPORTS\n${names}\n")
endforeach()
function(import_library what)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "${what}: ${out}")
    endif()
endfunction()
import_library(x86/hydrix.lib ${LLVM_DLLTOOL} -m i386 -k -d ${OUT}/x86-import.def
               -l ${stage}/x86/hydrix.lib)
import_library(x64/hydrix.lib ${LLVM_DLLTOOL} -m i386:x86-64 -d ${OUT}/x64-import.def
               -l ${stage}/x64/hydrix.lib)
import_library(x86/libhydrix.dll.a ${DLLTOOL_X86} -k -d ${OUT}/x86-import.def -D hydrix.dll
               -l ${stage}/x86/libhydrix.dll.a)
import_library(x64/libhydrix.dll.a ${DLLTOOL_X64} -d ${OUT}/x64-import.def -D hydrix.dll
               -l ${stage}/x64/libhydrix.dll.a)
file(REMOVE ${OUT}/x86-import.def ${OUT}/x64-import.def)
file(COPY ${source}/include/hydrix.h ${source}/include/hydrix_ext.h ${source}/include/hydrix.hpp
          ${WIN64_DIR}/include/hydrix_version.h DESTINATION ${stage}/include)
file(COPY ${source}/bindings/vba/hydrix.bas DESTINATION ${stage}/vba)
file(COPY ${source}/LICENSE ${source}/CHANGELOG.md ${source}/README.md ${source}/HACKING.md
     DESTINATION ${stage})
file(COPY ${source}/docs DESTINATION ${stage} FILES_MATCHING PATTERN "*.md" PATTERN "*.png")

file(REMOVE ${OUT}/${name}.zip)
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${OUT}/${name}.zip --format=zip ${name}
                WORKING_DIRECTORY ${OUT} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "could not write ${OUT}/${name}.zip")
endif()
message(STATUS "${OUT}/${name}.zip")
