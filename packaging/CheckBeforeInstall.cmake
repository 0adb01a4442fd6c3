# SPDX-License-Identifier: MIT
# Included at the top of the project, so that its install rules come before every other:
# "cmake --install" checks the folder before it writes anything there, and installs the
# programs stripped. The archive leaves this out (its own stripping is CPack's).
install(CODE "set(zevodu_installer [[${CMAKE_BINARY_DIR}/packaging/install.sh]])" COMPONENT folder)
install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/BeforeInstall.cmake COMPONENT folder)
