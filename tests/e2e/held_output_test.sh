# Started on a terminal that its parent left non-blocking, the game waits
# without spinning while Ctrl-S holds its output back, draws on after Ctrl-Q,
# and gives the terminal back non-blocking as it found it, on every way out.
source "$(dirname "$0")/lib.sh"

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$(game_pid)/stat"; }

NONBLOCKING=1 start_game TERM=xterm-256color
wait_for "[space bar]"
keys C-s
keys Space # the name screen is drawn while the output is held
sleep 0.3
before=$(cpu_ticks)
sleep 1
used=$(($(cpu_ticks) - before))
# A spinning game takes about 100 ticks of a second; a waiting one none.
[ "$used" -lt 20 ] || fail "the game spins while its output is held ($used ticks in one second)"
keys C-q
wait_for "Enter your name adventurer:"
keys C-c
expect_status 0
expect_modes_restored
[ "$(cat "$WORK/flags-after")" = non-blocking ] || fail "Ctrl-C: the terminal is left blocking"

# The ways out by a signal: answered in the key loop, or at once.
for signal in TERM USR1 SEGV; do
    NONBLOCKING=1 start_game TERM=xterm-256color
    wait_for "[space bar]"
    kill -s "$signal" "$(game_pid)"
    expect_status $((128 + $(kill -l "$signal")))
    expect_modes_restored
    [ "$(cat "$WORK/flags-after")" = non-blocking ] || fail "SIG$signal: the terminal is left blocking"
done
echo ok
