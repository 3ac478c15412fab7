# A game that never meets PostgreSQL never loads its client library: libpq
# and the seventeen libraries it needs (TLS, Kerberos, LDAP) would more than
# double the memory of every player, on SQLite or at home. The program must
# not name it among the libraries it needs; the PostgreSQL store loads it
# when a lobby chooses PostgreSQL. Reads the program's dynamic section, so it
# needs readelf, and is skipped without it.
set -euo pipefail
program=$1

command -v readelf >/dev/null || { echo "SKIPPED: readelf is not installed"; exit 77; }
needed=$(readelf --dynamic "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]$/\1/p')
[ -n "$needed" ] || { echo "FAIL: readelf found no libraries the program needs"; exit 1; }
if grep -E '^libpq\.' <<<"$needed"; then
    echo "FAIL: the program loads libpq at start; the libraries it needs:"
    echo "$needed"
    exit 1
fi
echo ok
