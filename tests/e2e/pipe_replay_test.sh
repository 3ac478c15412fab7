# A recording replayed from a named pipe (--replay PIPE, with or without
# --follow): one that nobody writes yet is waited for on the game's own
# screen (the keys do not echo), and a writer that stops writing in the
# middle of a game leaves the replay waiting. Whatever it waits on, Q and
# a termination end it at once.
source "$(dirname "$0")/lib.sh"

PIPE="$WORK/p.rec"
STOPS="$WORK/stops.rec"
# A game that stops in the Town Square: no end line, no last key.
head -n -3 "$(dirname "$0")/../recordings/town_walk.rec" >"$STOPS"
mkfifo "$PIPE"

writer=
stop_writer() {
    [ -n "$writer" ] && kill "$writer" 2>/dev/null || true
    writer=
}
trap 'stop_writer; cleanup' EXIT
# The game's writer: the recording, then a long wait with the pipe open.
start_writer() {
    (cat "$STOPS"; exec sleep 600) >"$PIPE" &
    writer=$!
}
# ended_within_a_moment STATUS: the replay ended with STATUS within a second.
ended_within_a_moment() { expect_status "$1" 1; }

# Nobody writes yet: the screen is the game's (typed keys do not show), and
# Q ends the waiting.
with_options --replay "$PIPE"
start_game
sleep 0.5
keys abc
sleep 0.3
shows abc && fail "the keys echo while the pipe is waited for"
keys q
ended_within_a_moment 0
expect_modes_restored

# A termination ends the waiting the same way.
start_game
sleep 0.5
kill -TERM "$(game_pid)"
ended_within_a_moment 143
expect_modes_restored

# A writer that comes later is waited for and played; once its game stops,
# + and Q (then a termination) end the replay at once.
for follow in "" --follow; do
    with_options --replay "$PIPE" $follow
    start_game
    sleep 0.3
    start_writer
    wait_for "Town Square" 10
    keys +
    sleep 0.2
    keys q
    ended_within_a_moment 0
    shows "Thank You for playing" || fail "no farewell after Q"
    stop_writer

    start_writer
    start_game
    wait_for "Town Square" 10
    kill -TERM "$(game_pid)"
    ended_within_a_moment 143
    expect_modes_restored
    stop_writer
done
echo "PASS"
