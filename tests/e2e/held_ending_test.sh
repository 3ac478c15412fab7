# A termination, a hang-up or Ctrl-C ends the game within a moment even while
# its output is held back (Ctrl-S), whether it comes while the game draws
# (stuck in its write to the terminal) or waits for a key (it would be stuck
# giving the terminal back): with 128 plus the signal, Ctrl-C too, since the
# game cannot show its farewell, and the terminal given back as far as it
# can be: its output let go, the alternate screen off, the cursor shown, the
# modes and the stream flags as they were found. The game's recording keeps
# every line it had written, whole, and replays.
source "$(dirname "$0")/lib.sh"

REAL=$GAME
with_options --seed 3 --record "$WORK/held.rec" --force

for signal in TERM HUP INT; do
    for moment in drawing waiting; do
        case="SIG$signal while $moment"
        NONBLOCKING=1 start_game TERM=xterm-256color
        wait_for "[space bar]"
        keys C-s
        if [ "$moment" = drawing ]; then
            keys Space # the name screen is drawn while the output is held
        fi
        sleep 0.3
        kill -s "$signal" "$(game_pid)"
        status=$(wait_for_exit 3)
        [ "$status" = $((128 + $(kill -l "$signal"))) ] || fail "$case: exit status $status"
        expect_modes_restored
        [ "$(tm display -p '#{alternate_on}')" = 0 ] || fail "$case: the alternate screen is still on"
        [ "$(tm display -p '#{cursor_flag}')" = 1 ] || fail "$case: the cursor is still hidden"
        [ "$(cat "$WORK/flags-after")" = non-blocking ] || fail "$case: the terminal is left blocking"
        [ "$(tail -c 1 "$WORK/held.rec" | od -An -c | tr -d ' ')" = '\n' ] ||
            fail "$case: the recording ends in half a line"
        "$REAL" --replay "$WORK/held.rec" --verify >"$WORK/verdict" 2>&1 ||
            fail "$case: the recording does not replay: $(cat "$WORK/verdict")"
    done
done
echo ok
