# Sourced by end-to-end tests that look at what a cell shows rather than
# which character it holds: a blank in reverse video fills its cell with its
# foreground colour, which is how the game draws a full block where it can.

# shown_cells text|background: reads `tmux capture-pane -p -e -N` on standard
# input (colour codes are only sent where they change, so they carry over
# from row to row) and prints every row as the player sees it.
#   text:       its characters, a blank in reverse video as a full block
#               "█", trailing blanks dropped (as `capture-pane -p` does);
#   background: one character a cell, 80 a row, for the colour that fills
#               it: the ANSI colour 0-15 as a hex digit, "." for the
#               terminal's own background, "x" for any other colour.
shown_cells() {
    local mode=$1 LC_ALL=C.UTF-8
    local digits=0123456789abcdef line part code text colour fill out k p
    local fg=. bg=. reverse=0
    local -a parts params
    while IFS= read -r line; do
        out=
        IFS=$'\e' read -ra parts <<<"$line"
        for ((k = 0; k < ${#parts[@]}; k++)); do
            part=${parts[k]}
            text=$part
            if ((k > 0)); then
                # Every part after the first starts with its code, "[...m".
                code=${part%%m*}
                code=${code#[}
                text=${part#*m}
                IFS=';' read -ra params <<<"${code:-0}"
                for ((p = 0; p < ${#params[@]}; p++)); do
                    case ${params[p]:-0} in
                        0) fg=. bg=. reverse=0 ;;
                        7) reverse=1 ;;
                        27) reverse=0 ;;
                        3[0-7]) fg=${digits:params[p]-30:1} ;;
                        9[0-7]) fg=${digits:params[p]-90+8:1} ;;
                        39) fg=. ;;
                        4[0-7]) bg=${digits:params[p]-40:1} ;;
                        10[0-7]) bg=${digits:params[p]-100+8:1} ;;
                        49) bg=. ;;
                        38 | 48)
                            colour=x
                            ((params[p + 2] < 16)) && colour=${digits:params[p+2]:1}
                            if [[ ${params[p]} == 38 ]]; then fg=$colour; else bg=$colour; fi
                            p=$((p + 2))
                            ;;
                    esac
                done
            fi
            if [[ $mode == text ]]; then
                ((reverse)) && text=${text// /█}
                out+=$text
            else
                fill=$bg
                ((reverse)) && fill=$fg
                printf -v text '%*s' "${#text}" ''
                out+=${text// /$fill}
            fi
        done
        if [[ $mode == text ]]; then
            printf '%s\n' "${out%"${out##*[! ]}"}"
        else
            printf -v text '%*s' $((80 - ${#out})) ''
            printf '%s\n' "$out${text// /.}"
        fi
    done
}
