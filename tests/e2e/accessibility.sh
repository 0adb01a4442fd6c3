# SPDX-License-Identifier: MIT
# Helpers for the end-to-end scripts that read the programs as a screen reader does,
# through AT-SPI. Sourced first, before common.sh: the script runs again on a session
# bus of its own, so that nothing reaches the machine's.
if [[ -z "${ZEVODU_OWN_SESSION_BUS:-}" ]]; then
  exec dbus-run-session -- env ZEVODU_OWN_SESSION_BUS=1 bash "$0" "$@"
fi
accessibility_helpers=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# start_accessibility: the accessibility bus, which the programs started from now on
# join. Call after common.sh, which gives the bus's log a place.
start_accessibility() {
  /usr/libexec/at-spi-bus-launcher --launch-immediately >"$WORK/atspi.log" 2>&1 &
  export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 NO_AT_BRIDGE=0
}

# atspi COMMAND PROGRAM: what atspi.py tells of the running program.
# Debian's pyatspi is for the system's Python, whatever python3 comes first.
atspi() { /usr/bin/python3 "$accessibility_helpers/atspi.py" "$@"; }
