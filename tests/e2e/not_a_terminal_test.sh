# Where the game cannot be shown it says why in one line on standard error,
# ends with status 1 and writes nothing else: no escape codes, no mode change.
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

# On a terminal, but with output into a pipe, or an unknown terminal type.
# A terminal type that holds an escape sequence is named escaped.
for case in "TERM=xterm-256color|" "TERM=no-such-terminal-type" "TERM=" "TERM=dumb" \
    $'TERM=\e[31mno-such'; do
    term=${case%|}
    if [ "$case" != "$term" ]; then
        # Standard output into a file; standard input stays the terminal.
        STDOUT_TO_FILE=1 RECORD_OUTPUT=1 start_game "$term"
    else
        RECORD_OUTPUT=1 start_game "$term"
    fi
    expect_status 1
    expect_modes_restored
    one_line_refusal "$case" "$WORK/stderr"
    [ ! -s "$WORK/output" ] || fail "$case: wrote to the terminal: $(cat -v "$WORK/output")"
    [ ! -s "$WORK/stdout" ] || fail "$case: wrote to stdout: $(cat -v "$WORK/stdout")"
    if LC_ALL=C grep -q '[^ -~]' "$WORK/stderr"; then
        fail "$case: control characters on standard error: $(cat -v "$WORK/stderr")"
    fi
done
echo ok
