# SPDX-License-Identifier: MIT
# Run by "cmake --install" after the files are in place: the installer, run on its own
# folder, copies nothing but adds the missing data files and writes the menu entries.
# Every file it writes goes into install_manifest.txt.
if(NOT "$ENV{DESTDIR}" STREQUAL "")
    message(STATUS "DESTDIR set: run install.sh in the final folder for the data files and menu entries")
    return()
endif()
execute_process(COMMAND sh "${CMAKE_INSTALL_PREFIX}/install.sh" "${CMAKE_INSTALL_PREFIX}"
    OUTPUT_VARIABLE report RESULT_VARIABLE status)
string(REPLACE "\n" ";" lines "${report}")
foreach(line IN LISTS lines)
    if(line MATCHES "^installed: (.*)$")
        list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${CMAKE_MATCH_1}")
        message(STATUS "Installing: ${CMAKE_MATCH_1}")
    elseif(line MATCHES "^kept: (.*)$")
        message(STATUS "Kept: ${CMAKE_MATCH_1}")
    endif()
endforeach()
if(NOT status EQUAL 0)
    message(FATAL_ERROR "install.sh failed")
endif()
