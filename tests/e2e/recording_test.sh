# A game recorded in a real terminal replays: checked without a terminal
# (--verify) and watched on one (--replay); a game cut off by a hang-up or
# a crash still replays up to its last key; an existing file is refused;
# a link is followed to the file it names; a file a game is recording is
# refused to any other game; a pipe that a program reads is recorded to.
source "$(dirname "$0")/lib.sh"

REAL=$GAME

verify() {
    "$REAL" --replay "$1" --verify >"$WORK/verdict" 2>&1 || fail "--verify of $1: $(cat "$WORK/verdict")"
}

# A whole game, from the title to Q at the North Square.
with_options --seed 99 --record "$WORK/game.rec"
start_game TERM=xterm-256color
play_to "Town Square"
key_and_wait n
wait_for "North Square"
sleep 1  # so that the watched replay shows it as long
keys q
expect_status 0
expect_modes_restored
expect_farewell_left
head -3 "$WORK/game.rec" | grep -qx 'seed 99' || fail "the seed is not in the recording"
tail -2 "$WORK/game.rec" | head -1 | grep -q '^key [0-9]* q [0-9a-f]\{8\}$' || fail "Q is not the last key"
verify "$WORK/game.rec"
grep -q 'keys replayed; the final screen is the recorded one' "$WORK/verdict" || fail "$(cat "$WORK/verdict")"

# Watched: the same screens come at the recorded pace, then the farewell.
with_options --replay "$WORK/game.rec"
start_game TERM=xterm-256color
wait_for "North Square" 20
expect_status 0 10
expect_modes_restored
expect_farewell_left

# Without --force the recording is not written over, before the terminal
# is touched.
cp "$WORK/game.rec" "$WORK/kept.rec"
status=0
TERM=xterm-256color "$REAL" --record "$WORK/game.rec" 2>"$WORK/stderr" >"$WORK/stdout" || status=$?
[ "$status" = 1 ] || fail "an existing recording: exit status $status, expected 1"
grep -q 'the file exists (--force replaces it)' "$WORK/stderr" || fail "no reason on stderr"
[ ! -s "$WORK/stdout" ] || fail "the terminal was written to"
cmp -s "$WORK/game.rec" "$WORK/kept.rec" || fail "the existing recording changed"

# Forced, but the game cannot start (no terminal): the old recording stays.
status=0
TERM=xterm-256color "$REAL" --record "$WORK/game.rec" --force </dev/null 2>"$WORK/stderr" || status=$?
[ "$status" = 1 ] || fail "forced without a terminal: exit status $status, expected 1"
cmp -s "$WORK/game.rec" "$WORK/kept.rec" || fail "a game that never started replaced the recording"

# What is not a file, or not one to replace, is refused in one line that
# says what it is (and offers --force only where it helps), before the
# terminal is touched, and is left as it was.
mkfifo "$WORK/pipe"
mkdir "$WORK/folder"
ln -s /dev/null "$WORK/to-null.rec"
ln -s /proc/self/fd/2 "$WORK/to-stderr.rec"
for refused in "to-null.rec:it is a device, not a file" \
    "to-stderr.rec:it is an open descriptor, not a file" \
    "folder:it is a folder" "pipe:nothing is reading the pipe"; do
    name=${refused%%:*}
    for force in "" --force; do
        status=0
        TERM=xterm-256color "$REAL" --record "$WORK/$name" $force 2>"$WORK/stderr" >"$WORK/stdout" || status=$?
        [ "$status" = 1 ] || fail "$name $force: exit status $status, expected 1"
        [ "$(cat "$WORK/stderr")" = "wyrmdelve: cannot record to $WORK/$name: ${refused#*:}" ] ||
            fail "$name $force: $(cat "$WORK/stderr")"
        [ ! -s "$WORK/stdout" ] || fail "$name $force: the terminal was written to"
    done
done
[ "$(readlink "$WORK/to-null.rec")" = /dev/null ] || fail "the link to /dev/null was replaced"
[ "$(readlink "$WORK/to-stderr.rec")" = /proc/self/fd/2 ] || fail "the link to stderr was replaced"

# Forced through a link to a file whose name is as long as a name can be:
# that file is replaced, the link stays. While that game plays, another
# game is refused the file by either name, forced or not, and the first
# game's recording goes on whole.
long=$(printf 'n%.0s' $(seq 251)).rec
echo "an old recording" >"$WORK/$long"
ln -s "$long" "$WORK/link.rec"
with_options --seed 5 --record "$WORK/link.rec" --force
start_game TERM=xterm-256color
play_to "Town Square"
for name in link.rec "$long"; do
    for force in "" --force; do
        status=0
        TERM=xterm-256color "$REAL" --record "$WORK/$name" $force 2>"$WORK/stderr" >"$WORK/stdout" || status=$?
        [ "$status" = 1 ] || fail "a second game on $name: exit status $status, expected 1"
        grep -qx "wyrmdelve: cannot record to $WORK/$name: another game is recording to it" "$WORK/stderr" ||
            fail "a second game on $name: $(cat "$WORK/stderr")"
        [ ! -s "$WORK/stdout" ] || fail "a second game: the terminal was written to"
    done
done
keys q
expect_status 0
[ "$(readlink "$WORK/link.rec")" = "$long" ] || fail "the link was replaced"
head -3 "$WORK/$long" | grep -qx 'seed 5' || fail "the linked file is not the recording"
verify "$WORK/link.rec"
[ -z "$(find "$WORK" -name '.wyrmdelve-*')" ] || fail "a temporary file was left behind"

# A named pipe that a program reads takes the recording as it is played.
cat "$WORK/pipe" >"$WORK/piped.rec" &
reader=$!
trap 'kill "$reader" 2>/dev/null || true; cleanup' EXIT  # a reader left waiting if the game fails
with_options --seed 6 --record "$WORK/pipe"
start_game TERM=xterm-256color
play_to "Town Square"
keys q
expect_status 0
wait "$reader"
verify "$WORK/piped.rec"

# Cut off by a hang-up at the roll screen, and by a crash at the class menu:
# each recording holds the keys up to there (a seed the game chose itself)
# and replays.
for cut in HUP:"Press [K]eep OR [R]e-roll." SEGV:"Choose your character's class:"; do
    signal=${cut%%:*}
    with_options --record "$WORK/cut.rec" --force
    start_game TERM=xterm-256color
    play_to "${cut#*:}"
    kill -s "$signal" "$(game_pid)"
    expect_status $((128 + $(kill -l "$signal")))
    expect_modes_restored
    grep -q '^seed [0-9]*$' "$WORK/cut.rec" || fail "no seed in the recording"
    grep -q '^key [0-9]* Enter ' "$WORK/cut.rec" || fail "the name's Enter is not recorded"
    verify "$WORK/cut.rec"
done
grep -q 'the recording was cut short' "$WORK/verdict" || fail "the crash: $(cat "$WORK/verdict")"
echo ok
