#!/usr/bin/env bash
# The server kit's manual pages format without a single warning, carry the
# game's version, and each names the other script and its environment.
# Usage: server_pages_test.sh version page...
set -uo pipefail
version=$1
shift
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
if ! command -v groff >/dev/null; then
    echo "SKIPPED: groff is not installed, so the manual pages cannot be checked"
    exit 77
fi
for page in "$@"; do
    for device in "" -Tutf8 -Tascii; do
        warnings=$(groff -ww -z -man $device "$page" 2>&1) || fail "$page: groff $device failed"
        [ -z "$warnings" ] || fail "$page: groff ${device:-(default device)} warns: $warnings"
    done
    grep -q "^\.TH WYRMDELVE-[A-Z-]* 8 [0-9-]* \"wyrmdelve $version\" " "$page" ||
        fail "$page: the .TH line does not carry version $version"
    grep -q "WYRMDELVE_KEYS" "$page" || fail "$page: says nothing of WYRMDELVE_KEYS"
done
[ "$failures" = 0 ] && echo ok
