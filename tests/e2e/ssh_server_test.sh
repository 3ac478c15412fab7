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

skip_without_sshd
trap 'stop_sshd; cleanup' EXIT

# The server, its players' keys, and the players let in.
make_server wyrme2e alice bob eve carol
add_player alice
add_player bob
# The script refuses a name that would reach outside the lobby...
if sh "$KIT/wyrmdelve-add-player" "../eve" "$WORK/keys/eve.pub" 2>"$WORK/refused"; then
    fail "the script took the name ../eve"
fi
grep -qF "letters, digits" "$WORK/refused" || fail "the script's refusal: $(cat "$WORK/refused")"
sh "$KIT/wyrmdelve-add-player" -x "$WORK/keys/eve.pub" 2>/dev/null &&
    fail "the script took a name that reads as an option"
sh "$KIT/wyrmdelve-add-player" carol "$WORK/keys/alice.pub" 2>/dev/null &&
    fail "one key was let in as two players"
# ...and a line written by hand with such a name is refused by the game.
printf 'restrict,pty,command="%s --lobby %s --player ../eve" %s\n' \
    "$WORK/bin/wyrmdelve" "$WORK/lobby" "$(cat "$WORK/keys/eve.pub")" >>"$WYRMDELVE_KEYS"
chmod 644 "$WYRMDELVE_KEYS"

sshd_fragment server
# As Debian's own sshd_config: the client's locale is taken.
start_sshd server "AcceptEnv LANG LC_*"
for who in alice bob eve carol; do login_script "$who" "$who"; done
# Carol's client sends what macOS sends: no LANG, a locale Debian lacks.
sed -i 's|^exec ssh |exec env -u LANG -u LC_ALL LC_CTYPE=UTF-8 ssh -o SendEnv=LC_CTYPE |' "$WORK/login-carol"
login_script alice-ls alice ls

# Alice's first game: played to the North Square, then quit.
enter_lobby alice
shows "Welcome, alice." || fail "the lobby does not name alice"
play_to_north_square
quit_to_lobby
leave_lobby
ls "$WORK/lobby/players/alice/"*.rec >/dev/null 2>&1 || fail "no recording under players/alice"

# Logged in again, she continues it where she left it.
enter_lobby alice
keys c
expect_left_screen "continued, the game is not where it was left"

# Bob logs in meanwhile and watches her game live.
watch_with bob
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
quit_to_lobby
watcher_wait_for "The Wyrmdelve Lobby" 5
leave_lobby
wt send-keys l
"$WORK/bin/wyrmdelve" --replay "$(ls "$WORK/lobby/players/alice/"*.rec | head -1)" --verify >/dev/null ||
    fail "alice's continued game does not check out"

# A name that reaches outside the lobby is refused before anything is made.
log_in eve
wait_for "the player's name must be" 10
[ "$(ls "$WORK/lobby/players")" = "$(printf 'alice\nbob')" ] && [ ! -e "$WORK/lobby/eve" ] ||
    fail "the name ../eve made something: $(ls -R "$WORK/lobby")"

# Whatever she asks to run, a player gets the lobby.
enter_lobby alice-ls
shows "sshd_config" && fail "ls ran"
leave_lobby

# Carol may have one session at once. Hers is the game alone under sshd:
# the forced command hands over to it, no shell waits between.
WYRMDELVE_SESSIONS=1 add_player carol
grep -qF -- "--sessions 1 --player carol\"" "$WYRMDELVE_KEYS" || fail "no limit in: $(grep carol "$WYRMDELVE_KEYS")"
watch_with carol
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
log_in carol
wait_for "as many sessions open as a player may have at once (1)" 10
expect_status 1 10
wt send-keys l

# Alice is let go in the middle of a game: her session ends, the game is
# cut and kept, and she cannot log in again.
enter_lobby alice
key_and_wait n
play_to "Town Square"
sh "$KIT/wyrmdelve-remove-player" alice >"$WORK/removed" || fail "remove-player failed: $(cat "$WORK/removed")"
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
    if sh "$KIT/wyrmdelve-remove-player" "$bad" >/dev/null 2>&1; then
        fail "remove-player took the name '$bad'"
    fi
done
keys_before=$(cat "$WYRMDELVE_KEYS")
sh "$KIT/wyrmdelve-remove-player" nobody >"$WORK/removed"
grep -qF "nobody has no key" "$WORK/removed" || fail "remove-player nobody: $(cat "$WORK/removed")"
[ "$(cat "$WYRMDELVE_KEYS")" = "$keys_before" ] || fail "removing nobody changed the keys"
# Bob goes with his games.
sh "$KIT/wyrmdelve-remove-player" --delete-games bob >"$WORK/removed"
grep -qF "deleted bob's" "$WORK/removed" || fail "remove-player --delete-games: $(cat "$WORK/removed")"
[ ! -e "$WORK/lobby/players/bob" ] || fail "bob's games are still there"
echo PASS
