#!/bin/bash
# CASEWEB in Chromium (Playwright, tests/e2e/web_browser.mjs): two users, each at a desk of their
# own, log in and fill WAGEPLAN through the page; a dropped page comes back to the same screen,
# and past the grace period the form keeps its typing as .unsaved.
source "$(dirname "$0")/lib.sh"

modules=$E2E_SOURCE_DIR/caseweb/node_modules
[ -d "$modules/playwright-core" ] || { echo "SKIP: no caseweb/node_modules (npm ci in caseweb/)"; exit 77; }
chromium=${CHROMIUM:-$(command -v chromium || true)}
[ -n "$chromium" ] || { echo "SKIP: no chromium"; exit 77; }

anna=$E2E_TMP/anna
bob=$E2E_TMP/bob
make_package "$anna" real
make_package "$bob" real
[ -x "$anna/CASEWEB" ] || fail "the package has no CASEWEB"
users=$E2E_TMP/CASEWEB.USR
printf 'anna-pass\nanna-pass\n' | "$anna/CASEWEB" --users "$users" --add-user anna --package "$anna" >/dev/null ||
    fail "--add-user anna"
printf 'bob-pass\nbob-pass\n' | "$anna/CASEWEB" --users "$users" --add-user bob --package "$bob" >/dev/null ||
    fail "--add-user bob"

log=$E2E_TMP/caseweb.log
"$anna/CASEWEB" --users "$users" --listen 127.0.0.1:0 --grace 3 >"$log" 2>&1 &
server=$!
trap 'status=$?; kill "$server" 2>/dev/null; (exit $status); _e2e_cleanup' EXIT
wait_until grep -q "listening on" "$log"
url=$(sed -n 's/^CASEWEB: listening on \(http:[^ ]*\)$/\1/p' "$log")
[ -n "$url" ] || fail "no address in the server's log: $(cat "$log")"

CASEWEB_URL=$url CASEWEB_NODE_MODULES=$modules CHROMIUM=$chromium ANNA_DESK=$anna BOB_DESK=$bob \
    ARTIFACTS=$E2E_BUILD_DIR/test-artifacts node "$(dirname "$0")/web_browser.mjs" ||
    fail "the browser test failed; the server said: $(cat "$log")"

# Failed logins are logged with the address and the name, never the password.
grep -q "failed login for anna from 127.0.0.1" "$log" || fail "no failed login in the log"
grep -q "wrong-pass" "$log" && fail "a password reached the log"
kill "$server"
wait "$server" 2>/dev/null
true
