# A kept game in a real terminal: the bare program writes nothing at all;
# --keep starts a game in the state folder, --keep again goes on with it
# where it was left, --keep --new starts another, and --games lists them.
source "$(dirname "$0")/lib.sh"

HOME_DIR="$WORK/home"
STATE="$HOME_DIR/.local/state/wyrmdelve"
mkdir -p "$HOME_DIR"
AT_HOME="HOME=$HOME_DIR XDG_STATE_HOME="

# The game as it always was: nothing read or written in the home folder.
start_game $AT_HOME TERM=xterm-256color
play_to "Town Square"
key_and_wait q
expect_status 0
[ -z "$(find "$HOME_DIR" -mindepth 1)" ] || fail "the bare game wrote $(find "$HOME_DIR" -mindepth 1)"

# A new kept game, put down at the North Square.
with_options --keep
start_game $AT_HOME TERM=xterm-256color
play_to "Town Square"
key_and_wait n
wait_for "North Square"
screen >"$WORK/left"
keys q
expect_status 0
wait_for "wyrmdelve --keep"
[ "$(find "$STATE" -name '*.rec' | wc -l)" = 1 ] || fail "not one game kept: $(ls "$STATE")"

# --keep again: back at the North Square, on the very screen left.
start_game $AT_HOME TERM=xterm-256color
expect_left_screen "the kept game did not go on where it was left"
key_and_wait s
wait_for "Town Square"
keys q
expect_status 0

# --keep --new: a new game beside the first.
with_options --keep --new
start_game $AT_HOME TERM=xterm-256color
play_to "Town Square"
keys q
expect_status 0
[ "$(find "$STATE" -name '*.rec' | wc -l)" = 2 ] || fail "no second game kept: $(ls "$STATE")"

# --games: both, the newest first, each with its hero and how it stands.
env HOME="$HOME_DIR" XDG_STATE_HOME= "$REAL_GAME" --games >"$WORK/games"
[ "$(grep -c ' Tester .* put down ' "$WORK/games")" = 2 ] || { cat "$WORK/games" >&2; fail "--games does not list both games"; }
grep -qF "$STATE/" "$WORK/games" || fail "--games names no file"
echo "PASS"
