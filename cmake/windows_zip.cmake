# The Windows zip, from the two cross builds:
#   cmake -DWIN32_DIR=build/win32 -DWIN64_DIR=build/win64 -DOUT=build/dist -P cmake/windows_zip.cmake
# gives OUT/hydrix-VERSION-windows.zip:
#   x86/hydrix.dll, x86/hydrix.def   32-bit Office and hosts: stdcall, plain and _name@N
#   x64/hydrix.dll, x64/hydrix.def   64-bit Office and hosts: plain names, the hydrix_ interface
#   x64/hydrix.exe                   the command-line program, beside the DLL it loads
#   include/                         hydrix.h, hydrix_ext.h, hydrix.hpp, hydrix_version.h
#   vba/hydrix.bas                   the VBA module: Declare lines and status texts
#   LICENSE, CHANGELOG.md, README.md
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
file(COPY ${source}/include/hydrix.h ${source}/include/hydrix_ext.h ${source}/include/hydrix.hpp
          ${WIN64_DIR}/include/hydrix_version.h DESTINATION ${stage}/include)
file(COPY ${source}/bindings/vba/hydrix.bas DESTINATION ${stage}/vba)
file(COPY ${source}/LICENSE ${source}/CHANGELOG.md ${source}/README.md DESTINATION ${stage})

file(REMOVE ${OUT}/${name}.zip)
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${OUT}/${name}.zip --format=zip ${name}
                WORKING_DIRECTORY ${OUT} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "could not write ${OUT}/${name}.zip")
endif()
message(STATUS "${OUT}/${name}.zip")
