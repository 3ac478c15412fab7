# Every way out gives the terminal back as it was found: Ctrl-C (the
# farewell and status 0, like quitting), termination and hang-up (128 plus
# the signal), and the crash signals (the program still dies by them).
source "$(dirname "$0")/lib.sh"

# Ctrl-C at the name prompt and at the roll screen.
for where in "Enter your name adventurer:" "Press [K]eep OR [R]e-roll."; do
    start_game TERM=xterm-256color
    play_to "$where"
    keys C-c
    expect_status 0
    expect_modes_restored
    expect_farewell_left
done

for signal in TERM HUP SEGV ABRT QUIT; do
    start_game TERM=xterm-256color
    play_to "Press [K]eep OR [R]e-roll."
    kill -s "$signal" "$(game_pid)"
    expect_status $((128 + $(kill -l "$signal")))
    expect_modes_restored
done

# Ctrl-\ at the Town Square: the game dies by SIGQUIT, the terminal restored.
start_game TERM=xterm-256color
play_to "Town Square"
keys 'C-\'
expect_status $((128 + $(kill -l QUIT)))
expect_modes_restored

# Started with Ctrl-\ ignored, the game leaves it ignored.
IGNORE_QUIT=1 start_game TERM=xterm-256color
play_to "Town Square"
keys 'C-\'
sleep 0.3
kill -0 "$(game_pid)" 2>/dev/null || fail "Ctrl-\ ended the game although it was ignored"
keys C-c
expect_status 0

# The terminal goes away while hang-ups are ignored: the game must notice
# the dead terminal by itself and end at once instead of spinning, whether
# it waits for a key or is drawing the title. Gives it the tenths of a
# second allowed.
expect_gone_within() {
    local pid=$1 tenths=$2
    for _ in $(seq $((tenths * 2))); do
        kill -0 "$pid" 2>/dev/null || return 0
        sleep 0.05
    done
    kill -9 "$pid" 2>/dev/null
    fail "the game lives on after its terminal went away"
}
IGNORE_HUP=1 start_game TERM=xterm-256color
play_to "Enter your name adventurer:"
pid=$(game_pid)
tm kill-server
expect_gone_within "$pid" 20

# The title takes about one and a half seconds to draw: the game must not
# draw it to the end for nobody.
IGNORE_HUP=1 start_game TERM=xterm-256color
pid=$(game_pid)
sleep 0.1
tm kill-server
expect_gone_within "$pid" 5
echo ok
