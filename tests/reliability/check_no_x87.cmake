# Fails when the library's own code in LIB holds an x87 instruction that
# could depend on the caller's x87 settings. The library computes on SSE only
# (its exp, log and powers are its own, numeric/): no x87 arithmetic may
# follow the host's x87 precision, rounding or exception masks.
#
# STRICT (libhydrix.so): no x87 instruction at all.
# Otherwise (the DLLs): the functions of the library itself (names with
# "hydrix", and the exported procedures) may hold only the x87 instructions
# that move a double unchanged, which the 32-bit calling convention needs to
# return one in st(0) (fld, fst, fstp, fxch, fldz, fld1, fabs, fchs: exact
# whatever the control word), and the guard's own save and restore of the
# caller's x87 environment (fnstcw, fldcw, fnstsw, fnstenv, fldenv, fnclex,
# fwait); and the DLL may contain no C-runtime math routine (exp, log, pow,
# sqrt and the like): nothing on a result path calls one.
execute_process(COMMAND ${OBJDUMP} -d --no-show-raw-insn ${LIB}
                OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "objdump failed on ${LIB}")
endif()
string(REGEX MATCHALL "\n *[0-9a-f]+:\t+[^\n]*" instructions "${out}")
list(LENGTH instructions count)
if(STRICT)
    # Every x87 mnemonic begins with f (fld, fstp, fmul, fnstenv, fwait, ...);
    # no SSE or integer mnemonic that a compiler emits does.
    string(REGEX MATCHALL "\n *[0-9a-f]+:\t+f[a-z0-9]*[^\n]*" x87 "${out}")
    if(x87)
        list(LENGTH x87 n)
        list(SUBLIST x87 0 10 shown)
        string(REPLACE ";" "" shown "${shown}")
        message(FATAL_ERROR "${n} x87 instructions in ${LIB}:${shown}")
    endif()
    message(STATUS "no x87 instruction among ${count} in ${LIB}")
    return()
endif()

set(moves "^f(ld|ldl|lds|ldz|ld1|st|stl|stp|stpl|xch|abs|chs)$")
set(guard "^f(nstcw|ldcw|nstsw|nstenv|ldenv|nclex|wait)$")
set(math_routine "^_*(exp|expm1|log|log1p|log10|pow|sqrt|exp2|log2|cbrt|ldexp|frexp)f?l?$")
string(REPLACE ";" "," out "${out}")
string(REPLACE "\n" ";" lines "${out}")
set(function "")
set(own FALSE)
set(bad "")
set(routines "")
set(checked 0)
foreach(line IN LISTS lines)
    if(line MATCHES "^[0-9a-f]+ <(.*)>:$")
        set(function "${CMAKE_MATCH_1}")
        string(REGEX REPLACE "^\\.text\\$" "" name "${function}")
        string(REGEX REPLACE "@[0-9]+$" "" name "${name}")
        if(name MATCHES "${math_routine}")
            list(APPEND routines "${function}")
        endif()
        # the exported procedures (plain or decorated) and the library's own code
        if(name MATCHES "hydrix" OR name MATCHES "^_?[a-z0-9]+h2o$" OR
           name MATCHES "^_?[a-z]+brinehaas19(70|76)$")
            set(own TRUE)
        else()
            set(own FALSE)
        endif()
    elseif(own AND line MATCHES "^ *[0-9a-f]+:\t+(f[a-z0-9]*)")
        set(mnemonic "${CMAKE_MATCH_1}")
        math(EXPR checked "${checked} + 1")
        if(NOT mnemonic MATCHES "${moves}" AND NOT mnemonic MATCHES "${guard}")
            list(APPEND bad "${function}: ${line}")
        endif()
    endif()
endforeach()
if(routines)
    message(FATAL_ERROR "C-runtime math routines in ${LIB}: ${routines}")
endif()
if(bad)
    list(LENGTH bad n)
    list(SUBLIST bad 0 10 shown)
    string(REPLACE ";" "\n" shown "${shown}")
    message(FATAL_ERROR "${n} x87 instructions in the library's code of ${LIB} that round or "
                        "compute:\n${shown}")
endif()
message(STATUS "no x87 arithmetic and no C-runtime math routine among ${count} instructions "
               "in ${LIB} (${checked} x87 moves and guard instructions in its own code)")
