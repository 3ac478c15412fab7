#!/usr/bin/env bash
# Runs one browser test file (tests/web/*.test.mjs) in Debian's Chromium.
# Reports itself skipped (exit 77, with the reason) where the machine lacks
# what it needs, so the rest of the suite still runs there: Node, Chromium,
# playwright-core (npm ci in tests/web) or the built page (the web preset).
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
test_file=$1
site=${WYRMDELVE_SITE:-$here/../../build-web/site}
chromium=${WYRMDELVE_CHROMIUM:-/usr/bin/chromium}

skip() {
    echo "skipped: $*"
    exit 77
}
command -v node >/dev/null || skip "no node (apt-get install nodejs)"
[ -x "$chromium" ] || skip "no Chromium at $chromium (apt-get install chromium)"
[ -d "$here/node_modules/playwright-core" ] || skip "no playwright-core (npm ci --prefix tests/web)"
[ -f "$site/wyrmdelve.wasm" ] || skip "no built page in $site (cmake --preset web && cmake --build --preset web)"

export WYRMDELVE_SITE=$site WYRMDELVE_CHROMIUM=$chromium
exec node --test --test-reporter=spec "$test_file"
