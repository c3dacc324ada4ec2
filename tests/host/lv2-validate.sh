#!/bin/sh
# Checks an LV2 bundle's Turtle against the LV2 schemas installed with the LV2 development
# files. The validator exits 0 whatever it finds, so its report is read: anything but a closing count
# of no errors fails. An empty address, <>, is valid Turtle but names the description file itself,
# which no statement of ours means to.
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
failed=0
if [ "$status" -ne 0 ] || ! printf '%s\n' "$report" | grep -q '^Found 0 errors '; then
    failed=1
fi
if grep -n '<>' "$@"; then
    echo "a description refers to itself" >&2
    failed=1
fi
exit "$failed"
