# Shared by the end-to-end tests: the game in a private tmux server at
# 80x25, driven by keys, read back from the pane. Sourced with the game's
# path as $1.
set -euo pipefail

GAME=$(readlink -f "$1")
REAL_GAME=$GAME
WORK=$(mktemp -d)
SOCKET="wyrmdelve-e2e-$$-$RANDOM"

# with_options ARG...: the games started from now on get these arguments
# (through a small launcher that execs the game, so the game is still the
# process in the pane).
with_options() {
    GAME="$WORK/wyrmdelve-with-options"
    printf '#!/bin/sh\nexec "%s" %s\n' "$REAL_GAME" "$*" >"$GAME"
    chmod +x "$GAME"
}

tm() { tmux -L "$SOCKET" -f "$WORK/tmux.conf" "$@"; }

cleanup() {
    tm kill-server 2>/dev/null || true
    # A shell that ignores hang-ups may still be writing its last files.
    rm -rf "$WORK" 2>/dev/null || { sleep 0.3 && rm -rf "$WORK"; } || true
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    echo "--- screen:" >&2
    screen >&2 || true
    [ -s "$WORK/stderr" ] && { echo "--- stderr:" >&2; cat "$WORK/stderr" >&2; }
    exit 1
}

# start_game [VAR=value...]: runs the game in a shell with job control that
# records `stty -g` before, while stopped (after Ctrl-Z) and after, and the
# exit status. The environment assignments are given to the game; with
# IGNORE_HUP (IGNORE_QUIT) set, the game starts with hang-ups (Ctrl-\) ignored; with RECORD_OUTPUT
# set, what the game writes to the terminal is kept in $WORK/output; with
# STDOUT_TO_FILE set, the game's standard output goes to $WORK/stdout; with
# IGNORE_SIGNALS="NAME..." the game starts with those signals ignored; with
# START_SIZE="rows columns" the terminal claims that size when the game starts;
# with NONBLOCKING set, the game starts on a terminal left non-blocking and
# $WORK/flags-after tells whether it still was after the game.
start_game() {
    tm kill-server 2>/dev/null || true
    # Each game gets a server of its own: a server that is still shutting
    # down must not take the new session.
    GAMES=$((${GAMES:-0} + 1))
    SOCKET="wyrmdelve-e2e-$$-$RANDOM-$GAMES"
    rm -f "$WORK"/{before,stopped,after,status,first-status,go-on,game.pid,stderr,recording,output,flags-after}
    printf 'set -g status off\nset -g default-terminal screen\n' >"$WORK/tmux.conf"
    # flags.pl set|show|clear [command...]: the terminal's O_NONBLOCK flag.
    cat >"$WORK/flags.pl" <<'EOF'
use Fcntl;
my $mode = shift;
my $flags = fcntl(STDIN, F_GETFL, 0) or die "F_GETFL: $!";
if ($mode eq 'set') { fcntl(STDIN, F_SETFL, $flags | O_NONBLOCK) or die; exec @ARGV or die; }
if ($mode eq 'show') { print(($flags & O_NONBLOCK) ? "non-blocking\n" : "blocking\n"); }
if ($mode eq 'clear') { fcntl(STDIN, F_SETFL, $flags & ~O_NONBLOCK) or die; }
EOF
    cat >"$WORK/run.sh" <<EOF
set -m
cd "$WORK"
stty -g > before
${IGNORE_HUP:+trap '' HUP}
${IGNORE_QUIT:+trap '' QUIT}
${IGNORE_SIGNALS:+trap '' $IGNORE_SIGNALS}
${RECORD_OUTPUT:+while [ ! -e recording ]; do sleep 0.02; done}
${START_SIZE:+stty rows ${START_SIZE% *} cols ${START_SIZE#* }}
${NONBLOCKING:+perl flags.pl set} env $* "$GAME" 2> stderr ${STDOUT_TO_FILE:+> stdout}
echo \$? > first-status
if [ "\$(cat first-status)" = 148 ]; then
    stty -g > stopped
    while [ ! -e go-on ]; do sleep 0.05; done
    fg > /dev/null
    echo \$? > first-status
fi
${NONBLOCKING:+perl flags.pl show > flags-after; perl flags.pl clear}
stty -g > after
mv first-status status
# Keeps the pane (and the farewell on it) until the terminal goes away.
while read -r _; do :; done
EOF
    tm new-session -d -x 80 -y 25 "bash $WORK/run.sh"
    if [ -n "${RECORD_OUTPUT:-}" ]; then
        # Every byte the game writes to its terminal goes to $WORK/output.
        tm pipe-pane -o "cat > '$WORK/output'"
        sleep 0.1
        touch "$WORK/recording"
    else
        wait_for_pid
    fi
}

screen() { tm capture-pane -p; }
screen_with_colours() { tm capture-pane -p -e; }

game_pid() { cat "$WORK/game.pid"; }

wait_for_pid() {
    local shell child
    for _ in $(seq 100); do
        shell=$(tm display -p '#{pane_pid}' 2>/dev/null || true)
        if [ -n "$shell" ]; then
            # The game, started by the pane's shell or by a wrapper under it.
            child=$(ps -o pid=,comm= -s "$shell" | awk '$2 == "wyrmdelve" { print $1; exit }')
            if [ -n "$child" ]; then
                echo "$child" >"$WORK/game.pid"
                return 0
            fi
        fi
        sleep 0.05
    done
    fail "the game did not start"
}

# wait_for TEXT [seconds]: until the pane shows TEXT.
wait_for() {
    local text=$1 limit=${2:-5}
    for _ in $(seq $((limit * 20))); do
        screen | grep -qF -- "$text" && return 0
        sleep 0.05
    done
    fail "waited ${limit}s for: $text"
}

shows() { screen | grep -qF -- "$1"; }

# expect_farewell_left: after the game, the terminal shows what its last
# screen showed: a blank row 1, the farewell on row 2 and nothing else but,
# for a recorded game that was put down, the line that says how to go on
# with it, which names the program as it was started.
expect_farewell_left() {
    local shown rest
    shown=$(screen)
    rest=$(sed -n '3,$p' <<<"$shown" | tr -d ' \n')
    rest=${rest##wyrmdelve:togoonwiththisgame:"${REAL_GAME// /}"--resume*}
    [ -z "$(sed -n 1p <<<"$shown")" ] &&
        [ "$(sed -n 2p <<<"$shown")" = " Thank You for playing Veltrane's Wyrmdelve Game!!!" ] &&
        [ -z "$rest" ] ||
        fail "the farewell is not left on row 2 of an otherwise blank screen"
}

keys() { tm send-keys "$@"; }

# wait_for_exit [seconds]: until the game has ended; prints its status.
wait_for_exit() {
    local limit=${1:-5}
    for _ in $(seq $((limit * 20))); do
        if [ -e "$WORK/status" ]; then
            cat "$WORK/status"
            return 0
        fi
        sleep 0.05
    done
    fail "the game did not end within ${limit}s"
}

expect_status() {
    local status
    status=$(wait_for_exit "${2:-5}")
    [ "$status" = "$1" ] || fail "exit status $status, expected $1"
}

expect_modes_restored() {
    cmp -s "$WORK/before" "$WORK/after" ||
        fail "terminal modes changed: $(cat "$WORK/before") -> $(cat "$WORK/after")"
}

# key_and_wait KEY...: sends the keys and waits until the pane changes.
key_and_wait() {
    local before
    before=$(screen)
    keys "$@"
    for _ in $(seq 100); do
        [ "$(screen)" != "$before" ] && return 0
        sleep 0.03
    done
    fail "no change after key $*"
}

# play_to TEXT: answers whatever screen shows (title, name, rolls, class,
# pauses, the town) until TEXT shows. Written against the screens' texts,
# not a count of steps, so screens added in between are walked through too.
play_to() {
    local target=$1
    for _ in $(seq 60); do
        shows "$target" && return 0
        if shows "[space bar]" || shows "Press [SPACE]"; then
            key_and_wait Space
        elif shows "Enter your name adventurer:"; then
            keys -l "Tester"
            key_and_wait Enter
        elif shows "Press [K]eep OR [R]e-roll."; then
            key_and_wait k
        elif shows "Choose your character's class:"; then
            key_and_wait 1
        elif shows "Press [ENTER]."; then
            key_and_wait Enter
        elif shows "Town Square"; then
            key_and_wait q
        else
            sleep 0.05
        fi
    done
    fail "never reached: $target"
}
