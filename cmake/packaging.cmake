# Packages made with CPack from a Linux build:
#   cpack -G DEB                          hydrix_VERSION_ARCH.deb: the library, its
#                                         headers, CMake package, pkg-config file and
#                                         Fortran module, the hydrix program and its
#                                         manual page, LICENSE and CHANGELOG.md
#   cpack --config CPackSourceConfig.cmake  hydrix-VERSION-source.tar.gz of the source tree
# For the Debian package, configure with -DCMAKE_INSTALL_PREFIX=/usr: the
# library then lands in the multiarch folder, and the pkg-config file needs no
# run path. The Windows zip is made by cmake/windows_zip.cmake.
if(CMAKE_CROSSCOMPILING)
    return()
endif()

install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/CHANGELOG.md
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(release ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH})
set(CPACK_PACKAGE_NAME hydrix)
set(CPACK_PACKAGE_VENDOR "the hydrix developers")
set(CPACK_PACKAGE_CONTACT "the hydrix developers")
set(CPACK_PACKAGE_VERSION ${release})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION
    "A C/C++ library of physical properties of pure water, steam and sodium-chloride brine: "
    "the IFC-67 saturation line, compressed liquid and superheated steam with analytic slopes, "
    "viscosities, surface tension, and Haas brine vapour pressure and density. With the hydrix "
    "command-line program, C++ header, CMake package, pkg-config file and Fortran module.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)

set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_PACKAGE_FILE_NAME hydrix-${release}-source)
# Build folders (the project's own and this one), version control, caches.
string(REPLACE "." "\\\\." binary_dir "${PROJECT_BINARY_DIR}")
set(CPACK_SOURCE_IGNORE_FILES "^${binary_dir}/" "/build[^/]*/" "/out/" "/\\\\.git/" "/\\\\.git$"
    "__pycache__/" "\\\\.pyc$" "~$" "\\\\.swp$")

include(CPack)
