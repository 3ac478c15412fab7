# A game that cannot start on its terminal for want of files (too low a
# limit on open files for the pipe its signals come through, or for the
# terminal's own) says why in one line and ends with status 1, like any other
# terminal it cannot use: the recording it had just created is removed and
# the terminal is left as it was.
source "$(dirname "$0")/lib.sh"

# launcher LIMIT: runs the game, recording, with at most LIMIT open files.
launcher() {
    GAME="$WORK/wyrmdelve-limited"
    printf '#!/bin/sh\nulimit -n %s\nexec "%s" --record "%s"\n' "$1" "$REAL_GAME" "$WORK/new.rec" >"$GAME"
    chmod +x "$GAME"
}

signal_pipe_failed=0
for limit in 4 5 6 7 8; do
    rm -f "$WORK/new.rec"
    launcher "$limit"
    RECORD_OUTPUT=1 start_game TERM=xterm-256color
    # The game either starts (a limit high enough) or refuses.
    for _ in $(seq 60); do
        [ -e "$WORK/status" ] && break
        screen | grep -q '[^ ]' && break
        sleep 0.05
    done
    if [ ! -e "$WORK/status" ]; then
        keys C-c
        expect_status 0
        continue
    fi
    expect_status 1
    expect_modes_restored
    lines=$(wc -l <"$WORK/stderr")
    [ "$lines" = 1 ] || fail "limit $limit: $lines lines on standard error: $(cat "$WORK/stderr")"
    grep -q '^wyrmdelve: ' "$WORK/stderr" || fail "limit $limit: not the game's own line: $(cat "$WORK/stderr")"
    grep -q 'signals' "$WORK/stderr" && signal_pipe_failed=1
    [ ! -e "$WORK/new.rec" ] || fail "limit $limit: the recording of a game that never started is left behind"
    [ ! -s "$WORK/output" ] || fail "limit $limit: wrote to the terminal: $(cat -v "$WORK/output")"
done
[ "$signal_pipe_failed" = 1 ] || fail "no limit made the pipe for the signals fail; the test tests nothing"
echo ok
