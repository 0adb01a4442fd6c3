# SPDX-License-Identifier: MIT
# Included at the top of the project, so that its install rules come before every other:
# "cmake --install" decides the folder, checks it before it writes anything there, and
# installs the programs stripped. The archive leaves the check out (its own stripping is
# CPack's).

# A per-user folder, never the top of /usr/local: the programs write their data files
# beside themselves, so the folder must belong to the user who runs them. Its home is
# the one of the install, as for the menu entries and links, not the one of the
# configure: "~" stays in the prefix until "cmake --install" runs. A build folder
# configured before this held its HOME of that moment; that is read as the default too.
if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT OR CMAKE_INSTALL_PREFIX STREQUAL "$ENV{HOME}/.local/opt/zevodu")
    set(CMAKE_INSTALL_PREFIX "~/.local/opt/zevodu" CACHE STRING
        "Program folder (~ stands for the HOME of the install)" FORCE)
endif()
install(CODE [[
    if(CMAKE_INSTALL_PREFIX MATCHES "^~(/|$)")
        if(NOT "$ENV{HOME}" MATCHES "^/")
            message(FATAL_ERROR "HOME names no folder: name the install folder with --prefix")
        endif()
        string(REGEX REPLACE "/+$" "" zevodu_home "$ENV{HOME}")
        string(SUBSTRING "${CMAKE_INSTALL_PREFIX}" 1 -1 zevodu_below_home)
        set(CMAKE_INSTALL_PREFIX "${zevodu_home}${zevodu_below_home}")
    endif()
]] ALL_COMPONENTS)

# The file-by-file lines only when asked for (-DCMAKE_INSTALL_MESSAGE=LAZY or ALWAYS):
# the installer ends with a summary that a user reads. They are the lines of the files
# the installer writes into the install folder; putting the package together in the
# build folder says nothing.
set(CMAKE_INSTALL_MESSAGE NEVER CACHE STRING "Lines that \"cmake --install\" prints for each file: ALWAYS, LAZY or NEVER")

install(CODE "set(zevodu_installer [[${CMAKE_BINARY_DIR}/packaging/install.sh]])
    set(zevodu_build [[${CMAKE_BINARY_DIR}]])
    set(zevodu_install_message [[${CMAKE_INSTALL_MESSAGE}]])" COMPONENT folder)
set(CMAKE_INSTALL_MESSAGE NEVER)
install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/BeforeInstall.cmake COMPONENT folder)
