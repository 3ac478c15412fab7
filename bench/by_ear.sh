#!/usr/bin/env bash
# How long a voice takes to reach what a listener needs: the plain text of a
# few moments of the game spoken by espeak-ng (its default voice, 175 words
# a minute), in seconds from the WAV's length. by_ear.sh [GAME] prints a
# Markdown table; GAME is build/wyrmdelve by default. A measurement, not a
# test: it needs espeak-ng and sox (soxi), and the numbers are the voice's.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
game=$(readlink -f "${1:-$root/build/wyrmdelve}")
command -v espeak-ng >/dev/null || { echo "needs espeak-ng"; exit 1; }
command -v soxi >/dev/null || { echo "needs sox (soxi)"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# seconds TEXT: how long espeak-ng takes to say it.
seconds() {
    if [ -z "$1" ]; then echo 0.0; return; fi
    espeak-ng -w "$work/said.wav" "$1"
    printf '%.1f' "$(soxi -D "$work/said.wav")"
}

# told OPTIONS KEYS: what the game tells of KEYS (seed 3) through a pipe.
told() {
    local keys=$2
    # shellcheck disable=SC2059,SC2086  # the keys are a format; the options are words
    printf "$keys" | "$game" --plain --seed 3 $1 2>/dev/null || true
}

# screen TEXT FIRST NTH: the NTH telling that starts with the line FIRST, to
# its last line: the keys, or with the keys first the prompt after them.
screen() {
    awk -v first="$2" -v nth="$3" '
        { line[NR] = $0 }
        END {
            for (i = 1; i <= NR && !from; i++) if (line[i] == first && ++seen == nth) from = i
            asked = "^(What would you like to do\\?|Enter your combat command)$"
            begins = "^(----|Town Square|North Square|City Dungeon|Weapon Shop|Dizez Izav Dungeon|Combat)$"
            for (i = from; i <= NR; i++) {
                if (i > from && line[i] ~ begins) exit
                print line[i]
                if (line[i] ~ /^Keys: / && i == from + 1) keysFirst = 1
                if (line[i] ~ /^Keys: / && !keysFirst) {
                    if (line[i + 1] ~ asked) print line[i + 1]
                    exit
                }
                if (line[i] ~ asked && keysFirst) exit
            }
        }' <<<"$1"
}

# before_keys TEXT: the lines before the first "Keys:" line.
before_keys() { sed '/^Keys: /,$d' <<<"$1"; }

to_town=' Cy\nk1 \n\n'
to_shop="${to_town}e"
to_fight=' Cy\nk1 \n\neb2\nwnnn\ndsl\n'
walk="${to_town}nnn\nsssnnn\n"
revisit="${to_town}nsn"

row() {
    local what=$1 options=$2 keys=$3 first=$4 nth=${5:-1}
    local text
    text=$(screen "$(told "$options" "$keys")" "$first" "$nth")
    printf '| %s | %s | %s | %s |\n' "$what" "${options:-(none)}" \
        "$(seconds "$text")" "$(seconds "$(before_keys "$text")")"
}

echo "| moment | options | heard (s) | the keys begin at (s) |"
echo "|---|---|---|---|"
for options in "" "--plain-keys-first"; do
    row "Town Square" "$options" "${to_town}q" "Town Square"
    row "Weapon Shop" "$options" "${to_shop}q" "Weapon Shop"
    row "combat screen" "$options" "${to_fight}q" "Combat"
done
row "Town Square again" "" "${revisit}q" "Town Square" 2
row "Town Square again" "--plain-brief" "${revisit}q" "Town Square" 2
row "Town Square again" "--plain-brief --plain-keys-first" "${revisit}q" "Town Square" 2
for options in "" "--plain-brief"; do
    # From the Town Square to the stairs: everything told on the way.
    walked=$(told "$options" "${walk}q" | sed -n '/^Town Square$/,$p' | sed '/^Thank You/,$d')
    printf '| the walk to the stairs and back, and to the stairs again | %s | %s | |\n' \
        "${options:-(none)}" "$(seconds "$walked")"
done
