# The 8-colour terminal draws the bright colours as their dark ones in bold
# (never asking for colours it lacks), and dark grey so that it shows; a
# 256-colour one uses the bright colours. Where the locale is not UTF-8 only plain ASCII reaches the
# terminal: no raw bytes, no "M-" spellings.
source "$(dirname "$0")/lib.sh"

start_game TERM=xterm LANG=C.UTF-8
play_to "Press [K]eep OR [R]e-roll."
colours=$(screen_with_colours)
grep -q $'\e\[1m\e\[33m[ ]*Tester' <<<"$colours" || fail "8 colours: yellow is not bold brown"
grep -q $'\e\[9[0-7]m' <<<"$colours" && fail "8 colours: a bright colour was sent"
grep -q $'\e\[38;5;' <<<"$colours" && fail "8 colours: a 256-colour code was sent"
keys C-c
expect_status 0
expect_modes_restored

# Dark grey (the gatehouse's tower) stands apart from the light grey wall:
# dim light grey where the terminal can show dim with colours, bold black
# on the Linux console, which cannot but shows bold as bright.
start_game TERM=xterm LANG=C.UTF-8
wait_for "[space bar]"
grep -q $'\e\[2m\e\[37m█' <<<"$(screen_with_colours)" || fail "xterm: the tower is not dim light grey"
keys C-c
expect_status 0
start_game TERM=linux LANG=C.UTF-8
wait_for "[space bar]"
grep -q $'\e\[1m\e\[30m█' <<<"$(screen_with_colours)" || fail "linux: the tower is not bold black"
# Still so after the size notice has come and gone.
tm resize-window -x 60 -y 20
wait_for "80x25"
tm resize-window -x 80 -y 25
wait_for "[space bar]"
sleep 0.2
grep -q $'\e\[1m\e\[30m█' <<<"$(screen_with_colours)" ||
    fail "linux: the tower is not bold black after the size notice"
keys C-c
expect_status 0
expect_modes_restored

start_game TERM=xterm-256color
play_to "Press [K]eep OR [R]e-roll."
grep -q $'\e\[93m[ ]*Tester' <<<"$(screen_with_colours)" || fail "16 colours: yellow is not bright"
keys C-c
expect_status 0

for term in xterm-256color xterm linux; do
    RECORD_OUTPUT=1 start_game TERM=$term LANG=C LC_ALL=C
    wait_for_pid
    play_to "Thank You for playing Veltrane's Wyrmdelve Game!!!"
    expect_status 0
    expect_modes_restored
    [ -s "$WORK/output" ] || fail "nothing was recorded"
    LC_ALL=C grep -q '[^ -~[:cntrl:]]' "$WORK/output" &&
        fail "$term, LANG=C: bytes beyond ASCII reached the terminal"
    grep -q 'M-' "$WORK/output" && fail "$term, LANG=C: M- spellings reached the terminal"
done

# A UTF-8 locale, however its name spells the character set, shows the
# gatehouse's shades as themselves.
locale -a 2>/dev/null | grep -qx 'C.utf8' || fail "this machine has no C.utf8 locale"
for spelling in C.UTF-8 C.utf-8 C.utf8; do
    start_game TERM=xterm-256color LC_ALL= LANG=$spelling
    wait_for "[space bar]"
    shows "▓" || fail "LANG=$spelling: the gatehouse is drawn without its shades"
    keys C-c
    expect_status 0
done
echo ok
