# Installs the build BUILD into WORK/prefix and uses it as a user would:
# find_package from this folder's project (a C and a C++ host), pkg-config for
# a C host built by hand, and the installed command-line program.
#   cmake -DBUILD=... -DWORK=... -DSOURCE=... -DLIBDIR=lib -DBINDIR=bin
#         -DGENERATOR=... -DCONFIG=... -DCC=... -DCXX=... [-DSANITIZE=...]
#         -DVERSION=... -P run.cmake

# Runs a command; stops with its output unless it succeeds and its output
# matches every regular expression after EXPECT.
function(step what)
    cmake_parse_arguments(S "" "" "COMMAND;EXPECT" ${ARGN})
    execute_process(COMMAND ${S_COMMAND} RESULT_VARIABLE rc OUTPUT_VARIABLE out
                    ERROR_VARIABLE out)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "${what} failed (${rc}):\n${out}")
    endif()
    foreach(re IN LISTS S_EXPECT)
        if(NOT out MATCHES "${re}")
            message(FATAL_ERROR "${what}: output does not match '${re}':\n${out}")
        endif()
    endforeach()
    message(STATUS "${what}: ok")
    set(output "${out}" PARENT_SCOPE)
endfunction()

set(prefix ${WORK}/prefix)
file(REMOVE_RECURSE ${WORK})

set(install_args --install ${BUILD} --prefix ${prefix})
if(CONFIG)
    list(APPEND install_args --config ${CONFIG})
endif()
step("cmake --install" COMMAND ${CMAKE_COMMAND} ${install_args})

# What the C example prints, and the C++ one.
set(c_expect "psat\\(100 degC\\) = 101325 Pa" "rho\\(1 bar, 20 degC\\) = 998\\.3[0-9]* kg/m3")
set(cpp_expect "rho\\(1 bar, 20 degC\\) = 998\\.3[0-9]* kg/m3" "tsat\\(1 atm\\) = 100\\.000 degC"
               "1 bar, 350 degC: outside the validity of the formulation")

# A sanitizer build installs an instrumented library: its hosts need the runtime too.
set(flags "")
if(SANITIZE)
    set(flags "-fsanitize=${SANITIZE}")
endif()
set(build_type "")
if(CONFIG)
    set(build_type -DCMAKE_BUILD_TYPE=${CONFIG})
endif()
step("configure the consumer" COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${WORK}/build
     -G ${GENERATOR} -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_C_COMPILER=${CC}
     -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_C_FLAGS=${flags} -DCMAKE_CXX_FLAGS=${flags}
     -DCMAKE_EXE_LINKER_FLAGS=${flags} ${build_type})
step("build the consumer" COMMAND ${CMAKE_COMMAND} --build ${WORK}/build)
step("C host from find_package" COMMAND ${WORK}/build/consumer_c EXPECT ${c_expect})
step("C++ host from find_package" COMMAND ${WORK}/build/consumer_cpp EXPECT ${cpp_expect})

find_program(PKG_CONFIG pkg-config)
if(PKG_CONFIG)
    set(ENV{PKG_CONFIG_PATH} ${prefix}/${LIBDIR}/pkgconfig)
    step("pkg-config --modversion" COMMAND ${PKG_CONFIG} --modversion hydrix EXPECT "^${VERSION}\n$")
    step("pkg-config --cflags --libs" COMMAND ${PKG_CONFIG} --cflags --libs hydrix)
    separate_arguments(pc_flags UNIX_COMMAND "${output}")
    separate_arguments(san_flags UNIX_COMMAND "${flags}")
    step("build the C host with pkg-config"
         COMMAND ${CC} ${san_flags} ${SOURCE}/main.c ${pc_flags} -o ${WORK}/pc_consumer_c)
    set(ENV{LD_LIBRARY_PATH} ${prefix}/${LIBDIR})
    step("C host from pkg-config" COMMAND ${WORK}/pc_consumer_c EXPECT ${c_expect})
    unset(ENV{LD_LIBRARY_PATH})
else()
    message(STATUS "pkg-config not found: the .pc file is not tried")
endif()

step("installed hydrix saturation"
     COMMAND ${prefix}/${BINDIR}/hydrix saturation --tc 100,374.15 --columns psat
     EXPECT "tc \\[°C\\] +psat \\[Pa\\]" "374\\.15 +2\\.212e\\+07")
