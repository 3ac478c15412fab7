#!/usr/bin/env bash
# The title in a real terminal: it is seen drawing over time, its finished
# screen is the expected picture, only the space bar leaves it, and the name
# prompt follows.
# Usage: title_test.sh <path to the game binary>
set -u

BIN=${1:?usage: title_test.sh <game binary>}
HERE=$(cd "$(dirname "$0")" && pwd)
GOLDEN="$HERE/../golden/title.txt"
export LC_ALL=C.UTF-8
SOCKET="wyrm-title-$$-$RANDOM"
tmux_() { tmux -L "$SOCKET" -f /dev/null "$@"; }
cleanup() { tmux_ kill-server 2>/dev/null; }
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    echo "--- screen:" >&2
    tmux_ capture-pane -p >&2 2>/dev/null
    exit 1
}
screen() { tmux_ capture-pane -p; }
source "$HERE/shown_cells.sh"
# The screen as seen: full blocks drawn as filled blanks count as blocks.
shown() { tmux_ capture-pane -p -e -N | shown_cells text; }
blocks() { shown | grep -o '[█▓▒░┼]' | wc -l; }
# Waits (up to the given seconds) until the screen shows the text.
wait_for() {
    local text=$1 seconds=$2 tries
    tries=$((seconds * 20))
    while ((tries-- > 0)); do
        screen | grep -qF -- "$text" && return 0
        sleep 0.05
    done
    return 1
}

tmux_ new-session -d -x 80 -y 25 "exec '$BIN'" || fail "tmux did not start"
tmux_ set-option -s escape-time 0

# While the title draws, the picture grows.
counts=()
finished=no
for ((i = 0; i < 200; i++)); do
    counts+=("$(blocks)")
    if screen | grep -qF '[space bar]'; then
        finished=yes
        break
    fi
    sleep 0.05
done
[[ $finished == yes ]] || fail "the title did not finish within 10 seconds"
final=$(blocks)
partial=0
for n in "${counts[@]}"; do
    ((n > 0 && n < final)) && partial=$((partial + 1))
done
((partial >= 3)) || fail "the picture was not seen building (counts: ${counts[*]}, final $final)"
echo "seen building: ${counts[*]} -> $final blocks"

# The finished screen: every row as expected.
sleep 0.2
# The golden file's first 25 rows are the text; its colour layer follows.
diff <(shown) <(head -n 25 "$GOLDEN") >&2 || fail "the finished title differs from $GOLDEN"
row() { screen | sed -n "${1}p"; }
[[ $(row 2) == "                            Veltrane's" ]] || fail "row 2"
[[ $(row 4) == "                           Wyrmdelve Game" ]] || fail "row 4"
[[ $(row 23) == "                                [space bar]" ]] || fail "row 23"
for r in 1 3 6 22 24 25; do
    [[ -z $(row "$r") ]] || fail "row $r is not blank"
done
# Only the portcullis' bottom row (row 21) stands on a brown background.
brown_rows=$(tmux_ capture-pane -e -p | grep -nE $'\e\\[([0-9]+;)*43(;[0-9]+)*m' | cut -d: -f1 |
    tr '\n' ' ')
[[ $brown_rows == "21 " ]] || fail "brown background on rows '$brown_rows', expected row 21"

# Enter, Escape and letters change nothing.
before=$(screen)
for k in Enter Escape q N x; do
    tmux_ send-keys "$k"
    sleep 0.05
done
sleep 0.3
[[ $(screen) == "$before" ]] || fail "a key other than the space bar changed the title"

# The space bar leads on to the name prompt, on black.
tmux_ send-keys Space
wait_for "Enter your name adventurer:" 5 || fail "no name prompt after the space bar"
if tmux_ capture-pane -e -p | grep -qE $'\e\\[([0-9]+;)*4[1-7](;[0-9]+)*m'; then
    fail "the name prompt does not stand on black"
fi

# Typed while the picture draws: Escape, then a moment later the space bar.
# Both stay queued as two keys, so the space ends the wait once the
# drawing is done, with no further key.
tmux_ kill-session
tmux_ new-session -d -x 80 -y 25 "exec '$BIN'" || fail "tmux did not start again"
tmux_ set-option -s escape-time 0
sleep 0.2
tmux_ send-keys Escape
sleep 0.2
tmux_ send-keys Space
screen | grep -qF '[space bar]' && fail "the title finished before the keys were typed"
wait_for "Enter your name adventurer:" 10 ||
    fail "the space typed after Escape during the drawing was lost"
echo "PASS"
