# A game followed in plain text (--plain --replay FILE --follow) while its
# player thinks: the watcher sleeps until the game or the watcher's own
# input wakes it, as the full screen's watcher does, and a q typed then
# ends the watching at once.
source "$(dirname "$0")/lib.sh"

REC="$WORK/live.rec"
mkfifo "$WORK/player-keys" "$WORK/watcher-keys"
player=
watcher=
trap 'kill $player $watcher 2>/dev/null || true; cleanup' EXIT

# The player makes a hero and stands in the Town Square, thinking.
"$GAME" --plain --seed 1 --record "$REC" <"$WORK/player-keys" >/dev/null 2>&1 &
player=$!
exec 7>"$WORK/player-keys"
printf ' Ann\nk1 \n\n' >&7
for _ in $(seq 250); do [ -s "$REC" ] && break; sleep 0.02; done

"$GAME" --plain --replay "$REC" --follow <"$WORK/watcher-keys" >"$WORK/watched" 2>"$WORK/stderr" &
watcher=$!
exec 8>"$WORK/watcher-keys"
for _ in $(seq 250); do
    grep -qF "Town Square" "$WORK/watched" 2>/dev/null && break
    sleep 0.02
done
grep -qF "Town Square" "$WORK/watched" || fail "the watcher never caught up"
sleep 0.5

# Two seconds of waiting: a watcher that looked every 50 ms would be woken
# about forty times.
switches() { awk '/^voluntary_ctxt_switches/ {print $2}' "/proc/$watcher/status"; }
before=$(switches)
sleep 2
after=$(switches)
[ $((after - before)) -le 8 ] || fail "the waiting watcher was woken $((after - before)) times in 2 s"

# Its own key is heard at once.
printf 'q' >&8
for _ in $(seq 50); do kill -0 "$watcher" 2>/dev/null || break; sleep 0.02; done
kill -0 "$watcher" 2>/dev/null && fail "the watcher did not end within a second of its q"
set +e
wait "$watcher"
status=$?
set -e
[ "$status" = 0 ] || fail "the watcher ended with $status: $(cat "$WORK/stderr")"
grep -qF "Thank You for playing" "$WORK/watched" || fail "no farewell for the watcher"

printf 'q' >&7
exec 7>&- 8>&-
wait "$player" || true
echo "PASS"
