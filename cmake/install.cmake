# `cmake --install`: the library, its C and C++ headers, the command-line
# program, a CMake package (find_package(hydrix), target hydrix::hydrix) and a
# pkg-config file. Everything is relative to the prefix chosen at install
# time, so `cmake --install BUILD --prefix DIR` gives a working tree anywhere.
include(CMakePackageConfigHelpers)

set(HYDRIX_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/hydrix)

install(TARGETS hydrix EXPORT hydrix-targets
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(FILES ${PROJECT_SOURCE_DIR}/include/hydrix.h ${PROJECT_SOURCE_DIR}/include/hydrix_ext.h
              ${PROJECT_SOURCE_DIR}/include/hydrix.hpp
              ${PROJECT_BINARY_DIR}/include/hydrix_version.h
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(EXPORT hydrix-targets NAMESPACE hydrix:: DESTINATION ${HYDRIX_CMAKE_DIR})

configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/hydrix-config.cmake.in
                              ${PROJECT_BINARY_DIR}/hydrix-config.cmake
                              INSTALL_DESTINATION ${HYDRIX_CMAKE_DIR})
# 0.x: a new minor version may change the interface.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/hydrix-config-version.cmake
                                 COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/hydrix-config.cmake
              ${PROJECT_BINARY_DIR}/hydrix-config-version.cmake
        DESTINATION ${HYDRIX_CMAKE_DIR})

# pkg-config: the prefix found from the .pc file's own place.
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
    set(HYDRIX_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")
else()
    file(RELATIVE_PATH rel "/prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/prefix")
    string(REGEX REPLACE "/$" "" rel "${rel}")
    set(HYDRIX_PC_PREFIX "\${pcfiledir}/${rel}")
endif()
# Libs: the shared library with its run path, so that a program linked with
# `pkg-config --libs` starts from any prefix (not for /usr, where the loader
# looks anyway); the static archive with the C++ runtime it needs.
if(BUILD_SHARED_LIBS)
    set(HYDRIX_PC_LIBS "-L\${libdir} -lhydrix")
    if(NOT CMAKE_INSTALL_PREFIX STREQUAL "/usr")
        set(HYDRIX_PC_LIBS "-L\${libdir} -Wl,-rpath,\${libdir} -lhydrix")
    endif()
else()
    set(HYDRIX_PC_LIBS "-L\${libdir} -lhydrix -lstdc++ -lm")
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/hydrix.pc.in ${PROJECT_BINARY_DIR}/hydrix.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/hydrix.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

if(TARGET hydrix_cli)
    # The installed program finds the installed library beside it.
    file(RELATIVE_PATH rel "/prefix/${CMAKE_INSTALL_BINDIR}" "/prefix/${CMAKE_INSTALL_LIBDIR}")
    set_target_properties(hydrix_cli PROPERTIES INSTALL_RPATH "$ORIGIN/${rel}")
    install(TARGETS hydrix_cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

# The installed package from the outside: install this build into a fresh
# prefix, then configure, build and run tests/consumer against it.
if(HYDRIX_BUILD_TESTS AND NOT CMAKE_CROSSCOMPILING)
    set(extra "")
    if(TARGET hydrix_fortran)
        list(APPEND extra -DFC=${CMAKE_Fortran_COMPILER})
    endif()
    # The link lines of README.md and docs/ are for the shared library, uninstrumented.
    if(BUILD_SHARED_LIBS AND NOT HYDRIX_SANITIZE)
        list(APPEND extra -DREADME=${PROJECT_SOURCE_DIR}/README.md)
    endif()
    add_test(NAME install_consumer
             COMMAND ${CMAKE_COMMAND} -DBUILD=${PROJECT_BINARY_DIR}
                     -DWORK=${PROJECT_BINARY_DIR}/install-consumer
                     -DSOURCE=${PROJECT_SOURCE_DIR}/tests/consumer
                     -DLIBDIR=${CMAKE_INSTALL_LIBDIR} -DBINDIR=${CMAKE_INSTALL_BINDIR}
                     -DGENERATOR=${CMAKE_GENERATOR} -DCONFIG=$<CONFIG>
                     -DCC=${CMAKE_C_COMPILER} -DCXX=${CMAKE_CXX_COMPILER}
                     -DSANITIZE=${HYDRIX_SANITIZE} -DVERSION=${PROJECT_VERSION} ${extra}
                     -P ${PROJECT_SOURCE_DIR}/tests/consumer/run.cmake)
    set_tests_properties(install_consumer PROPERTIES TIMEOUT 300)
endif()
