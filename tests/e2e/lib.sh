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

# A second terminal beside the game's, for a watcher: a tmux server of its
# own (watch_with starts one for a player's login).
WATCH_SOCKET="wyrmdelve-e2e-watch-$$-$RANDOM"
wt() { tmux -L "$WATCH_SOCKET" -f "$WORK/tmux.conf" "$@"; }

cleanup() {
    tm kill-server 2>/dev/null || true
    wt kill-server 2>/dev/null || true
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
# shellcheck disable=SC2120  # the tests give it their assignments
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

# expect_left_screen WHAT: until the pane shows the screen kept in
# $WORK/left, or fails with the difference and WHAT.
expect_left_screen() {
    for _ in $(seq 100); do
        screen | cmp -s - "$WORK/left" && return 0
        sleep 0.05
    done
    diff "$WORK/left" <(screen) >&2 || true
    fail "$1"
}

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

watcher_screen() { wt capture-pane -p; }
watcher_shows() { watcher_screen | grep -qF -- "$1"; }

# watcher_wait_for TEXT [seconds]: until the watcher's pane shows TEXT.
watcher_wait_for() {
    for _ in $(seq $((${2:-5} * 50))); do
        watcher_shows "$1" && return 0
        sleep 0.02
    done
    echo "--- watcher's screen:" >&2
    watcher_screen >&2 || true
    fail "the watcher waited ${2:-5}s for: $1"
}

# Players over SSH: Debian's sshd on loopback ports, set up with the
# fragment and the scripts of the server kit, for a system user of the
# test's own, with a throwaway host key and test keys.
SSHD=/usr/sbin/sshd
KIT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../server" && pwd)
USER_NAME=
SSHD_PIDS=()
PORT=
MADE_RUN_DIR=

# skip_without_sshd: reports the test skipped (77, with the reason) unless
# sshd, root to start it, and an ssh client are all here.
skip_without_sshd() {
    [ -x "$SSHD" ] || { echo "SKIPPED: openssh-server is not installed (no $SSHD)"; exit 77; }
    [ "$(id -u)" = 0 ] || { echo "SKIPPED: sshd's logins need root to start it"; exit 77; }
    command -v ssh >/dev/null || { echo "SKIPPED: no ssh client"; exit 77; }
}

# stop_sshd: ends the players' terminals, the servers and every process of
# the test's user, then removes the user (and /run/sshd if it was made
# here). For the test's EXIT trap, before cleanup.
stop_sshd() {
    tm kill-server 2>/dev/null || true
    wt kill-server 2>/dev/null || true
    local pid
    for pid in "${SSHD_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
    if [ -n "$USER_NAME" ]; then
        # The players' sessions end with their connections; any left of the
        # user made for this test only are ended before the user goes.
        for _ in $(seq 50); do pgrep -u "$USER_NAME" >/dev/null 2>&1 || break; sleep 0.1; done
        pkill -u "$USER_NAME" 2>/dev/null || true
        if id "$USER_NAME" >/dev/null 2>&1; then userdel "$USER_NAME" 2>/dev/null || true; fi
    fi
    if [ -n "$MADE_RUN_DIR" ]; then rmdir /run/sshd 2>/dev/null || true; fi
}

# make_server PREFIX WHO...: the server as the hosting page sets it up: a
# system user (PREFIX and this test's pid) for the players, whose home is
# the lobby $WORK/lobby, theirs; the game in $WORK/bin where they can run
# it; the keys' folder $WORK/etc, root's; a host key; and a key for each
# WHO in $WORK/keys/WHO, not yet let in (add_player does that). Exports
# what the kit's scripts read.
make_server() {
    local prefix=$1 who
    shift
    USER_NAME="$prefix$$"
    [ ${#USER_NAME} -le 31 ] || USER_NAME="$prefix$RANDOM"
    useradd --system --no-create-home --home-dir "$WORK/lobby" --shell /bin/sh "$USER_NAME"
    usermod -p '*' "$USER_NAME"  # no password, yet not a locked account
    chmod 755 "$WORK"
    mkdir -p "$WORK/bin" "$WORK/lobby" "$WORK/etc" "$WORK/keys"
    cp "$REAL_GAME" "$WORK/bin/wyrmdelve"
    chmod 755 "$WORK/bin" "$WORK/bin/wyrmdelve" "$WORK/etc"
    chown "$USER_NAME" "$WORK/lobby"
    ssh-keygen -q -t ed25519 -N '' -f "$WORK/host_key"
    for who in "$@"; do
        ssh-keygen -q -t ed25519 -N '' -C "$who" -f "$WORK/keys/$who"
    done
    export WYRMDELVE_KEYS="$WORK/etc/authorized_keys" WYRMDELVE_LOBBY="$WORK/lobby" \
        WYRMDELVE_GAME="$WORK/bin/wyrmdelve"
}

# add_player WHO: lets WHO in with their key, through the kit's script.
add_player() { sh "$KIT/wyrmdelve-add-player" "$1" "$WORK/keys/$1.pub" >/dev/null; }

# sshd_fragment NAME [SED-EXPRESSION...]: $WORK/fragment-NAME.conf, the
# kit's sshd fragment for the test's user and keys, further edited by the
# expressions given.
sshd_fragment() {
    local name=$1 edit edits=()
    shift
    for edit in "$@"; do edits+=(-e "$edit"); done
    sed -e "s|^Match User wyrmdelve|Match User $USER_NAME|" \
        -e "s|/etc/wyrmdelve/authorized_keys|$WYRMDELVE_KEYS|" "${edits[@]}" \
        "$KIT/wyrmdelve.conf" >"$WORK/fragment-$name.conf"
}

# start_sshd NAME [LINE...]: an sshd of its own for the test's user on a
# loopback port of its own ($PORT, until the next one), with
# $WORK/fragment-NAME.conf (see sshd_fragment) and the lines given in its
# main configuration; its log is $WORK/sshd-NAME.log. Returns once it takes
# connections.
start_sshd() {
    local name=$1 line
    shift
    PORT=$((40000 + RANDOM % 20000))
    {
        cat <<CONFIG
Port $PORT
ListenAddress 127.0.0.1
HostKey $WORK/host_key
PidFile $WORK/sshd-$name.pid
UsePAM no
# The test's files live under /tmp, which any user may write to.
StrictModes no
AllowUsers $USER_NAME
# As the hosting page has it, in the main file.
MaxStartups 600:30:1200
CONFIG
        for line in "$@"; do echo "$line"; done
        echo "Include $WORK/fragment-$name.conf"
    } >"$WORK/sshd_config-$name"
    if [ ! -d /run/sshd ]; then
        mkdir -p /run/sshd && MADE_RUN_DIR=1
    fi
    "$SSHD" -t -f "$WORK/sshd_config-$name" 2>"$WORK/sshd-check" || fail "sshd refuses the config: $(cat "$WORK/sshd-check")"
    "$SSHD" -D -e -f "$WORK/sshd_config-$name" 2>"$WORK/sshd-$name.log" &
    SSHD_PIDS+=($!)
    for _ in $(seq 100); do
        (exec 3<>"/dev/tcp/127.0.0.1/$PORT") 2>/dev/null && break
        sleep 0.05
    done
    kill -0 "${SSHD_PIDS[-1]}" 2>/dev/null || fail "sshd $name did not start: $(cat "$WORK/sshd-$name.log")"
}

# login_script NAME WHO [COMMAND]: $WORK/login-NAME, a program a terminal
# runs: WHO's ssh, with WHO's key, to the sshd started last (asking it to run
# COMMAND, if given).
login_script() {
    printf '#!/bin/sh\nexec ssh -tt -q -i "%s" -o IdentitiesOnly=yes -o BatchMode=yes -o StrictHostKeyChecking=no -o UserKnownHostsFile=/dev/null -o ConnectTimeout=5 -p %s %s@127.0.0.1 %s\n' \
        "$WORK/keys/$2" "$PORT" "$USER_NAME" "${3:-}" >"$WORK/login-$1"
    chmod +x "$WORK/login-$1"
}

# log_in NAME: the test's pane runs $WORK/login-NAME (ssh, not the game:
# there is no game of the test's own to wait for).
log_in() {
    GAME="$WORK/login-$1"
    # shellcheck disable=SC2119  # ssh is given no environment of the test's
    RECORD_OUTPUT=1 start_game
}

# enter_lobby NAME: log_in NAME, until the lobby shows.
enter_lobby() {
    log_in "$1"
    wait_for "The Wyrmdelve Lobby" 10
}

# leave_lobby: from the lobby's menu, the player leaves and ssh ends well.
leave_lobby() {
    keys l
    expect_status 0 10
}

# quit_to_lobby: the player quits the game and is back in the lobby.
quit_to_lobby() {
    keys q
    wait_for "The Wyrmdelve Lobby" 5
}

# play_to_north_square: from the lobby, a new game played to the North
# Square; the screen there is kept in $WORK/left.
play_to_north_square() {
    key_and_wait n
    play_to "Town Square"
    key_and_wait n
    wait_for "North Square"
    screen >"$WORK/left"
}

# watch_with NAME: a new watcher's terminal runs $WORK/login-NAME.
watch_with() {
    wt kill-server 2>/dev/null || true
    # A server of its own: one still shutting down must not take the login.
    WATCHERS=$((${WATCHERS:-0} + 1))
    WATCH_SOCKET="wyrmdelve-e2e-watch-$$-$RANDOM-$WATCHERS"
    printf 'set -g status off\nset -g default-terminal screen\n' >"$WORK/tmux.conf"
    wt new-session -d -x 80 -y 25 "$WORK/login-$1; sleep 600"
}
