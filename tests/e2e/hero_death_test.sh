# The hero's death gives the terminal back as it was found, with the
# farewell left on it and exit status 0. The hero walks into the dungeon and
# fights whatever comes until it falls; a fixed seed makes it the same fight
# every run.
source "$(dirname "$0")/lib.sh"

with_options --seed 7
start_game TERM=xterm-256color
play_to "* Town Square *"
for step in "North Square" "City Dungeon" "under construction"; do
    keys n
    wait_for "$step"
done
keys Enter
wait_for "(S,D,I,L,H-help)"
keys d

# Answers the line the game is waiting on: attack in a fight, Enter at a
# pause, Look in a room (which rolls for the next encounter). A monster may
# be met at once, before the first room is drawn.
last_line() { screen | grep -v '^ *$' | tail -n 1; }
died=""
for _ in $(seq 3000); do
    line=$(last_line)
    case "$line" in
        *"Thank You for playing"*) break ;;
        *"Press [ENTER]."*)
            shows "Gave Over!!!" && died=yes
            keys Enter
            ;;
        *"Enter your combat command"*) keys a ;;
        *"(S,D,I,L,H-help)") keys d ;;
        *"-help)") keys l ;;
    esac
    sleep 0.02
done
[ -n "$died" ] || fail "the hero never died"
expect_status 0
expect_modes_restored
expect_farewell_left
echo ok
