# From the first screen to the farewell, which stays on the terminal after
# the game has ended and given the terminal back as it found it.
source "$(dirname "$0")/lib.sh"

start_game TERM=xterm-256color LANG=C.UTF-8
play_to "Thank You for playing Veltrane's Wyrmdelve Game!!!"
expect_status 0
expect_modes_restored
shows "Thank You for playing Veltrane's Wyrmdelve Game!!!" || fail "the farewell did not stay"
echo ok
