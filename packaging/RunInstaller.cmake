# SPDX-License-Identifier: MIT
# Run by "cmake --install" after the files are in place: the installer, run on its own
# folder, copies nothing but adds the missing data files, writes the menu entries, the
# login entry, the links and its manifest. Every file it writes goes into
# install_manifest.txt.
cmake_policy(VERSION 3.25)
if(NOT "$ENV{DESTDIR}" STREQUAL "")
    message(STATUS "DESTDIR set: run install.sh in the final folder for the data files and menu entries")
    return()
endif()

# The folders this install made, and only those, are the uninstall's to remove: told
# to the installer through its manifest, which it reads before it writes a new one.
file(GLOB_RECURSE folders LIST_DIRECTORIES true "${zevodu_folder}/*")
set(made "")
foreach(folder IN LISTS zevodu_folders_missing folders)
    if(IS_DIRECTORY "${folder}" AND NOT folder IN_LIST zevodu_folders_before)
        string(APPEND made "folder ${folder}\n")
    endif()
endforeach()
file(APPEND "${zevodu_folder}/share/zevodu/manifest" "${made}")

# Each file's line goes into install_manifest.txt, and to the terminal only where
# CMAKE_INSTALL_MESSAGE asks for it; the rest of what the installer says is its summary.
execute_process(COMMAND sh "${zevodu_folder}/install.sh" --verbose "${zevodu_folder}"
    OUTPUT_VARIABLE report RESULT_VARIABLE status)
string(REGEX MATCHALL "\n(installed|kept): [^\n]*" lines "\n${report}")
foreach(line IN LISTS lines)
    if(line MATCHES "^\ninstalled: (.*)$")
        list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${CMAKE_MATCH_1}")
        set(said "Installing: ${CMAKE_MATCH_1}")
    elseif(line MATCHES "^\nkept: (.*)$")
        set(said "Kept: ${CMAKE_MATCH_1}")
    endif()
    if(NOT zevodu_install_message STREQUAL "NEVER")
        message(STATUS "${said}")
    endif()
endforeach()
if(NOT status EQUAL 0)
    message(FATAL_ERROR "install.sh failed")
endif()
string(REGEX REPLACE "\n(installed|kept): [^\n]*" "" summary "\n${report}")
string(STRIP "${summary}" summary)
execute_process(COMMAND "${CMAKE_COMMAND}" -E echo "${summary}")
