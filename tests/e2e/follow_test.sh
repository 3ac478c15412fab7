# A game watched as it is played (--replay FILE --follow) in a second real
# terminal: the watcher catches up, sees each key of the player at once,
# can stop watching without the player noticing, uses no processor time
# while the player thinks, and sees the game's end as a replay's end; a
# file no game records is watched as --replay watches it.
source "$(dirname "$0")/lib.sh"

REAL=$GAME
REC="$WORK/live.rec"

# The watcher's terminal (wt): a tmux server of its own beside the player's.
start_watcher() {
    wt kill-server 2>/dev/null || true
    printf '#!/bin/sh\ncd "%s"\n"%s" --replay "%s" --follow 2>watch-stderr\necho $? >watch-status\n' \
        "$WORK" "$REAL" "$REC" >"$WORK/watch.sh"
    rm -f "$WORK/watch-status"
    wt new-session -d -x 80 -y 25 "env TERM=xterm-256color sh $WORK/watch.sh; sleep 600"
}
watcher_pid() { pgrep -P "$(pgrep -f "^sh $WORK/watch.sh" | head -1)" | head -1; }

with_options --seed 4242 --record "$REC"
start_game TERM=xterm-256color
play_to "Town Square"

# Caught up at once, then live.
start_watcher
watcher_wait_for "Town Square" 5
watcher_wait_for "replay live" 2

# Each key the player presses shows on the watcher's screen.
for step in "n:North Square" "s:Town Square" "n:North Square" "s:Town Square"; do
    keys "${step%%:*}"
    wait_for "${step#*:}"
    watcher_wait_for "${step#*:}" 1
done

# While the player thinks the watcher sleeps: a second of waiting costs it
# (next to) no processor time.
pid=$(watcher_pid)
[ -n "$pid" ] || fail "no watcher process"
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
before=$(ticks "$pid")
sleep 2
after=$(ticks "$pid")
[ $((after - before)) -le 3 ] || fail "the waiting watcher used $((after - before)) ticks in 2 s"

# Q stops the watching: the watcher's farewell, and the player's game goes on.
wt send-keys q
for _ in $(seq 100); do [ -e "$WORK/watch-status" ] && break; sleep 0.05; done
[ "$(cat "$WORK/watch-status" 2>/dev/null)" = 0 ] || fail "the watcher did not end with 0 after Q"
watcher_shows "Thank You for playing" || fail "no farewell for the watcher"
key_and_wait n
wait_for "North Square"

# A watcher that stays to the end sees the end as a replay's end: the
# player's Q brings the farewell, and the watching ends with it.
start_watcher
watcher_wait_for "North Square" 5
keys q
expect_status 0
watcher_wait_for "Thank You for playing" 2
for _ in $(seq 100); do [ -e "$WORK/watch-status" ] && break; sleep 0.05; done
[ "$(cat "$WORK/watch-status" 2>/dev/null)" = 0 ] || fail "the watcher did not end with 0: $(cat "$WORK/watch-stderr")"
"$REAL" --replay "$REC" --verify >/dev/null || fail "the watched recording does not check out"

# No game records the file now: followed, it plays at its pace like
# --replay (the state row says x1, not live).
start_watcher
watcher_wait_for "replay x1" 5
wt send-keys q
for _ in $(seq 100); do [ -e "$WORK/watch-status" ] && break; sleep 0.05; done
[ "$(cat "$WORK/watch-status" 2>/dev/null)" = 0 ] || fail "the finished file's watcher did not end"

# --follow goes with --replay alone.
"$REAL" --follow >/dev/null 2>"$WORK/refused" && fail "--follow alone was taken"
grep -qF -- "--follow goes with --replay" "$WORK/refused" || fail "$(cat "$WORK/refused")"
echo "PASS"
