# Below 80x25 the game shows the size it needs and has, and waits: keys do
# nothing. Back at 80x25 the screen is as it was and the game goes on.
source "$(dirname "$0")/lib.sh"

start_game TERM=xterm-256color
play_to "Press [K]eep OR [R]e-roll."
before=$(screen)

tm resize-window -x 60 -y 20
wait_for "80x25"
shows "60x20" || fail "the notice does not tell the size the terminal has"
keys k r
sleep 0.2
for size in "1 1" "2 1" "79 25" "80 24" "30 3"; do
    set -- $size
    tm resize-window -x "$1" -y "$2"
    sleep 0.15
    kill -0 "$(game_pid)" 2>/dev/null || fail "the game died at $1x$2"
done
wait_for "80x25; this one is 30x3."

tm resize-window -x 80 -y 25
wait_for "Press [K]eep OR [R]e-roll."
sleep 0.2
[ "$(screen)" = "$before" ] || fail "the screen after growing back is not the one before"

# Larger than needed: the same screen, cleanly, in the top left corner.
tm resize-window -x 100 -y 30
sleep 0.3
[ "$(screen | head -25 | sed 's/ *$//')" = "$(printf '%s\n' "$before" | sed 's/ *$//')" ] ||
    fail "the screen at 100x30 is not the one before"
[ -z "$(screen | tail -5 | tr -d ' \n')" ] || fail "rubbish below the screen at 100x30"

key_and_wait k
wait_for "Choose your character's class:"
keys C-c
expect_status 0
expect_modes_restored

# A key typed before the terminal shrank is not lost: the space bar typed
# while the title draws still ends its wait once the terminal is back.
start_game TERM=xterm-256color
sleep 0.2
keys Space
tm resize-window -x 60 -y 20
wait_for "80x25"
sleep 2
tm resize-window -x 80 -y 25
wait_for "Enter your name adventurer:" 3
keys C-c
expect_status 0

# A watched replay plays on under the notice, at its pace: the recording's
# own last key (Q, some six seconds in) ends it there, and the screens come
# again once the terminal is large enough. Q typed under the notice stops
# it at once.
recording=$(readlink -f "$(dirname "$0")/../recordings/town_walk.rec")
with_options --replay "$recording"
start_game TERM=xterm-256color
tm resize-window -x 60 -y 20
wait_for "80x25"
expect_status 0 15
expect_modes_restored

start_game TERM=xterm-256color
tm resize-window -x 60 -y 20
wait_for "80x25"
sleep 1
tm resize-window -x 80 -y 25
wait_for "Town Square" 10
expect_status 0 10

start_game TERM=xterm-256color
tm resize-window -x 60 -y 20
wait_for "80x25"
keys q
expect_status 0 2
expect_modes_restored
echo ok
