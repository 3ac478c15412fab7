#!/usr/bin/env bash
# The manual page formats without a single warning, carries the game's
# version, has the sections a player looks for and the program's every way
# of being started in its synopsis; it, the README and the web page tell the
# same story about Q.
# Usage: manual_page_test.sh path/to/wyrmdelve.6 version path/to/wyrmdelve
set -uo pipefail
page=$1
version=$2
program=$3
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

if ! command -v groff >/dev/null; then
    echo "SKIPPED: groff is not installed, so the manual page cannot be checked"
    exit 77
fi

# The default device and the two a terminal's man uses.
for device in "" -Tutf8 -Tascii; do
    warnings=$(groff -ww -z -man $device "$page" 2>&1)
    status=$?
    [ "$status" -eq 0 ] || fail "groff ${device:-(default device)} ended with status $status"
    [ -z "$warnings" ] || fail "groff ${device:-(default device)} warns: $warnings"
done

grep -q "^\.TH WYRMDELVE 6 [0-9-]* \"wyrmdelve $version\" " "$page" ||
    fail "the .TH line does not carry version $version: $(grep '^\.TH' "$page")"

for section in NAME SYNOPSIS DESCRIPTION OPTIONS TERMINAL "EXIT STATUS" FILES; do
    grep -q "^\.SH \"\?$section\"\?$" "$page" || fail "no $section section"
done

# Every line of the usage text (after "Usage:") is a line of the synopsis.
synopsis=$(groff -man -Tascii -rHY=0 "$page" 2>/dev/null | col -bx |
    sed -n '/^SYNOPSIS/,/^DESCRIPTION/p' | sed 's/^ *//')
usages=$("$program" --help | sed -n '/^Usage:/,/^$/p' | sed 's/^Usage://; s/^ *//' | grep .)
[ -n "$usages" ] || fail "$program --help gives no usage lines"
while IFS= read -r usage; do
    grep -qxF -- "$usage" <<<"$synopsis" || fail "the synopsis lacks: $usage"
done <<<"$usages"

# Q quits only where a place's keys or the combat commands are read: the
# manual page, the README and the web page's help say so, and never promise
# it everywhere.
readme=$(dirname "$page")/README.md
web_page=$(dirname "$page")/web/index.html
page_text=$(groff -man -Tascii -rHY=0 "$page" 2>/dev/null | col -bx | tr -s ' \n' '  ')
readme_text=$(tr -s ' \n' '  ' <"$readme")
web_text=$(sed 's/<[^>]*>//g' "$web_page" | tr -s ' \n' '  ')
for document in "manual page" README "web page"; do
    case $document in
    README) text=$readme_text ;;
    "web page") text=$web_text ;;
    *) text=$page_text ;;
    esac
    grep -qiE 'Q[^.]*(everywhere|anywhere)|(everywhere|anywhere)[^.]* Q\b' <<<"$text" &&
        fail "the $document says Q works everywhere; it works at the places and the combat prompt"
    grep -qF 'at any place in the town or the dungeon' <<<"$text" ||
        fail "the $document does not say that Q works at every place"
    grep -qF 'combat prompt' <<<"$text" || fail "the $document does not say that Q works in a fight"
    grep -qF 'the business menus, the potion and spell lists, the pauses, the title and character creation take no Q' <<<"$text" ||
        fail "the $document does not say where Q does nothing"
done

if ((failures)); then
    echo "$failures check(s) failed"
    exit 1
fi
echo "the manual page is clean"
