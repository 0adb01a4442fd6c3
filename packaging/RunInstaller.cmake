# SPDX-License-Identifier: MIT
# Run by "cmake --install" once the package is put together (BeforeInstall.cmake): the
# installer of the package copies it into the install folder, adds the missing data
# files, writes the menu entries, the login entry, the links and its manifest, and the
# package's folder goes. Every file the installer writes goes into install_manifest.txt,
# and nothing of the package's folder does.
cmake_policy(VERSION 3.25)
if(NOT "$ENV{DESTDIR}" STREQUAL "")
    message(STATUS "DESTDIR set: run install.sh in the final folder for the data files and menu entries")
    return()
endif()

execute_process(COMMAND sh "${zevodu_package}/install.sh" --verbose "${zevodu_folder}"
    OUTPUT_VARIABLE report RESULT_VARIABLE status)
file(REMOVE_RECURSE "${zevodu_package}")
set(CMAKE_INSTALL_MANIFEST_FILES "")
# Each file's line goes to the terminal only where CMAKE_INSTALL_MESSAGE asks for it; the
# rest of what the installer says is its summary.
string(REGEX MATCHALL "\n(installed|kept|removed): [^\n]*" lines "\n${report}")
foreach(line IN LISTS lines)
    if(line MATCHES "^\ninstalled: (.*)$")
        list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${CMAKE_MATCH_1}")
        set(said "Installing: ${CMAKE_MATCH_1}")
    elseif(line MATCHES "^\nkept: (.*)$")
        set(said "Kept: ${CMAKE_MATCH_1}")
    elseif(line MATCHES "^\nremoved: (.*)$")
        set(said "Removed: ${CMAKE_MATCH_1}")
    endif()
    if(NOT zevodu_install_message STREQUAL "NEVER")
        message(STATUS "${said}")
    endif()
endforeach()
if(NOT status EQUAL 0)
    message(FATAL_ERROR "install.sh failed")
endif()
string(REGEX REPLACE "\n(installed|kept|removed): [^\n]*" "" summary "\n${report}")
string(STRIP "${summary}" summary)
execute_process(COMMAND "${CMAKE_COMMAND}" -E echo "${summary}")
