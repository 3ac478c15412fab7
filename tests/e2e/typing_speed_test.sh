# A seeded game is the same game however fast its keys are typed: the same
# keys, all at once or one by one, give the same screen at every key.
source "$(dirname "$0")/lib.sh"

KEYS=(Space V e l a Enter r r k 1 Space Enter n n n Enter s s w w l i Space q)

# record NAME PAUSE: plays the keys with the seed, PAUSE seconds apart.
record() {
    with_options --seed 77 --record "$WORK/$1.rec"
    start_game TERM=xterm-256color
    for key in "${KEYS[@]}"; do
        keys "$key"
        sleep "$2"
    done
    expect_status 0 10
    expect_modes_restored
}

record fast 0
record slow 0.2
# The lines without their times: the events, their keys and their screens.
screens() { sed -E 's/^(key|interrupt|cut) [0-9]+ /\1 /' "$WORK/$1.rec"; }
[ "$(screens fast)" = "$(screens slow)" ] ||
    fail "the screens differ: $(diff <(screens fast) <(screens slow) | head -5)"
[ "$(grep -c '^key ' "$WORK/fast.rec")" = "${#KEYS[@]}" ] || fail "not every key was recorded"
echo ok
