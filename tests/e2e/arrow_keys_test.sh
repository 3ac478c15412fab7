# Keys without a character never act as the letter of their scan code
# (Left is scan code 75, "K"; Up 72, "H"), nor as Escape and letters, and
# type nothing into a line. Under each terminal type.
source "$(dirname "$0")/lib.sh"

for term in xterm-256color tmux-256color screen linux xterm; do
    start_game TERM=$term
    play_to "Enter your name adventurer:"
    keys -l "Al"
    keys Left Up Right Down Home End PageUp PageDown IC DC F1 F4 F5 F10 F12
    keys -l "x"
    wait_for "Alx"
    keys BSpace
    keys -l "an"
    keys Enter
    wait_for "Press [K]eep OR [R]e-roll."
    shows "Alan" || fail "$term: the name is not Alan (Backspace or keys went wrong)"
    # Every one of these contains K or R as a letter somewhere, or as the
    # scan code's letter: none may keep or re-roll.
    keys Left Right Home End PageUp PageDown IC DC F1 F2 F3 F4 F8 F11 M-k M-r
    keys Escape
    sleep 0.3
    shows "Press [K]eep OR [R]e-roll." || fail "$term: a cursor key acted at the roll screen"
    key_and_wait k
    wait_for "Choose your character's class:"
    keys C-c
    expect_status 0
    expect_modes_restored
done
echo ok
