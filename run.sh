#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets up, builds and starts the viewer (or the editor: ./run.sh editor).
set -euo pipefail
cd "$(dirname "$0")"
case "${1:-viewer}" in
  viewer) program=zevodu ;;
  editor) program=zavuvar ;;
  *) echo "usage: ./run.sh [viewer|editor]" >&2; exit 2 ;;
esac
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  cat >&2 <<'END'
run.sh: there is no display to show the window on (neither DISPLAY nor WAYLAND_DISPLAY
is set), so nothing was built or started. Run it in a terminal of a desktop session,
or, without one, on a virtual display:
  xvfb-run ./run.sh        (xvfb-run is in the Debian package xvfb)
END
  exit 1
fi
scripts/setup.sh build
scripts/build.sh programs
# An install keeps its own tips beside its own programs; this starts the build's copy.
installed=$(readlink -e "${HOME:-/nonexistent}/.local/bin/$program" 2>/dev/null || true)
if [[ -n $installed && -x $installed ]]; then
  cat >&2 <<END
run.sh: this starts the build's own copy, $PWD/build/bin/$program, with the tips of
$PWD/build/bin/zevodu.dat. The install in ${installed%/*} keeps its own tips in
${installed%/*}/zevodu.dat: start it from the menu, or as $installed.
END
fi
exec build/bin/"$program"
