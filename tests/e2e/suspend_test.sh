# Ctrl-Z gives the terminal back while the game is stopped; `fg` brings the
# screen back as it was and the game goes on.
source "$(dirname "$0")/lib.sh"

start_game TERM=xterm-256color
play_to "Press [K]eep OR [R]e-roll."
before=$(screen)
keys C-z
for _ in $(seq 100); do [ -e "$WORK/stopped" ] && break; sleep 0.05; done
[ -e "$WORK/stopped" ] || fail "Ctrl-Z did not stop the game"
cmp -s "$WORK/before" "$WORK/stopped" ||
    fail "modes while stopped: $(cat "$WORK/before") -> $(cat "$WORK/stopped")"
shows "Press [K]eep OR [R]e-roll." && fail "the game screen stayed up while stopped"
touch "$WORK/go-on"
wait_for "Press [K]eep OR [R]e-roll."
sleep 0.2
[ "$(screen)" = "$before" ] || fail "the screen after fg is not the one before Ctrl-Z"
key_and_wait k
wait_for "Choose your character's class:"
play_to "Thank You for playing Veltrane's Wyrmdelve Game!!!"
expect_status 0
expect_modes_restored
echo ok
