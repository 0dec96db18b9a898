# Runs scripts/plot_ranges.py into the build folder and checks that it wrote
# a PNG image. cmake -DPYTHON=... -DSCRIPT=... -DLIBRARY=... -DOUTPUT=... -P
file(REMOVE ${OUTPUT})
execute_process(COMMAND ${PYTHON} ${SCRIPT} --library ${LIBRARY} --output ${OUTPUT}
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "plot_ranges.py failed: ${result}")
endif()
if(NOT EXISTS ${OUTPUT})
    message(FATAL_ERROR "plot_ranges.py wrote no ${OUTPUT}")
endif()
file(READ ${OUTPUT} signature LIMIT 8 HEX)
file(SIZE ${OUTPUT} size)
if(NOT signature STREQUAL "89504e470d0a1a0a" OR size LESS 10000)
    message(FATAL_ERROR "${OUTPUT} is not a PNG image (signature ${signature}, ${size} bytes)")
endif()
message(STATUS "${OUTPUT}: PNG, ${size} bytes")
