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

# A folder for each install, named for its cmake process: two run at once each copy their
# own package. The folders of installs that ended before they removed theirs (killed, a
# full disk) go.
set(zevodu_folder "${CMAKE_INSTALL_PREFIX}")
execute_process(COMMAND sh -c "echo $PPID" OUTPUT_VARIABLE process OUTPUT_STRIP_TRAILING_WHITESPACE)
file(GLOB left_over LIST_DIRECTORIES true "${zevodu_build}/install-package.*")
foreach(package IN LISTS left_over)
    string(REGEX MATCH "[0-9]+$" owner "${package}")
    if(owner STREQUAL process OR NOT EXISTS "/proc/${owner}")
        file(REMOVE_RECURSE "${package}")
    endif()
endforeach()
set(zevodu_package "${zevodu_build}/install-package.${process}")
file(MAKE_DIRECTORY "${zevodu_package}")
set(CMAKE_INSTALL_PREFIX "${zevodu_package}")
