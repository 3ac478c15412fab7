# A game recorded into a pipe whose reader stops reading comes to wait on
# the pipe once it is full. A termination or a hang-up still ends it within
# a moment, with 128 plus the signal (not with the reader's going away, if
# the reader goes later), the terminal given back, and every line the pipe
# took is whole: what the reader reads at last replays. Ctrl-C there is
# answered as ever: the farewell, and status 0.
source "$(dirname "$0")/lib.sh"

REAL=$GAME
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$(game_pid)/stat"; }
mkfifo "$WORK/pipe"
# The reader opens the pipe, then reads nothing until told to.
cat >"$WORK/reader.sh" <<READER
exec 3<"$WORK/pipe"
while [ ! -e "$WORK/read-now" ]; do sleep 0.05; done
cat <&3 >"$WORK/read.rec"
READER

# More keys than the pipe holds lines of (a line is some twenty bytes).
many_keys=$(printf 'z%.0s' $(seq 5000))

for signal in TERM HUP INT; do
    case="SIG$signal"
    rm -f "$WORK/read-now" "$WORK/read.rec"
    bash "$WORK/reader.sh" &
    reader=$!
    with_options --seed 5 --record "$WORK/pipe" --force
    start_game TERM=xterm-256color
    play_to "Town Square"
    keys -l "$many_keys"
    # Full: the game waits on the pipe, using no time, and no longer
    # answers keys.
    idle=0
    for _ in $(seq 40); do
        ticks=$(cpu_ticks)
        sleep 0.3
        [ "$(cpu_ticks)" = "$ticks" ] && idle=$((idle + 1)) || idle=0
        [ "$idle" -ge 2 ] && break
    done
    before=$(screen)
    keys n
    sleep 0.5
    [ "$(screen)" = "$before" ] || fail "$case: the game still answers keys; the pipe never filled"
    kill -s "$signal" "$(game_pid)"
    if [ "$signal" = INT ]; then
        expect_status 0 3
        expect_farewell_left
    else
        expect_status $((128 + $(kill -l "$signal"))) 3
    fi
    expect_modes_restored
    touch "$WORK/read-now"
    wait "$reader"
    [ "$(tail -c 1 "$WORK/read.rec" | od -An -c | tr -d ' ')" = '\n' ] ||
        fail "$case: the recording ends in half a line"
    "$REAL" --replay "$WORK/read.rec" --verify >"$WORK/verdict" 2>&1 ||
        fail "$case: what the pipe took does not replay: $(cat "$WORK/verdict")"
done
echo ok
