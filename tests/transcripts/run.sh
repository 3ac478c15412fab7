# A game typed through a pipe and told as plain text, against its stored
# transcript: run.sh GAME NAME plays the keys of NAME.keys (a printf format,
# so "\n" is Enter) with the options of NAME.args and compares what it wrote,
# and its exit status, with NAME.txt. With WYRMDELVE_UPDATE_GOLDEN=1 it
# writes NAME.txt instead, as the golden screens are written: on purpose.
# Where NAME.from holds a text, a long game's transcript is kept from the
# screen where that text is first told: from the line that starts it, the
# new-screen line or, where NAME.from has a second line, the line (a
# place's title) given there.
set -euo pipefail

GAME=$(readlink -f "$1")
NAME=$2
cd "$(dirname "$0")"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

read -r -a OPTIONS <"$NAME.args" || true
set +e
# shellcheck disable=SC2059  # the keys are the format
printf "$(cat "$NAME.keys")" | "$GAME" --plain "${OPTIONS[@]}" >"$WORK/out" 2>"$WORK/err"
status=$?
set -e
{
    if [ -s "$NAME.from" ]; then
        awk -v text="$(sed -n 1p "$NAME.from")" -v first="$(sed -n 2p "$NAME.from")" '
            BEGIN { if (first == "") first = "----" }
            { lines[NR] = $0 }
            $0 == first && !found { start = NR }
            index($0, text) && !found { found = 1 }
            END { if (found) for (i = start; i <= NR; i++) print lines[i] }' "$WORK/out"
    else
        cat "$WORK/out"
    fi
    echo "[exit status $status]"
} >"$WORK/told"

[ ! -s "$WORK/err" ] || { echo "FAIL: $NAME wrote to standard error: $(cat "$WORK/err")"; exit 1; }
if LC_ALL=C grep -q $'[^\t -~]' "$WORK/out"; then
    echo "FAIL: $NAME wrote more than plain text: $(grep -n $'[^\t -~]' "$WORK/out" | cat -v | head -3)"
    exit 1
fi
if [ "${WYRMDELVE_UPDATE_GOLDEN:-}" = 1 ]; then
    cp "$WORK/told" "$NAME.txt"
    echo "wrote $NAME.txt"
    exit 0
fi
if ! diff -u "$NAME.txt" "$WORK/told"; then
    echo "FAIL: $NAME is not told as its transcript (WYRMDELVE_UPDATE_GOLDEN=1 rewrites it)"
    exit 1
fi
echo ok
