# The crash restore's buffers are whole before its flag says so: in the
# program as compiled, the store that raises the flag comes after every
# store to the buffers (a signal handler that crashes in between would
# otherwise write out, or put back, what was there before). The compiler
# is free to move plain stores past a volatile one and did; the fences in
# armCrashRestore forbid it. Reads the program's own machine code, so it
# needs objdump and the program's symbols, and is skipped without them.
set -euo pipefail
program=$1

command -v objdump >/dev/null || { echo "SKIPPED: objdump is not installed"; exit 77; }
code=$(objdump -d --no-show-raw-insn -C "$program" |
    awk '/<wyrm::SignalWatch::armCrashRestore\(.*\)>:$/ { inside = 1; next } inside && /^$/ { inside = 0 } inside')
[ -n "$code" ] || { echo "SKIPPED: armCrashRestore is not among the program's symbols"; exit 77; }

raised=$(grep -n 'gCrashArmed>' <<<"$code" | tail -1 | cut -d: -f1)
[ -n "$raised" ] || { echo "FAIL: armCrashRestore never stores its flag"; exit 1; }
last_buffer=$(grep -nE '<wyrm::\(anonymous namespace\)::gCrash(Modes|Output|OutputLength|StreamFlags)(\+0x[0-9a-f]+)?>' <<<"$code" |
    tail -1 | cut -d: -f1)
if [ -n "$last_buffer" ] && [ "$last_buffer" -gt "$raised" ]; then
    echo "FAIL: the flag is raised (instruction $raised) before the buffers are filled (up to $last_buffer):"
    echo "$code"
    exit 1
fi
echo ok
