# Players over SSH: Debian's sshd on a loopback port, set up with the
# fragment and the scripts in server/, a throwaway host key and test keys.
# A player plays a seeded game, quits, logs in again and continues it; a
# second player watches the first live and sees each key; a name with ../
# is refused; `ssh host ls` runs the lobby, not ls. A player runs as the
# game alone under sshd, with no shell between; one more session than the
# player may have is refused; a player let go mid-game is cut off, the game
# kept to be continued, and can no longer log in. Needs root and sshd:
# skipped (77, with the reason) where they are missing; CI installs them.
source "$(dirname "$0")/lib.sh"

SSHD=/usr/sbin/sshd
[ -x "$SSHD" ] || { echo "SKIPPED: openssh-server is not installed (no $SSHD)"; exit 77; }
[ "$(id -u)" = 0 ] || { echo "SKIPPED: sshd's logins need root to start it"; exit 77; }
command -v ssh >/dev/null || { echo "SKIPPED: no ssh client"; exit 77; }

HERE=$(cd "$(dirname "$0")/../.." && pwd)
USER_NAME="wyrme2e$$"
[ ${#USER_NAME} -le 31 ] || USER_NAME="wyrme2e$RANDOM"
SSHD_PID=
MADE_RUN_DIR=
WATCH_SOCKET="wyrmdelve-e2e-ssh-watch-$$-$RANDOM"
wt() { tmux -L "$WATCH_SOCKET" -f "$WORK/tmux.conf" "$@"; }

stop_all() {
    wt kill-server 2>/dev/null || true
    [ -n "$SSHD_PID" ] && kill "$SSHD_PID" 2>/dev/null || true
    # The players' sessions end with their connections; any left of the
    # user made for this test only are ended before the user goes.
    for _ in $(seq 50); do pgrep -u "$USER_NAME" >/dev/null 2>&1 || break; sleep 0.1; done
    pkill -u "$USER_NAME" 2>/dev/null || true
    id "$USER_NAME" >/dev/null 2>&1 && userdel "$USER_NAME" 2>/dev/null || true
    [ -n "$MADE_RUN_DIR" ] && rmdir /run/sshd 2>/dev/null || true
    cleanup
}
trap stop_all EXIT

# The server: a system user for the players, the game where they can run it,
# the lobby's folder theirs, the keys root's.
useradd --system --no-create-home --home-dir "$WORK/lobby" --shell /bin/sh "$USER_NAME"
usermod -p '*' "$USER_NAME"  # no password, yet not a locked account
chmod 755 "$WORK"
mkdir -p "$WORK/bin" "$WORK/lobby" "$WORK/etc" "$WORK/keys"
cp "$REAL_GAME" "$WORK/bin/wyrmdelve"
chmod 755 "$WORK/bin" "$WORK/bin/wyrmdelve" "$WORK/etc"
chown "$USER_NAME" "$WORK/lobby"
ssh-keygen -q -t ed25519 -N '' -f "$WORK/host_key"
for who in alice bob eve carol; do
    ssh-keygen -q -t ed25519 -N '' -C "$who" -f "$WORK/keys/$who"
done
export WYRMDELVE_KEYS="$WORK/etc/authorized_keys" WYRMDELVE_LOBBY="$WORK/lobby" \
    WYRMDELVE_GAME="$WORK/bin/wyrmdelve"
sh "$HERE/server/wyrmdelve-add-player" alice "$WORK/keys/alice.pub" >/dev/null
sh "$HERE/server/wyrmdelve-add-player" bob "$WORK/keys/bob.pub" >/dev/null
# The script refuses a name that would reach outside the lobby...
if sh "$HERE/server/wyrmdelve-add-player" "../eve" "$WORK/keys/eve.pub" 2>"$WORK/refused"; then
    fail "the script took the name ../eve"
fi
grep -qF "letters, digits" "$WORK/refused" || fail "the script's refusal: $(cat "$WORK/refused")"
sh "$HERE/server/wyrmdelve-add-player" -x "$WORK/keys/eve.pub" 2>/dev/null &&
    fail "the script took a name that reads as an option"
sh "$HERE/server/wyrmdelve-add-player" carol "$WORK/keys/alice.pub" 2>/dev/null &&
    fail "one key was let in as two players"
# ...and a line written by hand with such a name is refused by the game.
printf 'restrict,pty,command="%s --lobby %s --player ../eve" %s\n' \
    "$WORK/bin/wyrmdelve" "$WORK/lobby" "$(cat "$WORK/keys/eve.pub")" >>"$WYRMDELVE_KEYS"
chmod 644 "$WYRMDELVE_KEYS"

sed -e "s|^Match User wyrmdelve|Match User $USER_NAME|" \
    -e "s|/etc/wyrmdelve/authorized_keys|$WYRMDELVE_KEYS|" \
    "$HERE/server/wyrmdelve.conf" >"$WORK/fragment.conf"
PORT=$((40000 + RANDOM % 20000))
cat >"$WORK/sshd_config" <<CONFIG
Port $PORT
ListenAddress 127.0.0.1
HostKey $WORK/host_key
PidFile $WORK/sshd.pid
UsePAM no
# The test's files live under /tmp, which any user may write to.
StrictModes no
AllowUsers $USER_NAME
# As Debian's own sshd_config: the client's locale is taken.
AcceptEnv LANG LC_*
# As the hosting page has it, in the main file.
MaxStartups 600:30:1200
Include $WORK/fragment.conf
CONFIG
if [ ! -d /run/sshd ]; then
    mkdir -p /run/sshd && MADE_RUN_DIR=1
fi
"$SSHD" -t -f "$WORK/sshd_config" 2>"$WORK/sshd-check" || fail "sshd refuses the config: $(cat "$WORK/sshd-check")"
"$SSHD" -D -e -f "$WORK/sshd_config" 2>"$WORK/sshd.log" &
SSHD_PID=$!
for _ in $(seq 100); do
    (exec 3<>"/dev/tcp/127.0.0.1/$PORT") 2>/dev/null && break
    sleep 0.05
done

# login WHO [COMMAND]: the player's ssh, as a program a terminal runs.
login_script() {
    printf '#!/bin/sh\nexec ssh -tt -q -i "%s" -o IdentitiesOnly=yes -o BatchMode=yes -o StrictHostKeyChecking=no -o UserKnownHostsFile=/dev/null -o ConnectTimeout=5 -p %s %s@127.0.0.1 %s\n' \
        "$WORK/keys/$1" "$PORT" "$USER_NAME" "${2:-}" >"$WORK/login-$1"
    chmod +x "$WORK/login-$1"
}
for who in alice bob eve carol; do login_script "$who"; done
# Carol's client sends what macOS sends: no LANG, a locale Debian lacks.
sed -i 's|^exec ssh |exec env -u LANG -u LC_ALL LC_CTYPE=UTF-8 ssh -o SendEnv=LC_CTYPE |' "$WORK/login-carol"
login_script alice-ls ls
sed -i "s|$WORK/keys/alice-ls|$WORK/keys/alice|" "$WORK/login-alice-ls"

# Alice's first game: played to the North Square, then quit.
GAME="$WORK/login-alice"
RECORD_OUTPUT=1 start_game  # the pane runs ssh, not the game: no game to wait for here
wait_for "The Wyrmdelve Lobby" 10
shows "Welcome, alice." || fail "the lobby does not name alice"
key_and_wait n
play_to "Town Square"
key_and_wait n
wait_for "North Square"
screen >"$WORK/left"
keys q
wait_for "The Wyrmdelve Lobby" 5
keys l
expect_status 0 10
ls "$WORK/lobby/players/alice/"*.rec >/dev/null 2>&1 || fail "no recording under players/alice"

# Logged in again, she continues it where she left it.
RECORD_OUTPUT=1 start_game  # the pane runs ssh, not the game: no game to wait for here
wait_for "The Wyrmdelve Lobby" 10
keys c
for _ in $(seq 100); do
    screen | cmp -s - "$WORK/left" && break
    sleep 0.05
done
screen | cmp -s - "$WORK/left" || { diff "$WORK/left" <(screen) >&2; fail "continued, the game is not where it was left"; }

# Bob logs in meanwhile and watches her game live.
printf 'set -g status off\nset -g default-terminal screen\n' >"$WORK/tmux.conf"
wt new-session -d -x 80 -y 25 "$WORK/login-bob; sleep 600"
watcher_shows() { wt capture-pane -p | grep -qF -- "$1"; }
watcher_wait_for() {
    for _ in $(seq $((${2:-5} * 50))); do
        watcher_shows "$1" && return 0
        sleep 0.02
    done
    wt capture-pane -p >&2
    fail "the watcher waited ${2:-5}s for: $1"
}
watcher_wait_for "The Wyrmdelve Lobby" 10
wt send-keys w
watcher_wait_for "[1] alice, since" 5
wt send-keys 1
watcher_wait_for "North Square" 5
watcher_wait_for "replay live" 5
for step in "s:Town Square" "n:North Square" "s:Town Square"; do
    keys "${step%%:*}"
    wait_for "${step#*:}"
    watcher_wait_for "${step#*:}" 1
done
keys q
wait_for "The Wyrmdelve Lobby" 5
watcher_wait_for "The Wyrmdelve Lobby" 5
keys l
expect_status 0 10
wt send-keys l
"$WORK/bin/wyrmdelve" --replay "$(ls "$WORK/lobby/players/alice/"*.rec | head -1)" --verify >/dev/null ||
    fail "alice's continued game does not check out"

# A name that reaches outside the lobby is refused before anything is made.
GAME="$WORK/login-eve"
RECORD_OUTPUT=1 start_game  # the pane runs ssh, not the game: no game to wait for here
wait_for "the player's name must be" 10
[ "$(ls "$WORK/lobby/players")" = "$(printf 'alice\nbob')" ] && [ ! -e "$WORK/lobby/eve" ] ||
    fail "the name ../eve made something: $(ls -R "$WORK/lobby")"

# Whatever she asks to run, a player gets the lobby.
GAME="$WORK/login-alice-ls"
RECORD_OUTPUT=1 start_game  # the pane runs ssh, not the game: no game to wait for here
wait_for "The Wyrmdelve Lobby" 10
shows "sshd_config" && fail "ls ran"
keys l
expect_status 0 10

# Carol may have one session at once. Hers is the game alone under sshd:
# the forced command hands over to it, no shell waits between.
WYRMDELVE_SESSIONS=1 sh "$HERE/server/wyrmdelve-add-player" carol "$WORK/keys/carol.pub" >/dev/null
grep -qF -- "--sessions 1 --player carol\"" "$WYRMDELVE_KEYS" || fail "no limit in: $(grep carol "$WYRMDELVE_KEYS")"
# A tmux server of her own: one still shutting down must not take her session.
wt kill-server 2>/dev/null || true
WATCH_SOCKET="$WATCH_SOCKET-carol"
wt new-session -d -x 80 -y 25 "$WORK/login-carol; sleep 600"
watcher_wait_for "Welcome, carol." 10
game=$(pgrep -u "$USER_NAME" -x wyrmdelve) || fail "no game of carol's runs"
[ "$(echo "$game" | wc -l)" = 1 ] || fail "more than one game runs: $game"
parent=$(ps -o comm= -p "$(ps -o ppid= -p "$game" | tr -d " ")")
case $parent in
sshd*) ;;
*) fail "carol's game runs under $parent, not sshd" ;;
esac
# Her game has a UTF-8 locale all the same.
for setting in LANG=C.UTF-8 LC_CTYPE=C.UTF-8; do
    tr '\0' '\n' <"/proc/$game/environ" | grep -qx "$setting" ||
        fail "carol's game lacks $setting: $(tr '\0' ' ' <"/proc/$game/environ")"
done
GAME="$WORK/login-carol"
RECORD_OUTPUT=1 start_game  # the pane runs ssh, not the game: no game to wait for here
wait_for "as many sessions open as a player may have at once (1)" 10
expect_status 1 10
wt send-keys l

# Alice is let go in the middle of a game: her session ends, the game is
# cut and kept, and she cannot log in again.
GAME="$WORK/login-alice"
RECORD_OUTPUT=1 start_game  # the pane runs ssh, not the game: no game to wait for here
wait_for "The Wyrmdelve Lobby" 10
key_and_wait n
play_to "Town Square"
sh "$HERE/server/wyrmdelve-remove-player" alice >"$WORK/removed" || fail "remove-player failed: $(cat "$WORK/removed")"
expect_status 143 10
for said in "removed 1 key(s) of alice" "ended 1 session(s) of alice; their games were cut" \
    "kept alice's 2 game(s) in $WORK/lobby/players/alice"; do
    grep -qF -- "$said" "$WORK/removed" || fail "remove-player did not say '$said': $(cat "$WORK/removed")"
done
grep -q -- "--player alice\"" "$WYRMDELVE_KEYS" && fail "alice's key is still there"
grep -q -- "--player bob\"" "$WYRMDELVE_KEYS" || fail "bob's key went too"
newest=$(ls "$WORK/lobby/players/alice/"*.rec | tail -1)
tail -2 "$newest" | head -1 | grep -q '^cut ' || fail "alice's game was not cut: $(tail -2 "$newest")"
"$WORK/bin/wyrmdelve" --replay "$newest" --verify >/dev/null || fail "alice's cut game does not check out"
if "$WORK/login-alice" </dev/null >/dev/null 2>&1; then fail "alice logged in after she was let go"; fi
# A name that is no player's is refused, and one with no key touches nothing.
for bad in -x ../bob ""; do
    if sh "$HERE/server/wyrmdelve-remove-player" "$bad" >/dev/null 2>&1; then
        fail "remove-player took the name '$bad'"
    fi
done
keys_before=$(cat "$WYRMDELVE_KEYS")
sh "$HERE/server/wyrmdelve-remove-player" nobody >"$WORK/removed"
grep -qF "nobody has no key" "$WORK/removed" || fail "remove-player nobody: $(cat "$WORK/removed")"
[ "$(cat "$WYRMDELVE_KEYS")" = "$keys_before" ] || fail "removing nobody changed the keys"
# Bob goes with his games.
sh "$HERE/server/wyrmdelve-remove-player" --delete-games bob >"$WORK/removed"
grep -qF "deleted bob's" "$WORK/removed" || fail "remove-player --delete-games: $(cat "$WORK/removed")"
[ ! -e "$WORK/lobby/players/bob" ] || fail "bob's games are still there"
echo PASS
