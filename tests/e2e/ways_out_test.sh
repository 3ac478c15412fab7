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

for signal in TERM HUP SEGV ABRT; do
    start_game TERM=xterm-256color
    play_to "Press [K]eep OR [R]e-roll."
    kill -s "$signal" "$(game_pid)"
    expect_status $((128 + $(kill -l "$signal")))
    expect_modes_restored
done

# The terminal goes away while hang-ups are ignored: the game must notice
# the dead terminal by itself and end at once instead of spinning.
IGNORE_HUP=1 start_game TERM=xterm-256color
play_to "Enter your name adventurer:"
pid=$(game_pid)
tm kill-server
for _ in $(seq 40); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
done
if kill -0 "$pid" 2>/dev/null; then
    kill -9 "$pid"
    fail "the game lives on after its terminal went away"
fi
echo ok
