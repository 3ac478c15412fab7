# Any signal that ends the game gives the terminal back first: the alternate
# screen off, the cursor shown, the modes as they were found. The game then
# dies by the signal itself (128 plus its number), as it does on a crash.
source "$(dirname "$0")/lib.sh"

# The game is on its own screen once the title's first cells show.
wait_for_own_screen() {
    for _ in $(seq 100); do
        [ "$(tm display -p '#{alternate_on}')" = 1 ] && screen | grep -q '[^ ]' && return 0
        sleep 0.05
    done
    fail "the game never showed its own screen"
}

for signal in PIPE ALRM USR1 USR2 VTALRM PROF IO PWR STKFLT XCPU XFSZ SYS TRAP \
    RTMIN RTMIN+1 RTMAX-1 RTMAX; do
    start_game TERM=xterm-256color
    wait_for_own_screen
    kill -s "$signal" "$(game_pid)"
    expect_status $((128 + $(kill -l "$signal")))
    expect_modes_restored
    [ "$(tm display -p '#{alternate_on}')" = 0 ] || fail "SIG$signal: the alternate screen is still on"
    [ "$(tm display -p '#{cursor_flag}')" = 1 ] || fail "SIG$signal: the cursor is still hidden"
done
# Signals the game's caller set to be ignored stay ignored.
ignored="PIPE ALRM USR1 RTMIN"
IGNORE_SIGNALS=$ignored start_game TERM=xterm-256color
wait_for_own_screen
for signal in $ignored; do
    kill -s "$signal" "$(game_pid)"
done
sleep 0.3
kill -0 "$(game_pid)" 2>/dev/null || fail "an ignored signal ended the game"
keys C-c
expect_status 0
expect_modes_restored
echo ok
