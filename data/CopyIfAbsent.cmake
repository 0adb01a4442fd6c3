# SPDX-License-Identifier: MIT
# cmake -DSOURCE=... -DDEST=... -P CopyIfAbsent.cmake
# A data file the user may have edited is never overwritten by a rebuild.
if(NOT EXISTS "${DEST}")
    file(COPY_FILE "${SOURCE}" "${DEST}")
endif()
