# SPDX-License-Identifier: MIT
# Run by "cmake --install" before anything is written: the programs go in stripped unless
# "--strip" was decided otherwise, and the installer refuses a folder that is not its to
# write (files of anyone else, another user's). The folders there now are noted, so
# that RunInstaller.cmake can tell the installer which ones this install made.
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

file(REAL_PATH "${CMAKE_INSTALL_PREFIX}" zevodu_folder)
set(zevodu_folders_missing "")
set(folder "${zevodu_folder}")
while(NOT EXISTS "${folder}")
    list(APPEND zevodu_folders_missing "${folder}")
    get_filename_component(folder "${folder}" DIRECTORY)
endwhile()
set(zevodu_folders_before "")
if(IS_DIRECTORY "${zevodu_folder}")
    file(GLOB_RECURSE zevodu_folders_before LIST_DIRECTORIES true "${zevodu_folder}/*")
    list(FILTER zevodu_folders_before EXCLUDE REGEX "^$")
endif()

# Listed before the first file is copied: an install that stops half-way (a program not
# built, a full disk) is then known as ours by the next one, which finishes it.
set(zevodu_manifest "${zevodu_folder}/share/zevodu/manifest")
if(NOT EXISTS "${zevodu_manifest}" AND NOT EXISTS "${zevodu_manifest}.installing")
    set(lines "")
    foreach(folder IN LISTS zevodu_folders_missing)
        string(APPEND lines "folder ${folder}\n")
    endforeach()
    file(WRITE "${zevodu_manifest}.installing" "${lines}")
    file(RENAME "${zevodu_manifest}.installing" "${zevodu_manifest}")
endif()
