# The game told as plain text through pipes: a pipe that ends mid-game ends
# it as a lost terminal does (status 1), so does a reader of the output that
# goes away (not SIGPIPE), and 100,000 random characters never crash it:
# every game among them ends with a status of the manual's, writes nothing
# but plain lines, and replays from its recording exactly.
source "$(dirname "$0")/lib.sh"

# played OPTION...: the game with these options, standard input from
# $WORK/keys; its status in $status, what it wrote in $WORK/out and $WORK/err.
played() {
    set +e
    "$GAME" --plain "$@" <"$WORK/keys" >"$WORK/out" 2>"$WORK/err"
    status=$?
    set -e
}

# The input ends while the game waits for a key, and while a line is typed.
printf ' Ann\nk1' >"$WORK/keys"
played --seed 1
[ "$status" = 1 ] || fail "input ended at a key: status $status"
[ ! -s "$WORK/err" ] || fail "input ended at a key: $(cat "$WORK/err")"
[ "$(tail -1 "$WORK/out")" = "Press SPACE." ] || fail "input ended at a key: $(tail -3 "$WORK/out")"
printf ' An' >"$WORK/keys"
played --seed 1
[ "$status" = 1 ] || fail "input ended in a line: status $status"
# Into a pipe the prompt ends its line at once, and the typing follows it.
[ "$(tail -2 "$WORK/out")" = "Enter your name adventurer:
An" ] || fail "a line cut short is not finished with its typing: $(tail -2 "$WORK/out" | cat -A)"
[ "$(tail -c 1 "$WORK/out" | od -An -c | tr -d ' ')" = '\n' ] || fail "the last line is left open"

# The reader of the output goes away while the game is still being played.
set +e
(
    printf ' Ann\nk1 \n\n'
    while printf 'nsnsnsns'; do :; done
) 2>/dev/null | "$GAME" --plain --seed 1 2>"$WORK/err" | head -3 >/dev/null
statuses=("${PIPESTATUS[@]}")
set -e
[ "${statuses[1]}" = 1 ] || fail "the reader went away: status ${statuses[1]}, not 1"
[ ! -s "$WORK/err" ] || fail "the reader went away: $(cat "$WORK/err")"

# Random characters, all bytes but Q (which would only quit at once), one
# game after another on the same pipe until it runs dry.
awk 'BEGIN { srand(23); for (i = 0; i < 100000; i++) { b = int(rand() * 256); if (b == 81 || b == 113) b = 32; printf "%c", b } }' |
    LC_ALL=C cat >"$WORK/random"
[ "$(wc -c <"$WORK/random")" -ge 99000 ] || fail "the random characters were not made"
games=0
exec 3< <(cat "$WORK/random")
while :; do
    games=$((games + 1))
    rm -f "$WORK/game.rec"
    set +e
    "$GAME" --plain --seed "$games" --record "$WORK/game.rec" <&3 >"$WORK/out" 2>"$WORK/err"
    status=$?
    set -e
    case $status in 0 | 1) ;; *) fail "game $games of the random characters: status $status" ;; esac
    [ ! -s "$WORK/err" ] || fail "game $games: $(cat "$WORK/err")"
    if LC_ALL=C grep -q $'[^\t -~]' "$WORK/out"; then
        fail "game $games wrote more than plain lines: $(LC_ALL=C grep -n $'[^\t -~]' "$WORK/out" | head -2 | cat -v)"
    fi
    "$GAME" --replay "$WORK/game.rec" --verify >/dev/null ||
        fail "game $games does not replay from its recording"
    [ "$status" = 1 ] && break # the characters ran out
    [ "$games" -lt 60 ] || fail "60 games and the characters have not run out"
done
exec 3<&-
echo "ok ($games games)"
