# SPDX-License-Identifier: MIT
# Run by "cmake --install" before anything is written: the programs go in stripped unless
# "--strip" was decided otherwise, and the installer refuses a folder that is not its to
# write (files of anyone else, another user's). The package is then put together in a
# folder of its own below the build folder, from which RunInstaller.cmake has the
# installer copy it, as from the release archive: under the installer's lock, so that an
# install or uninstall run meanwhile never finds half a folder that no manifest lists.
cmake_policy(VERSION 3.25)
if(NOT DEFINED CMAKE_INSTALL_DO_STRIP)
    set(CMAKE_INSTALL_DO_STRIP 1)
endif()
if(NOT "$ENV{DESTDIR}" STREQUAL "")
    return()
endif()
# The installer's own words reach the terminal unwrapped.
execute_process(COMMAND sh "${zevodu_installer}" --check "${CMAKE_INSTALL_PREFIX}" OUTPUT_QUIET
    RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "The installer refused ${CMAKE_INSTALL_PREFIX}")
endif()

# A new folder for each install: two run at once each copy their own package.
set(zevodu_folder "${CMAKE_INSTALL_PREFIX}")
execute_process(COMMAND mktemp -d "${zevodu_build}/install-package.XXXXXX"
    OUTPUT_VARIABLE zevodu_package OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "No folder for the package could be made in ${zevodu_build}")
endif()
set(CMAKE_INSTALL_PREFIX "${zevodu_package}")
