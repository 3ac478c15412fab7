# From the first screen to the farewell, which stays on the terminal after
# the game has ended and given the terminal back as it found it.
source "$(dirname "$0")/lib.sh"

# With a screen of its own for the game (xterm) and without one (the Linux
# console), the farewell is left where the player saw it.
for term in xterm-256color linux; do
    start_game TERM=$term LANG=C.UTF-8
    play_to "Thank You for playing Veltrane's Wyrmdelve Game!!!"
    expect_status 0
    expect_modes_restored
    expect_farewell_left
    # In white, as the game showed it: bright white, or bold light grey
    # where the terminal has only eight colours.
    screen_with_colours | sed -n 2p | grep -qE $'\e\\[(97|1m\e\\[37)m(\e\\[40m)?Thank You' ||
        fail "$term: the farewell left on the terminal is not white"
done
echo ok
