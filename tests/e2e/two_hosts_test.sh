# One world on two hosts: two sshd on two loopback ports, each naming its
# host for the lobby, sharing one lobby folder (the recordings) and one
# scratch PostgreSQL server (the index and who plays each game). A player
# plays on host A and quits, logs in to host B and Continue takes up the
# game on the screen it was left on; a player on B watches a game played on
# A live; the hall of heroes is the same on both; a host whose game is
# killed mid-game keeps its lease until the lease's time to live has
# passed, the other host refusing the game meanwhile with one line naming
# it, and then the game is continued on the other host. Needs root, sshd and
# PostgreSQL's server: skipped (77, with the reason) where they are missing;
# CI installs them.
SCRATCH_SERVER=${2:-}
source "$(dirname "$0")/lib.sh"

SSHD=/usr/sbin/sshd
[ -n "$SCRATCH_SERVER" ] || { echo "SKIPPED: the game was built without libpq, so without PostgreSQL"; exit 77; }
[ -x "$SSHD" ] || { echo "SKIPPED: openssh-server is not installed (no $SSHD)"; exit 77; }
[ "$(id -u)" = 0 ] || { echo "SKIPPED: sshd's logins need root to start it"; exit 77; }
command -v ssh >/dev/null || { echo "SKIPPED: no ssh client"; exit 77; }

HERE=$(cd "$(dirname "$0")/../.." && pwd)
USER_NAME="wyrmh2e$$"
[ ${#USER_NAME} -le 31 ] || USER_NAME="wyrmh2e$RANDOM"
SSHD_PIDS=()
MADE_RUN_DIR=
WATCH_SOCKET="wyrmdelve-e2e-hosts-watch-$$-$RANDOM"
SCRATCH_PID=
wt() { tmux -L "$WATCH_SOCKET" -f "$WORK/tmux.conf" "$@"; }

stop_all() {
    wt kill-server 2>/dev/null || true
    for pid in "${SSHD_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
    for _ in $(seq 50); do pgrep -u "$USER_NAME" >/dev/null 2>&1 || break; sleep 0.1; done
    pkill -u "$USER_NAME" 2>/dev/null || true
    id "$USER_NAME" >/dev/null 2>&1 && userdel "$USER_NAME" 2>/dev/null || true
    [ -n "$MADE_RUN_DIR" ] && rmdir /run/sshd 2>/dev/null || true
    # The scratch server stops, and its folder goes, when its input ends.
    if [ -n "$SCRATCH_PID" ]; then
        exec {SCRATCH[1]}>&- 2>/dev/null || true
        wait "$SCRATCH_PID" 2>/dev/null || true
    fi
    cleanup
}
trap stop_all EXIT

# The store's server, shared by both hosts; the lobby's user reaches its
# socket.
coproc SCRATCH { exec "$SCRATCH_SERVER" 2>"$WORK/scratch.log"; }
if ! read -r -t 30 CONNECTION <&"${SCRATCH[0]}"; then
    status=0
    wait "$SCRATCH_PID" || status=$?
    SCRATCH_PID=
    [ "$status" = 77 ] && { cat "$WORK/scratch.log"; exit 77; }
    fail "the scratch PostgreSQL server did not start: $(cat "$WORK/scratch.log")"
fi
chmod 755 "$(sed -n 's/.*host=\([^ ]*\).*/\1/p' <<<"$CONNECTION")"

# The server's players and the game, as the hosting page sets them up.
useradd --system --no-create-home --home-dir "$WORK/lobby" --shell /bin/sh "$USER_NAME"
usermod -p '*' "$USER_NAME"
chmod 755 "$WORK"
mkdir -p "$WORK/bin" "$WORK/lobby" "$WORK/etc" "$WORK/keys"
cp "$REAL_GAME" "$WORK/bin/wyrmdelve"
chmod 755 "$WORK/bin" "$WORK/bin/wyrmdelve" "$WORK/etc"
# A short lease, so that a host's death is over within the test.
LEASE=3
printf 'store-postgresql = %s\nlease-seconds = %s\n' "$CONNECTION" "$LEASE" >"$WORK/lobby/lobby.conf"
# Bob's game over, for the hall of heroes.
mkdir -p "$WORK/lobby/players/bob"
cp "$HERE/tests/recordings/death.rec" "$WORK/lobby/players/bob/20261224-120000.rec"
chown -R "$USER_NAME" "$WORK/lobby"
ssh-keygen -q -t ed25519 -N '' -f "$WORK/host_key"
for who in alice bob; do
    ssh-keygen -q -t ed25519 -N '' -C "$who" -f "$WORK/keys/$who"
done
export WYRMDELVE_KEYS="$WORK/etc/authorized_keys" WYRMDELVE_LOBBY="$WORK/lobby" \
    WYRMDELVE_GAME="$WORK/bin/wyrmdelve"
sh "$HERE/server/wyrmdelve-add-player" alice "$WORK/keys/alice.pub" >/dev/null
sh "$HERE/server/wyrmdelve-add-player" bob "$WORK/keys/bob.pub" >/dev/null
chmod 644 "$WYRMDELVE_KEYS"

if [ ! -d /run/sshd ]; then
    mkdir -p /run/sshd && MADE_RUN_DIR=1
fi
# start_host NAME: an sshd of its own on a port of its own, naming its host.
start_host() {
    local name=$1 port=$((40000 + RANDOM % 20000))
    sed -e "s|^Match User wyrmdelve|Match User $USER_NAME|" \
        -e "s|/etc/wyrmdelve/authorized_keys|$WYRMDELVE_KEYS|" \
        -e "s|^\( *SetEnv .*\)$|\1 WYRMDELVE_HOST_NAME=$name|" \
        "$HERE/server/wyrmdelve.conf" >"$WORK/fragment-$name.conf"
    grep -q "WYRMDELVE_HOST_NAME=$name" "$WORK/fragment-$name.conf" || fail "no SetEnv in the fragment"
    cat >"$WORK/sshd_config-$name" <<CONFIG
Port $port
ListenAddress 127.0.0.1
HostKey $WORK/host_key
PidFile $WORK/sshd-$name.pid
UsePAM no
StrictModes no
AllowUsers $USER_NAME
MaxStartups 600:30:1200
Include $WORK/fragment-$name.conf
CONFIG
    "$SSHD" -t -f "$WORK/sshd_config-$name" 2>"$WORK/sshd-check" || fail "sshd refuses the config: $(cat "$WORK/sshd-check")"
    "$SSHD" -D -e -f "$WORK/sshd_config-$name" 2>"$WORK/sshd-$name.log" &
    SSHD_PIDS+=($!)
    for _ in $(seq 100); do
        (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break
        sleep 0.05
    done
    for who in alice bob; do
        printf '#!/bin/sh\nexec ssh -tt -q -i "%s" -o IdentitiesOnly=yes -o BatchMode=yes -o StrictHostKeyChecking=no -o UserKnownHostsFile=/dev/null -o ConnectTimeout=5 -p %s %s@127.0.0.1\n' \
            "$WORK/keys/$who" "$port" "$USER_NAME" >"$WORK/login-$who-$name"
        chmod +x "$WORK/login-$who-$name"
    done
}
start_host host-a
start_host host-b

printf 'set -g status off\nset -g default-terminal screen\n' >"$WORK/tmux.conf"
watcher_shows() { wt capture-pane -p | grep -qF -- "$1"; }
watcher_wait_for() {
    for _ in $(seq $((${2:-5} * 50))); do
        watcher_shows "$1" && return 0
        sleep 0.02
    done
    wt capture-pane -p >&2
    fail "the watcher waited ${2:-5}s for: $1"
}
# login WHO HOST: the player's ssh to the host, in the test's own pane.
login() {
    GAME="$WORK/login-$1-$2"
    RECORD_OUTPUT=1 start_game  # the pane runs ssh, not the game
    wait_for "The Wyrmdelve Lobby" 10
}

# Alice plays on host A to the North Square and quits.
login alice host-a
key_and_wait n
play_to "Town Square"
key_and_wait n
wait_for "North Square"
screen >"$WORK/left"
keys q
wait_for "The Wyrmdelve Lobby" 5
keys l
expect_status 0 10

# On host B, Continue takes it up on the screen she left.
login alice host-b
keys c
for _ in $(seq 100); do
    screen | cmp -s - "$WORK/left" && break
    sleep 0.05
done
screen | cmp -s - "$WORK/left" || { diff "$WORK/left" <(screen) >&2; fail "continued on host B, the game is not where it was left on host A"; }
keys q
wait_for "The Wyrmdelve Lobby" 5

# The hall of heroes is the same on both hosts.
keys h
wait_for "(bob)" 10
screen >"$WORK/hall-b"
keys l  # back to the menu
wait_for "[L]eave" 5
keys l
expect_status 0 10

# Alice continues on host A; Bob, on host B, watches her live.
login alice host-a
keys c
wait_for "North Square" 10
wt new-session -d -x 80 -y 25 "$WORK/login-bob-host-b; sleep 600"
watcher_wait_for "The Wyrmdelve Lobby" 10
wt send-keys h
watcher_wait_for "(bob)" 10
diff <(wt capture-pane -p) "$WORK/hall-b" >&2 || fail "the hall of heroes differs from host to host"
wt send-keys l
watcher_wait_for "[L]eave" 5
wt send-keys w
watcher_wait_for "[1] alice, since" 5
wt send-keys 1
# The watcher catches up (the mark of the game's last resumption shows until
# its next key), then sees each of her keys as she plays it.
watcher_wait_for "the game was resumed here" 5
for step in "s:Town Square" "n:North Square"; do
    keys "${step%%:*}"
    wait_for "${step#*:}"
    watcher_wait_for "${step#*:}" 2
done
wt kill-server 2>/dev/null || true

# Host A's game is killed mid-game: host B refuses it while its lease
# lives, naming host A, and takes it up once the lease has lapsed.
game=
for pid in $(pgrep -u "$USER_NAME" -x wyrmdelve); do
    tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qx "WYRMDELVE_HOST_NAME=host-a" && game=$pid
done
[ -n "$game" ] || fail "no game of alice's runs on host A"
kill -KILL "$game"
killed_at=$(date +%s%N)
wait_for_exit 10 >/dev/null
login alice host-b
keys c
wait_for "Your game is being played on host host-a." 5
[ $(( ($(date +%s%N) - killed_at) / 1000000 )) -lt $((LEASE * 1000)) ] ||
    echo "note: the refusal was seen only after the lease's time to live" >&2
keys x
wait_for "[L]eave" 5
sleep "$LEASE"
keys c
wait_for "North Square" 10
keys s
wait_for "Town Square" 5
keys q
wait_for "The Wyrmdelve Lobby" 5
keys l
expect_status 0 10
"$WORK/bin/wyrmdelve" --replay "$(ls "$WORK/lobby/players/alice/"*.rec | head -1)" --verify >/dev/null ||
    fail "alice's game, played on two hosts, does not check out"
echo PASS
