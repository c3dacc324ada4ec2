#!/bin/sh
# Checks an LV2 bundle's Turtle against the LV2 specifications installed with the LV2 development
# files. The validator exits 0 whatever it finds, so its report is read: any error fails, and so does
# a report without its closing count (the validator did not run through).
bundle=$1
if ! command -v lv2_validate >/dev/null 2>&1; then
    echo "lv2_validate is missing: scripts/setup.sh installs it" >&2
    exit 1
fi
# The validator passes its arguments on unquoted: the files are named from inside the bundle.
cd "$bundle" || exit 1
set -- *.ttl
if [ ! -f manifest.ttl ] || [ ! -f dsp.ttl ]; then
    echo "no LV2 description in $bundle" >&2
    exit 1
fi
report=$(lv2_validate "$@" 2>&1)
status=$?
printf '%s\n' "$report"
[ "$status" -eq 0 ] || exit 1
printf '%s\n' "$report" | grep -q '^Found 0 errors ' || exit 1
! printf '%s\n' "$report" | grep -q '^error'
