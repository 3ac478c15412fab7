# A recorded game put down in a real terminal (Ctrl-C at a shop's prompt,
# Q at the combat prompt and in a dungeon room, a hang-up, SIGKILL) comes
# back with --resume on the very screen it was left on, plays on, and the
# file stays one game that checks out with --verify.
source "$(dirname "$0")/lib.sh"

REAL=$GAME
REC="$WORK/game.rec"

# put_down_with KEY: the game ends by the key, says how to go on with it,
# and gives the terminal back.
put_down_with() {
    screen >"$WORK/left"
    keys "$@"
    expect_status 0
    expect_modes_restored
    # Joined as the terminal wrapped it, a space at the wrap kept.
    tm capture-pane -p -J | grep -qF -- "$REAL_GAME --resume $REC" || fail "no line says how to go on with the game"
}

# expect_back: resumed, the game shows the screen it was left on.
expect_back() {
    with_options --resume "$REC"
    start_game TERM=xterm-256color
    expect_left_screen "resumed, the game is not where it was left"
}

# answer_until TEXT: answers the pauses (and redraws a dungeon room, where
# every arrival may bring a fight) until TEXT shows.
answer_until() {
    for _ in $(seq 40); do
        shows "$1" && return 0
        if shows "Press [ENTER]."; then
            key_and_wait Enter
        elif shows "Enter your combat command"; then
            key_and_wait f
        else
            key_and_wait l
        fi
    done
    fail "never reached: $1"
}

# Ctrl-C at the Armor Shop's prompt, where Q is no command.
with_options --seed 5 --record "$REC"
start_game TERM=xterm-256color
play_to "Town Square"
key_and_wait w
wait_for "Armor Shop"
key_and_wait b
put_down_with C-c
expect_back

# Q at the combat prompt of the first fight in the dungeon.
key_and_wait 0
key_and_wait e
wait_for "Town Square"
for move in n n n; do key_and_wait "$move"; done
wait_for "under construction"
key_and_wait Enter
key_and_wait d
for _ in $(seq 20); do
    shows "Enter your combat command" && break
    if shows "Press [ENTER]."; then key_and_wait Enter; else key_and_wait l; fi
done
shows "Enter your combat command" || fail "no fight came"
put_down_with q
expect_back

# Q in the room at the bottom of the stairs, once the hero has fled.
key_and_wait f
answer_until "(W,S,E,U,I,L,H-help)"
put_down_with q
expect_back

# A hang-up, then SIGKILL, in the middle of the game.
key_and_wait e
screen >"$WORK/left"
kill -HUP "$(game_pid)"
expect_status 129
expect_back
screen >"$WORK/left"
kill -KILL "$(game_pid)"
expect_status 137
expect_back
keys q
expect_status 0

"$REAL" --replay "$REC" --verify >"$WORK/verdict" 2>&1 || fail "--verify: $(cat "$WORK/verdict")"
grep -q 'the final screen is the recorded one' "$WORK/verdict" || fail "$(cat "$WORK/verdict")"
[ "$(grep -c '^resumed ' "$REC")" = 5 ] || fail "the file does not mark its five breaks"
echo "resume: every place came back and the file checks out"
