#!/bin/sh
# SPDX-License-Identifier: MIT
# The autostart entry's command: starts zevodu at login only when its box "Pokazuj
# Tomvir" is ticked or greyed. zevodu-at-login answers that with the viewer's own
# reading of zevodu.ini; the viewer itself never looks at the state for this.
folder=$(cd "$(dirname "$0")/../.." && pwd) || exit 1
"$folder/zevodu-at-login" || exit 0
exec "$folder/zevodu"
