# Where the game cannot be shown it says why in one line on standard error,
# ends with status 1 and writes nothing else: no escape codes, no mode change.
# Where only the terminal's type is at fault, the game is told as plain text.
source "$(dirname "$0")/lib.sh"

one_line_refusal() {  # what: stderr file
    local lines
    lines=$(wc -l <"$2")
    [ "$lines" = 1 ] || fail "$1: $lines lines on standard error: $(cat "$2")"
}

# Standard input not a terminal.
set +e
TERM=xterm-256color "$GAME" </dev/null >"$WORK/out" 2>"$WORK/err"
status=$?
set -e
[ "$status" = 1 ] || fail "stdin from /dev/null: status $status"
[ ! -s "$WORK/out" ] || fail "stdin from /dev/null: wrote to stdout: $(cat -v "$WORK/out")"
one_line_refusal "stdin from /dev/null" "$WORK/err"
grep -q "not a terminal" "$WORK/err" || fail "unclear refusal: $(cat "$WORK/err")"

# A lobby refused its terminal makes nothing in its folder.
mkdir "$WORK/lobby"
set +e
TERM=xterm-256color "$GAME" --lobby "$WORK/lobby" --player ann </dev/null >"$WORK/out" 2>"$WORK/err"
status=$?
set -e
[ "$status" = 1 ] || fail "the lobby from /dev/null: status $status"
one_line_refusal "the lobby from /dev/null" "$WORK/err"
grep -q "standard input is not a terminal" "$WORK/err" || fail "the lobby's refusal: $(cat "$WORK/err")"
[ -z "$(ls -A "$WORK/lobby")" ] || fail "the lobby from /dev/null made: $(ls -R "$WORK/lobby")"

# On a terminal, but with output into a file: refused, unless --plain.
STDOUT_TO_FILE=1 RECORD_OUTPUT=1 start_game TERM=xterm-256color
expect_status 1
expect_modes_restored
one_line_refusal "stdout into a file" "$WORK/stderr"
[ ! -s "$WORK/output" ] || fail "stdout into a file: wrote to the terminal: $(cat -v "$WORK/output")"
[ ! -s "$WORK/stdout" ] || fail "stdout into a file: wrote to stdout: $(cat -v "$WORK/stdout")"

# Standard input from a file with --plain: the game is told and ends with
# the input, as on a lost terminal.
set +e
TERM=xterm-256color "$GAME" --plain </dev/null >"$WORK/out" 2>"$WORK/err"
status=$?
set -e
[ "$status" = 1 ] || fail "--plain from /dev/null: status $status"
grep -qF "space bar" "$WORK/out" || fail "--plain from /dev/null: the title is not told"
[ ! -s "$WORK/err" ] || fail "--plain from /dev/null: $(cat "$WORK/err")"

# On a terminal whose type cannot show the screen, the game is told as plain
# text after one line that says why; a type that holds an escape sequence is
# named escaped. Nothing of the full screen is sent.
for term in "TERM=no-such-terminal-type" "TERM=" "TERM=dumb" $'TERM=\e[31mno-such'; do
    RECORD_OUTPUT=1 start_game "$term"
    for _ in $(seq 100); do grep -qF "space bar" "$WORK/output" 2>/dev/null && break; sleep 0.05; done
    keys C-c
    expect_status 0
    expect_modes_restored
    one_line_refusal "$term" "$WORK/stderr"
    grep -q "playing as plain text" "$WORK/stderr" || fail "$term: $(cat "$WORK/stderr")"
    if LC_ALL=C grep -q '[^ -~]' "$WORK/stderr"; then
        fail "$term: control characters on standard error: $(cat -v "$WORK/stderr")"
    fi
    grep -q "Thank You for playing" "$WORK/output" || fail "$term: no plain game"
    if LC_ALL=C grep -q $'\e' "$WORK/output"; then
        fail "$term: escape sequences sent: $(cat -v "$WORK/output" | head -3)"
    fi
done
echo ok
