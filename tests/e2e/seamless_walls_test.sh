# The gatehouse's walls and tower are whole cells of colour, not rows of
# block glyphs (which many fonts draw shorter than the cell, leaving a seam
# between rows): where the terminal can fill a cell with the block's
# colour, every full block of the title is a blank on that colour, and the
# shades, the portcullis and the text stay as they are. Where the colour
# needs dim or bold (dark grey on 8 colours), the block keeps its glyph.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/shown_cells.sh"
GOLDEN="$(dirname "$0")/../golden/title.txt"
# The golden file's first 25 rows are the text; its colour layer follows.
golden_text() { head -n 25 "$GOLDEN"; }

backgrounds() { tm capture-pane -p -e -N | shown_cells background; }
shown() { tm capture-pane -p -e -N | shown_cells text; }
# expect_filled FIRST LAST COLOUR: on rows FIRST to LAST, every cell that
# holds a full block in the title's picture shows a blank on that ANSI
# colour (a hex digit, as shown_cells writes it).
expect_filled() {
    local first=$1 last=$2 colour=$3 r c count=0
    local -a golden plain filled
    mapfile -t golden < <(golden_text)
    mapfile -t plain < <(screen)
    mapfile -t filled < <(backgrounds)
    for ((r = first - 1; r < last; r++)); do
        for ((c = 0; c < ${#golden[r]}; c++)); do
            [ "${golden[r]:c:1}" = "█" ] || continue
            count=$((count + 1))
            [[ -z "${plain[r]:c:1}" || "${plain[r]:c:1}" == " " ]] ||
                fail "row $((r + 1)), column $((c + 1)): a glyph where a filled blank belongs"
            [ "${filled[r]:c:1}" = "$colour" ] ||
                fail "row $((r + 1)), column $((c + 1)): not filled with colour $colour"
        done
    done
    ((count > 0)) || fail "no full blocks on rows $first to $last of $GOLDEN"
}

export LC_ALL=C.UTF-8

# 256 colours: the tower is filled with dark grey (ANSI 8), the wall with
# light grey (ANSI 7); no full-block glyph is drawn at all.
start_game TERM=xterm-256color
wait_for "[space bar]"
sleep 0.2
shows "█" && fail "xterm-256color: a full-block glyph is drawn"
expect_filled 7 11 8
expect_filled 13 21 7
# Everything but the blocks is drawn as it always was.
diff <(screen) <(golden_text | sed 's/█/ /g; s/ *$//') >&2 ||
    fail "xterm-256color: the title differs from $GOLDEN beyond its full blocks"
diff <(shown) <(golden_text) >&2 || fail "xterm-256color: the title does not show as $GOLDEN"
keys C-c
expect_status 0

# 8 colours: dark grey is light grey drawn dim, and dim does not reach a
# filled cell, so the tower keeps its glyphs; the light grey wall needs
# neither dim nor bold and is filled.
start_game TERM=xterm
wait_for "[space bar]"
sleep 0.2
diff <(screen | sed -n 7,11p) <(sed -n 7,11p "$GOLDEN") >&2 ||
    fail "xterm: the tower does not keep its glyphs"
expect_filled 13 21 7
diff <(shown) <(golden_text) >&2 || fail "xterm: the title does not show as $GOLDEN"
keys C-c
expect_status 0
expect_modes_restored
echo ok
