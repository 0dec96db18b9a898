# Fails when the machine code of LIB (x86-64) holds an x87 instruction. The
# floating-point guard of every entry point sets and restores only the MXCSR
# there: x87 arithmetic in the library would follow the host's x87 precision,
# rounding and exception masks.
execute_process(COMMAND ${OBJDUMP} -d --no-show-raw-insn ${LIB}
                OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "objdump failed on ${LIB}")
endif()
# Every x87 mnemonic begins with f (fld, fstp, fmul, fnstenv, fwait, ...);
# no SSE or integer mnemonic that a compiler emits does.
string(REGEX MATCHALL "\n +[0-9a-f]+:\t+f[a-z0-9]*[^\n]*" x87 "${out}")
if(x87)
    list(LENGTH x87 count)
    list(SUBLIST x87 0 10 shown)
    string(REPLACE ";" "" shown "${shown}")
    message(FATAL_ERROR "${count} x87 instructions in ${LIB}:${shown}")
endif()
string(REGEX MATCHALL "\n +[0-9a-f]+:\t" instructions "${out}")
list(LENGTH instructions count)
message(STATUS "no x87 instruction among ${count} in ${LIB}")
