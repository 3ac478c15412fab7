# The scratch PostgreSQL server for scripts: it prints a connection string
# that reaches a running server, and when its input ends, or it is told to
# stop, it stops the server and removes its folder. Skipped (77, with the
# reason) where the machine lacks the server.
set -euo pipefail
SERVER=$1
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*"; cat "$WORK/log" 2>/dev/null || true; exit 1; }

# Starts the server as a coprocess; sets CONNECTION and FOLDER (its socket's).
start() {
    coproc SCRATCH { exec "$SERVER" 2>"$WORK/log"; }
    if ! read -r -t 30 CONNECTION <&"${SCRATCH[0]}"; then
        status=0
        wait "$SCRATCH_PID" || status=$?
        if [ "$status" = 77 ]; then
            cat "$WORK/log"
            exit 77
        fi
        fail "no connection string (status $status)"
    fi
    FOLDER=$(sed -n 's/.*host=\([^ ]*\).*/\1/p' <<<"$CONNECTION")
    [ -S "$FOLDER/.s.PGSQL.5432" ] || fail "no server's socket in $FOLDER: $CONNECTION"
    ready=$(compgen -G '/usr/lib/postgresql/*/bin/pg_isready' | tail -1 || true)
    if [ -n "$ready" ]; then
        "$ready" -q -d "$CONNECTION" || fail "the server does not answer at $CONNECTION"
    fi
}

stopped() {
    status=0
    wait "$1" || status=$?
    [ "$status" = 0 ] || fail "it ended with status $status"
    [ ! -e "$FOLDER" ] || fail "its folder $FOLDER was left behind"
}

start
pid=$SCRATCH_PID
input=${SCRATCH[1]}
exec {input}>&-
stopped "$pid"

start
kill -TERM "$SCRATCH_PID"
stopped "$SCRATCH_PID"
echo "the scratch server started, answered and went, by its input's end and by SIGTERM"
