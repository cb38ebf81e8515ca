#!/bin/bash
# CASEWEB under load: N users (200 unless given) at desks of their own, logged in at once, each
# typing its own number into WAGEPLAN and saving; every record must hold its user's number and no
# screen another's keys (caseweb_load checks both and reports the key-echo latency and memory).
#   web_load.sh [N]
source "$(dirname "$0")/lib.sh"

sessions=${1:-200}
package=$E2E_TMP/package
make_package "$package" real
[ -x "$package/CASEWEB" ] || fail "the package has no CASEWEB"
load=$E2E_BUILD_DIR/caseweb/caseweb_load
[ -x "$load" ] || load=$E2E_BUILD_DIR/bin/caseweb_load
[ -x "$load" ] || fail "caseweb_load is not built"

# One hash serves every user (the same test password); the desks are laid out as an office's.
printf 'load-pass\n' >"$E2E_TMP/password"
users=$E2E_TMP/CASEWEB.USR
printf 'load-pass\nload-pass\n' | "$package/CASEWEB" --users "$E2E_TMP/one.USR" --add-user load000 \
    --package "$package" >/dev/null || fail "--add-user"
hash=$(cut -f2 "$E2E_TMP/one.USR")
desks=$E2E_TMP/desks
mkdir -p "$desks"
: >"$users"
chmod 600 "$users"
for ((i = 0; i < sessions; i++)); do
    name=$(printf 'load%03d' "$i")
    "$E2E_SOURCE_DIR/scripts/make-desk.sh" --case 'C:\CASES\SAMPLE' "$package" "$desks/$name" \
        "$desks" >/dev/null || fail "make-desk.sh $name"
    mkdir -p "$desks/$name/CASES"
    printf '%s\t%s\t%s\n' "$name" "$hash" "$desks/$name" >>"$users"
done

log=$E2E_TMP/caseweb.log
"$package/CASEWEB" --users "$users" --listen 127.0.0.1:0 >"$log" 2>&1 &
server=$!
trap 'status=$?; kill "$server" 2>/dev/null; (exit $status); _e2e_cleanup' EXIT
wait_until grep -q "listening on" "$log"
port=$(sed -n 's/^CASEWEB: listening on http:.*:\([0-9]*\)\/$/\1/p' "$log")
[ -n "$port" ] || fail "no port in the server's log: $(cat "$log")"

"$load" --port "$port" --users "$sessions" --password-file "$E2E_TMP/password" \
    --server-pid "$server" --desks "$desks" || fail "the load client failed; the server said: $(tail -5 "$log")"
kill "$server"
wait "$server" 2>/dev/null
true
