# hydrix.exe under Wine against the Linux program: for each command line the
# same bytes on stdout and stderr except that every line ends in CR LF (the C
# runtime's text mode), the units in UTF-8 (°C, m³) as the Linux program
# writes them, and the same exit status.
#   cmake -DWINE=wine -DEXE=hydrix.exe -DLINUX_CLI=hydrix -DWORK=dir -P check_exe_output.cmake
set(cases
    "saturation"
    "liquid --p 1bar --tc 20"
    "brine --wtpct 10 --p 20MPa --tc 50,100,300"
    "steam --p 1e5,1e7 --tc 400 --csv"
    "liquid --p 1bar --tc 20,350 --json"
    "call dylqh2o 1e5 20 --deriv 1"
    "liquid --tc abc"
    "--version")
set(failures 0)
file(MAKE_DIRECTORY ${WORK})
# Counts the LF and the CR LF line ends of a file as written (CMake itself
# would take the CRs out of a captured output).
function(line_ends file lf crlf)
    file(READ ${file} hex HEX)
    string(REGEX MATCHALL "0a" all "${hex}")
    string(REGEX MATCHALL "0d0a" pairs "${hex}")
    list(LENGTH all n)
    list(LENGTH pairs m)
    set(${lf} ${n} PARENT_SCOPE)
    set(${crlf} ${m} PARENT_SCOPE)
endfunction()

foreach(case IN LISTS cases)
    separate_arguments(args UNIX_COMMAND "${case}")
    execute_process(COMMAND ${WINE} ${EXE} ${args} RESULT_VARIABLE rc_win
                    OUTPUT_FILE ${WORK}/out.txt ERROR_FILE ${WORK}/err.txt)
    execute_process(COMMAND ${LINUX_CLI} ${args} RESULT_VARIABLE rc_linux OUTPUT_VARIABLE linux
                    ERROR_VARIABLE err_linux)
    line_ends(${WORK}/out.txt lf crlf)
    line_ends(${WORK}/err.txt err_lf err_crlf)
    file(READ ${WORK}/out.txt win)
    file(READ ${WORK}/err.txt err_win)
    string(REPLACE "\r\n" "\n" win "${win}")
    string(REPLACE "\r\n" "\n" err_win "${err_win}")
    if(NOT rc_win STREQUAL rc_linux OR NOT win STREQUAL linux OR NOT err_win STREQUAL err_linux
       OR NOT lf EQUAL crlf OR NOT err_lf EQUAL err_crlf)
        message(SEND_ERROR "hydrix ${case}: exit ${rc_win} under Wine, ${rc_linux} on Linux; "
                "${crlf} of ${lf} lines end in CR LF (stderr ${err_crlf} of ${err_lf})\n"
                "Wine:\n${win}${err_win}\nLinux:\n${linux}${err_linux}")
        math(EXPR failures "${failures} + 1")
    else()
        message(STATUS "hydrix ${case}: ok (${lf} lines, exit ${rc_win})")
    endif()
endforeach()
# The header names its units in UTF-8.
execute_process(COMMAND ${WINE} ${EXE} liquid --p 1bar --tc 20 OUTPUT_VARIABLE out)
if(NOT out MATCHES "tc \\[°C\\]" OR NOT out MATCHES "kg/m³")
    message(SEND_ERROR "no UTF-8 °C and m³ in:\n${out}")
    math(EXPR failures "${failures} + 1")
endif()
if(failures GREATER 0)
    message(FATAL_ERROR "${failures} case(s) differ")
endif()
