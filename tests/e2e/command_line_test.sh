#!/usr/bin/env bash
# The built game answers --help, --version and bad arguments with plain text
# and the right exit status, and leaves the terminal's modes alone.
# Usage: command_line_test.sh path/to/wyrmdelve
set -uo pipefail
bin=$1
work=$(mktemp -d)
session="wyrm-cli-$$"
trap 'tmux kill-session -t "$session" 2>/dev/null; rm -rf "$work"' EXIT
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# Runs the binary with the given arguments, stdout and stderr to files, and
# checks the exit status and which of the two streams got text.
check() {
    local expected_status=$1 expected_stream=$2
    shift 2
    local label="wyrmdelve $*"
    TERM=xterm-256color "$bin" "$@" >"$work/out" 2>"$work/err" </dev/null
    local status=$?
    [ "$status" -eq "$expected_status" ] || fail "$label: exit status $status, expected $expected_status"
    local quiet
    case $expected_stream in
    out) quiet=err ;;
    err) quiet=out ;;
    esac
    [ -s "$work/$expected_stream" ] || fail "$label: nothing on std$expected_stream"
    [ ! -s "$work/$quiet" ] || fail "$label: unexpected text on std$quiet: $(cat "$work/$quiet")"
    # Plain text only: printable ASCII and newlines, no escape sequences.
    if LC_ALL=C grep -q '[^ -~]' "$work/$expected_stream"; then
        fail "$label: output holds control characters: $(od -c "$work/$expected_stream" | head -5)"
    fi
}

check 0 out --help
grep -q '^Usage: wyrmdelve \[-h | --help | --version\]$' "$work/out" || fail "--help: no usage line"
cp "$work/out" "$work/help"

check 0 out -h
cmp -s "$work/out" "$work/help" || fail "-h differs from --help"

check 0 out --version
grep -Eqx 'wyrmdelve [0-9]+\.[0-9]+\.[0-9]+' "$work/out" || fail "--version printed: $(cat "$work/out")"
[ "$(wc -l <"$work/out")" -eq 1 ] || fail "--version printed more than one line"

check 2 err --bogus
grep -q "'--bogus'" "$work/err" || fail "--bogus: the complaint does not name the argument"
grep -q '^Usage: wyrmdelve' "$work/err" || fail "--bogus: no usage on stderr"

check 2 err --version extra
# An escape sequence in a bad argument is named, not sent to the terminal.
check 2 err $'\e[2J\e]0;title\a'
grep -qF "'\\x1b[2J\\x1b]0;title\\x07'" "$work/err" || fail "the escape sequence is not shown escaped: $(cat -v "$work/err")"
check 2 err ""

# Help that cannot be written is not a success.
if [ -w /dev/full ]; then
    "$bin" --help >/dev/full 2>/dev/null
    status=$?
    [ "$status" -eq 1 ] || fail "--help into a full disk: exit status $status, expected 1"
fi

# Help or version whose reader has already gone (a pipe closed at its other
# end) is not a success either, and no death by SIGPIPE.
for option in --help -h --version; do
    (sleep 0.2 && exec "$bin" "$option") | true
    status=${PIPESTATUS[0]}
    [ "$status" -eq 1 ] || fail "$option into a closed pipe: exit status $status, expected 1"
done

# A verdict of --verify whose reader has already gone keeps its own status
# (the replay held, or it did not) instead of dying by SIGPIPE.
recording="$(dirname "$0")/../recordings/town_walk.rec"
for case in "0:$recording" "1:$work/no-such.rec"; do
    (sleep 0.2 && exec "$bin" --replay "${case#*:}" --verify 2>&1) | true
    status=${PIPESTATUS[0]}
    [ "$status" -eq "${case%%:*}" ] ||
        fail "--verify ${case#*:} into a closed pipe: exit status $status, expected ${case%%:*}"
done

# In a real terminal: the text shows in the pane and the terminal's modes are
# the same before and after.
if command -v tmux >/dev/null; then
    tmux new-session -d -s "$session" -x 80 -y 25 "bash --norc --noprofile"
    tmux send-keys -t "$session" \
        "stty -g >'$work/before'; '$bin' --version; echo \"status=\$?\"; stty -g >'$work/after'; echo done" Enter
    for _ in $(seq 50); do
        [ -s "$work/after" ] && tmux capture-pane -p -t "$session" | grep -q '^done$' && break
        sleep 0.1
    done
    pane=$(tmux capture-pane -p -t "$session")
    grep -Eq '^wyrmdelve [0-9]+\.[0-9]+\.[0-9]+$' <<<"$pane" || fail "tmux: no version in the pane: $pane"
    grep -q '^status=0$' <<<"$pane" || fail "tmux: --version did not end with status 0: $pane"
    cmp -s "$work/before" "$work/after" || fail "tmux: the terminal's modes changed"
    # The alternate screen would have hidden the shell's earlier lines.
    [ "$(tmux display -p -t "$session" '#{alternate_on}')" = 0 ] || fail "tmux: alternate screen left on"
fi

if ((failures)); then
    echo "$failures check(s) failed"
    exit 1
fi
echo "all command-line checks passed"
