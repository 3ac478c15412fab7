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

[ -n "$SCRATCH_SERVER" ] || { echo "SKIPPED: the game was built without libpq, so without PostgreSQL"; exit 77; }
skip_without_sshd

SCRATCH_PID=
stop_all() {
    stop_sshd
    # The scratch server stops, and its folder goes, when its input ends.
    # Once it has ended (an interrupt reaches it too) bash unsets its pid.
    if [ -n "${SCRATCH_PID:-}" ]; then
        # shellcheck disable=SC1083 # bash closes the coprocess's input named by the array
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
make_server wyrmh2e alice bob
# A short lease, so that a host's death is over within the test.
LEASE=3
printf 'store-postgresql = %s\nlease-seconds = %s\n' "$CONNECTION" "$LEASE" >"$WORK/lobby/lobby.conf"
# Bob's game over, for the hall of heroes.
mkdir -p "$WORK/lobby/players/bob"
cp "$(dirname "$0")/../recordings/death.rec" "$WORK/lobby/players/bob/20261224-120000.rec"
chown -R "$USER_NAME" "$WORK/lobby"
add_player alice
add_player bob
chmod 644 "$WYRMDELVE_KEYS"

# start_host NAME: an sshd of its own on a port of its own, naming its host.
start_host() {
    local name=$1 who
    sshd_fragment "$name" "s|^\( *SetEnv .*\)$|\1 WYRMDELVE_HOST_NAME=$name|"
    grep -q "WYRMDELVE_HOST_NAME=$name" "$WORK/fragment-$name.conf" || fail "no SetEnv in the fragment"
    start_sshd "$name"
    for who in alice bob; do login_script "$who-$name" "$who"; done
}
start_host host-a
start_host host-b

# Alice plays on host A to the North Square and quits.
enter_lobby alice-host-a
play_to_north_square
quit_to_lobby
leave_lobby

# On host B, Continue takes it up on the screen she left.
enter_lobby alice-host-b
keys c
expect_left_screen "continued on host B, the game is not where it was left on host A"
quit_to_lobby

# The hall of heroes is the same on both hosts.
keys h
wait_for "(bob)" 10
screen >"$WORK/hall-b"
keys l  # back to the menu
wait_for "[L]eave" 5
leave_lobby

# Alice continues on host A; Bob, on host B, watches her live.
enter_lobby alice-host-a
keys c
wait_for "North Square" 10
watch_with bob-host-b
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
enter_lobby alice-host-b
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
quit_to_lobby
leave_lobby
"$WORK/bin/wyrmdelve" --replay "$(ls "$WORK/lobby/players/alice/"*.rec | head -1)" --verify >/dev/null ||
    fail "alice's game, played on two hosts, does not check out"
echo PASS
