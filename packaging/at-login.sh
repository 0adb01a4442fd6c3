#!/bin/sh
# SPDX-License-Identifier: MIT
# The autostart entry's command: starts zevodu at login only when its box "Pokazuj
# Tomvir" is ticked or greyed, that is when zevodu.ini holds 1 or 2.
# The viewer itself never looks at the state for this.
folder=$(cd "$(dirname "$0")/../.." && pwd) || exit 1
line=$(head -n 1 "$folder/zevodu.ini" 2>/dev/null | tr -d '\r') || exit 0
# A UTF-8 byte order mark in front is not part of the record.
line=${line#"$(printf '\357\273\277')"}
# The first field as the record reader sees it: leading spaces skipped, a quoted
# number read up to its closing quote, a bare one up to a comma, trailing spaces dropped.
field=${line#"${line%%[! ]*}"}
case $field in
    \"*) field=${field#\"}; field=${field%%\"*} ;;
    *) field=${field%%,*} ;;
esac
field=${field%"${field##*[! ]}"}
# A fraction of zeros only is still the whole number ("1.0" is 1).
case $field in
    *.*0) case ${field#*.} in *[!0]*) ;; *) field=${field%%.*} ;; esac ;;
esac
# Leading zeros do not count; any other number leaves the viewer's box empty.
case ${field#"${field%%[!0]*}"} in
    1 | 2) exec "$folder/zevodu" ;;
esac
exit 0
