#!/usr/bin/env bash
# Sets up, builds and starts the viewer (or the editor: ./run.sh editor).
set -euo pipefail
cd "$(dirname "$0")"
case "${1:-viewer}" in
  viewer) program=zevodu ;;
  editor) program=zavuvar ;;
  *) echo "usage: ./run.sh [viewer|editor]" >&2; exit 2 ;;
esac
scripts/setup.sh build
scripts/build.sh
exec build/bin/"$program"
