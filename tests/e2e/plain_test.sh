# The game told as plain text on a terminal that cannot show the screen
# (TERM=dumb): it starts after one line that says so, takes single keys
# without Enter and a typed line with the terminal's own editing, gives the
# terminal back at Ctrl-Z and at the end, and leaves the farewell.
source "$(dirname "$0")/lib.sh"

# count TEXT: how many lines the game has written hold TEXT (the pane's
# history included).
count() { tm capture-pane -p -S - | grep -cF -- "$1" || true; }

# wait_for_count TEXT N: until N rows of the pane hold TEXT.
wait_for_count() {
    for _ in $(seq 100); do
        [ "$(count "$1")" -ge "$2" ] && return 0
        sleep 0.05
    done
    fail "waited for $2 rows of: $1"
}

start_game TERM=dumb
wait_for "space bar"
grep -qF 'wyrmdelve: the terminal type "dumb" cannot place the cursor' "$WORK/stderr" ||
    fail "no word of why the game is told as plain text: $(cat "$WORK/stderr")"
grep -qF "playing as plain text (set TERM to the terminal's real type" "$WORK/stderr" ||
    fail "no word of how to get the full screen: $(cat "$WORK/stderr")"
[ "$(wc -l <"$WORK/stderr")" = 1 ] || fail "more than one line on standard error"
shows "Picture: a stone gatehouse with a tower and a yellow portcullis." ||
    fail "the title's picture is not told in words"
screen | grep -q '[█░▒▓┼]' && fail "the picture is spelled out in block characters"

keys Space
wait_for "Enter your name adventurer:"
# The line is typed with the terminal's echo and Backspace.
keys -l "Tez"
keys BSpace
keys -l "x"
keys Enter
wait_for "Keys: K to keep, R to roll again"
shows "Enter your name adventurer: Tex" || fail "the typed name is not on the prompt's line"
[ "$(count "Enter your name adventurer:")" = 1 ] || fail "the prompt is told more than once"

# Ctrl-Z gives the terminal back; fg goes on where the game was.
keys C-z
for _ in $(seq 100); do [ -e "$WORK/stopped" ] && break; sleep 0.05; done
[ -e "$WORK/stopped" ] || fail "Ctrl-Z did not stop the game"
cmp -s "$WORK/before" "$WORK/stopped" ||
    fail "modes while stopped: $(cat "$WORK/before") -> $(cat "$WORK/stopped")"
touch "$WORK/go-on"
sleep 0.3

keys k
wait_for "Choose your character's class:"
keys 1
wait_for "Press SPACE."
keys Space
wait_for "Press ENTER."
# At a typed line too, the plain text's own keys answer at once, unechoed:
# Ctrl-R says the last lines again, prompt and all, and typing goes on.
keys C-r
wait_for_count "Press ENTER." 2
keys C-w
wait_for "You are in no place yet."
screen | grep -qF '^' && fail "a control key was echoed: $(screen | grep -F '^')"
keys -l "ab"
keys BSpace
wait_for "Press ENTER.a"
keys Enter
wait_for "Keys: N north, S south, E east, W west, I inventory, L look, H help"
# L tells the whole screen again, and so does Ctrl-L.
keys l
wait_for_count "Town Square" 2
keys C-l
wait_for_count "Town Square" 3
keys q
expect_status 0
expect_modes_restored
[ "$(screen | grep -v '^$' | tail -1)" = "Thank You for playing Veltrane's Wyrmdelve Game!!!" ] ||
    fail "the farewell is not the last line"
if LC_ALL=C grep -q $'\e' "$WORK/stderr"; then fail "escapes on standard error"; fi

# The terminal's output holds no escape sequence and no colour: plain lines.
RECORD_OUTPUT=1 start_game TERM=dumb
wait_for "space bar"
keys C-c
expect_status 0
expect_modes_restored
grep -q "Thank You for playing" "$WORK/output" || fail "Ctrl-C did not end with the farewell"
if LC_ALL=C grep -q $'\e' "$WORK/output"; then
    fail "escape sequences on a dumb terminal: $(cat -v "$WORK/output" | head -5)"
fi

# A game recorded as plain text replays on the full screen: the recording
# holds keys and the screens of the game, not what was written.
printf ' Ann\nk1 \n\nnel\x0cq' | "$REAL_GAME" --plain --seed 7 --record "$WORK/plain.rec" >/dev/null
"$REAL_GAME" --replay "$WORK/plain.rec" --verify >/dev/null || fail "the plain recording does not verify"
with_options --replay "$WORK/plain.rec"
start_game TERM=xterm-256color
wait_for "Thank You for playing Veltrane's Wyrmdelve Game!!!" 20
expect_status 0
expect_farewell_left
expect_modes_restored
echo ok
