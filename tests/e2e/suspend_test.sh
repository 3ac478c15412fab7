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

# Started through a wrapper that does not exec it, from an interactive
# shell: the wrapper stops first at Ctrl-Z and the shell takes the terminal
# back while the game is still giving it back. Every `fg` must bring the
# game back, cycle after cycle.
game_state() { awk '{ print $3 }' "/proc/$(game_pid)/stat" 2>/dev/null; }
tm kill-server 2>/dev/null || true
# A server of its own, as start_game gives each game: the one just killed
# may still be shutting down and must not take the new session.
SOCKET="$SOCKET-wrapper"
printf 'set -g status off\nset -g default-terminal screen\n' >"$WORK/tmux.conf"
tm new-session -d -x 80 -y 25 "env PS1='$ ' TERM=xterm-256color bash --norc --noprofile -i"
keys -l "sh -c '\"\$0\"; echo \"status=\$?\"' '$GAME'"
keys Enter
wait_for_pid
play_to "Press [K]eep OR [R]e-roll."
for cycle in $(seq 8); do
    keys C-z
    for _ in $(seq 100); do [ "$(game_state)" = T ] && break; sleep 0.05; done
    [ "$(game_state)" = T ] || fail "cycle $cycle: Ctrl-Z did not stop the game"
    keys -l fg
    keys Enter
    for _ in $(seq 60); do shows "Press [K]eep OR [R]e-roll." && break; sleep 0.05; done
    shows "Press [K]eep OR [R]e-roll." ||
        fail "cycle $cycle: after fg the game stays stopped (state $(game_state))"
done
key_and_wait k
wait_for "Choose your character's class:"
play_to "Thank You for playing Veltrane's Wyrmdelve Game!!!"
wait_for "status=0"
echo ok
