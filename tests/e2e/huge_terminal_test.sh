# The game draws 80x25 whatever size the terminal claims: a claim of tens of
# thousands of columns or rows, at start or by a resize, neither crashes it
# nor costs more than a few megabytes, and the game plays on at 80x25.
source "$(dirname "$0")/lib.sh"

# Peak resident memory of the game, in kB, and its bound.
peak_memory() { awk '/^VmHWM:/ { print $2 }' "/proc/$(game_pid)/status"; }
memory_bound=32768

claim_size() { stty -F "$(tm display -p '#{pane_tty}')" rows "$1" cols "$2"; }

expect_unharmed() {
    local what=$1
    sleep 0.5
    kill -0 "$(game_pid)" 2>/dev/null || fail "$what: the game died (status $(wait_for_exit))"
    local peak
    peak=$(peak_memory)
    [ "$peak" -lt "$memory_bound" ] || fail "$what: the game took $peak kB"
}

# Resizes while the game waits at the title.
for size in "40000 40000" "10000 10000" "25 32768" "32768 80" "65535 65535"; do
    start_game TERM=xterm-256color
    wait_for "[space bar]"
    claim_size $size
    expect_unharmed "resized to $size (rows columns)"
    claim_size 25 80
    wait_for "[space bar]"
    play_to "Press [K]eep OR [R]e-roll."
    keys C-c
    expect_status 0
    expect_modes_restored
done

# Started on a terminal that claims a huge size.
for size in "40000 40000" "25 65535"; do
    START_SIZE=$size start_game TERM=xterm-256color
    sleep 0.3
    expect_unharmed "started at $size (rows columns)"
    claim_size 25 80
    wait_for "[space bar]"
    keys C-c
    expect_status 0
done
echo ok
