# Installs the build BUILD into WORK/prefix and uses it as a user would:
# find_package from this folder's project (a C and a C++ host, and with FC a
# Fortran host through hydrix::fortran), pkg-config for a C host built by
# hand, the installed command-line program, and with README the link lines
# of README.md and docs/*.md as printed there (the prefix /opt/hydrix put in place of
# WORK/prefix), each program they build run without any loader path set.
# With PREFIX an installed tree (the Debian package's /usr) is used instead
# of installing BUILD.
#   cmake -DBUILD=... -DWORK=... -DSOURCE=... -DLIBDIR=lib -DBINDIR=bin
#         -DGENERATOR=... -DCONFIG=... -DCC=... -DCXX=... [-DFC=...] [-DSANITIZE=...]
#         [-DREADME=.../README.md] [-DPREFIX=/usr] -DVERSION=... -P run.cmake

cmake_policy(VERSION 3.16)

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

file(REMOVE_RECURSE ${WORK})
if(PREFIX)
    set(prefix ${PREFIX})
else()
    set(prefix ${WORK}/prefix)
    set(install_args --install ${BUILD} --prefix ${prefix})
    if(CONFIG)
        list(APPEND install_args --config ${CONFIG})
    endif()
    step("cmake --install" COMMAND ${CMAKE_COMMAND} ${install_args})
endif()
unset(ENV{LD_LIBRARY_PATH})

# What the C example prints, and the C++ and the Fortran ones.
string(REGEX MATCH "^[0-9]+\\.[0-9]+\\.[0-9]+" release "${VERSION}")
string(REPLACE "." "\\." release "${release}")
set(c_expect "psat\\(100 degC\\) = 101325 Pa" "rho\\(1 bar, 20 degC\\) = 998\\.3[0-9]* kg/m3"
             "hydrix ${release}\n")
set(f_expect "rho\\(1 bar, 20 degC\\) = +998\\.3[0-9]* kg/m3, drho/dp = +4\\.5[0-9]*E-07")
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
# An installed tree is found through the system's own search paths.
set(search "")
if(NOT PREFIX)
    set(search -DCMAKE_PREFIX_PATH=${prefix})
endif()
set(fortran "")
if(FC)
    set(fortran -DWITH_FORTRAN=ON -DCMAKE_Fortran_COMPILER=${FC})
endif()
step("configure the consumer" COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${WORK}/build
     -G ${GENERATOR} ${search} -DCMAKE_C_COMPILER=${CC}
     -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_C_FLAGS=${flags} -DCMAKE_CXX_FLAGS=${flags}
     -DCMAKE_EXE_LINKER_FLAGS=${flags} ${build_type} ${fortran})
step("build the consumer" COMMAND ${CMAKE_COMMAND} --build ${WORK}/build)
step("C host from find_package" COMMAND ${WORK}/build/consumer_c EXPECT ${c_expect})
step("C++ host from find_package" COMMAND ${WORK}/build/consumer_cpp EXPECT ${cpp_expect})
if(FC)
    step("Fortran host from find_package" COMMAND ${WORK}/build/consumer_fortran
         EXPECT "of 4 bytes" ${f_expect})
    step("Fortran host, -fdefault-integer-8" COMMAND ${WORK}/build/consumer_fortran_i8
         EXPECT "of 8 bytes" ${f_expect})
endif()

find_program(PKG_CONFIG pkg-config)
if(PKG_CONFIG)
    if(NOT PREFIX)
        set(ENV{PKG_CONFIG_PATH} ${prefix}/${LIBDIR}/pkgconfig)
    endif()
    step("pkg-config --modversion" COMMAND ${PKG_CONFIG} --modversion hydrix EXPECT "^${VERSION}\n$")
    step("pkg-config --cflags --libs" COMMAND ${PKG_CONFIG} --cflags --libs hydrix)
    separate_arguments(pc_flags UNIX_COMMAND "${output}")
    separate_arguments(san_flags UNIX_COMMAND "${flags}")
    step("build the C host with pkg-config"
         COMMAND ${CC} ${san_flags} ${SOURCE}/main.c ${pc_flags} -o ${WORK}/pc_consumer_c)
    step("C host from pkg-config" COMMAND ${WORK}/pc_consumer_c EXPECT ${c_expect})
else()
    message(STATUS "pkg-config not found: the .pc file is not tried")
endif()

# The link lines of README.md and docs/*.md, as printed: an indented line
# that starts with a compiler and builds against /opt/hydrix, run in a folder
# that holds the example it names.
if(README)
    get_filename_component(readme_root ${README} DIRECTORY)
    file(GLOB pages ${readme_root}/docs/*.md)
    set(lines "")
    foreach(page IN ITEMS ${README} ${pages})
        file(STRINGS ${page} page_lines REGEX "^    (cc|gfortran) .*/opt/hydrix")
        list(APPEND lines ${page_lines})
    endforeach()
    set(readme_dir ${WORK}/readme)
    file(MAKE_DIRECTORY ${readme_dir})
    file(COPY ${SOURCE}/main.c ${SOURCE}/../../bindings/fortran/example.f90
         DESTINATION ${readme_dir})
    set(kinds "")
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "^    " "" command "${line}")
        string(REPLACE "/opt/hydrix" "${prefix}" command "${command}")
        if(command MATCHES "^cc ")
            set(expect ${c_expect})
            list(APPEND kinds C)
        elseif(FC)
            set(expect "rho = +998\\.3[0-9]* kg/m3")
            list(APPEND kinds Fortran)
        else()
            continue()
        endif()
        execute_process(COMMAND sh -c "${command}" WORKING_DIRECTORY ${readme_dir}
                        RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
        if(NOT rc EQUAL 0)
            message(FATAL_ERROR "README line failed (${rc}):\n  ${line}\n${out}")
        endif()
        foreach(re IN LISTS expect)
            if(NOT out MATCHES "${re}")
                message(FATAL_ERROR "README line: output does not match '${re}':\n  ${line}\n${out}")
            endif()
        endforeach()
        message(STATUS "README: ${line}: ok")
    endforeach()
    if(NOT "C" IN_LIST kinds OR (FC AND NOT "Fortran" IN_LIST kinds))
        message(FATAL_ERROR "README.md and docs/ have no C or no Fortran link line against /opt/hydrix")
    endif()
endif()

step("installed hydrix saturation"
     COMMAND ${prefix}/${BINDIR}/hydrix saturation --tc 100,374.15 --columns psat
     EXPECT "tc \\[°C\\] +psat \\[Pa\\]" "374\\.15 +2\\.212e\\+07")
