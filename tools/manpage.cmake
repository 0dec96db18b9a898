# Writes the manual page hydrix.1 from the program's own help: help2man takes
# `hydrix --help` and `--version`; each group's help joins as a section.
#   cmake -DPROGRAM=... -DHELP2MAN=... -DOUT=... -P manpage.cmake
set(groups saturation liquid steam brine ph call)
set(include "[NAME]\nhydrix \\- tables of the properties of water, steam and NaCl brine\n\n[GROUPS]\n")
foreach(group IN LISTS groups)
    execute_process(COMMAND ${PROGRAM} ${group} --help OUTPUT_VARIABLE help RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "${PROGRAM} ${group} --help failed (${rc})")
    endif()
    # roff: a backslash is \e; a line may not begin with a control character.
    string(REPLACE "\\" "\\e" help "${help}")
    string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" help "${help}")
    string(APPEND include ".SS ${group}\n.nf\n${help}.fi\n")
endforeach()
file(WRITE ${OUT}.h2m "${include}")
# The help is UTF-8 (°C, m³): help2man reads it as such only in a UTF-8 locale.
set(ENV{LC_ALL} C.UTF-8)
execute_process(COMMAND ${HELP2MAN} --no-info --section=1 --locale=C.UTF-8 --include=${OUT}.h2m --output=${OUT}
                        ${PROGRAM}
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "help2man failed (${rc}): ${err}")
endif()
