# Direct-colour terminals (their colour numbers are RGB values) are sent the
# PC palette's own colours, in the game and in the farewell left behind,
# never the palette's numbers as RGB. Their descriptions come with Debian's
# ncurses-term; without them this test reports itself skipped (CI installs
# them and fails on a skip).
source "$(dirname "$0")/lib.sh"

for term in xterm-direct konsole-direct; do
    if ! infocmp "$term" >/dev/null 2>&1; then
        echo "skipped: this machine has no description of $term (Debian's ncurses-term)"
        exit 77
    fi
done

for term in xterm-direct konsole-direct; do
    start_game TERM=$term LANG=C.UTF-8
    play_to "Press [K]eep OR [R]e-roll."
    colours=$(screen_with_colours)
    grep -q $'\e\[38;2;255;255;85m[ ]*Tester' <<<"$colours" || fail "$term: yellow is not (255,255,85)"
    grep -q $'\e\[38;2;0;0;[0-9]*m' <<<"$colours" && fail "$term: a colour went out as near-black blue"
    keys C-c
    expect_status 0
    expect_modes_restored
    grep -q $'\e\[38;2;255;255;255m.*Thank You' <<<"$(screen_with_colours)" ||
        fail "$term: the farewell is not left in white (255,255,255)"
done
echo ok
