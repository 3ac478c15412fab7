# The keys the plain text answers itself (Ctrl-R hear again, Ctrl-P step
# back, Ctrl-W where am I) cost the game nothing: 200 presses of Ctrl-W in
# the dungeon bring no monster, and a game played with them is recorded
# exactly as the same game played without them.
source "$(dirname "$0")/lib.sh"

# The fight of the transcripts (seed 3), won, at the bottom of the stairs.
to_the_dungeon=' Cy\nk1 \n\neb2\nwnnn\ndsl\na\na\na\na\na\na\na\n'
asked=''
for _ in $(seq 200); do asked="$asked\\x17"; done

set +e
# shellcheck disable=SC2059  # the keys are the format
printf "$to_the_dungeon$asked\\x12\\x10\\x10q" |
    "$GAME" --plain --seed 3 --record "$WORK/asked.rec" >"$WORK/asked" 2>"$WORK/err"
status=$?
# shellcheck disable=SC2059
printf "${to_the_dungeon}q" | "$GAME" --plain --seed 3 --record "$WORK/plain.rec" >"$WORK/plain" 2>>"$WORK/err"
set -e
[ "$status" = 0 ] || fail "the game ended with status $status: $(cat "$WORK/err")"

where="Dizez Izav Dungeon. Exits: west, south, east, up. Cy: 29 hit points, 0 magic points, 106 gold."
[ "$(grep -cxF "$where" "$WORK/asked")" = 200 ] ||
    fail "Ctrl-W was not answered 200 times: $(grep -c "Exits:" "$WORK/asked")"
after_the_fight=$(sed -n '/You have killed the Bandit/,$p' "$WORK/asked")
if grep -q "attacks\|Combat" <<<"$after_the_fight"; then
    fail "asking where the hero is brought a monster: $(grep "attacks" <<<"$after_the_fight")"
fi
# The keys' times differ between the two runs; the keys and screens do not.
keys_of() { awk '$1 == "key" { print $3, $4 } $1 == "end"' "$1"; }
[ "$(keys_of "$WORK/asked.rec")" = "$(keys_of "$WORK/plain.rec")" ] ||
    fail "the plain text's own keys reached the recording: $(diff <(keys_of "$WORK/plain.rec") <(keys_of "$WORK/asked.rec") | head -5)"
"$GAME" --replay "$WORK/asked.rec" --verify >/dev/null || fail "the game does not replay"

# Hear again tells the last lines told (the place), step back the ones
# before them (the end of the fight), then further back (its last round).
[ "$(grep -c "You are at the bottom of the stairs" "$WORK/asked")" = 2 ] ||
    fail "Ctrl-R did not tell the place again"
[ "$(grep -c "You have killed the Bandit" "$WORK/asked")" = 2 ] ||
    fail "Ctrl-P did not step back to the end of the fight"
[ "$(grep -c "Enter your combat command" "$WORK/asked")" -ge 2 ] ||
    fail "Ctrl-P did not step further back"
echo ok
