#!/bin/bash
# Two desks on one package: each launcher starts a form on the case it shows, whatever the other
# desk has put into "SETUP.DAT" since. A "SETUP.DAT" that names another case and cannot be written
# keeps the form from starting, with the reason on the menu; one that names the case shown starts
# the form and is not written.
# shellcheck disable=SC1003  # a backslash at the end of a quoted DOS directory
source "$(dirname "$0")/lib.sh"

package=$E2E_TMP/package
make_package "$package" real
record_of_setup C 'CASES\' MIDWAYTD >"$package/SETUP.DAT"

# The data file program $1 (running in the current session) holds open, below the package.
open_data_file() {
    local pid
    pid=$(pgrep -s "$E2E_PANE_PID" -x "$1" | head -n 1)
    [ -n "$pid" ] || return 1
    find "/proc/$pid/fd" -lname "$package/CASES/*" -printf '%l\n' 2>/dev/null |
        sed "s|^$package/||" | grep -v '\.unsaved$'
}
form_shows() { program_running "$1" && _screen_has "F1=Help" 25; }
# The cases here have no form's file yet: each starts once its new case is confirmed.
confirm_new_case() {
    wait_for_text "Start a new case $1? Y/N" 24
    send y
}

# Desk B's menu shows MIDWAYTD; then desk A changes the case to GARCIA and starts WAGEPLAN.
start_session desk-b "$package" ./CASEDESK.EXE
wait_for_text 'C:\CASES\MIDWAYTD' 10
add_session desk-a "$package" ./CASEDESK.EXE
wait_for_text 'C:\CASES\MIDWAYTD' 10
send Up End BSpace BSpace BSpace BSpace BSpace BSpace BSpace BSpace
send_text GARCIA
wait_for_text 'C:\CASES\GARCIA' 10
send Down
send Enter
confirm_new_case 'C:\CASES\GARCIA'
wait_until form_shows WAGEPLAN || fail "desk A's WAGEPLAN did not start"
expect_eq "desk A's form" "$(open_data_file WAGEPLAN)" "CASES/GARCIA.I13"
expect_file_bytes "$package/SETUP.DAT" "$(record_of_setup C 'CASES\' GARCIA)"

# Desk B starts SECFACTS on the case its menu still shows.
switch_to desk-b
send Down Down Enter
confirm_new_case 'C:\CASES\MIDWAYTD'
wait_until form_shows SECFACTS || fail "desk B's SECFACTS did not start"
expect_eq "desk B's form" "$(open_data_file SECFACTS)" "CASES/MIDWAYTD.EXA"
expect_eq "files of the cases" "$(cd "$package/CASES" && ls)" \
    "$(printf '%s\n' GARCIA.I13 MIDWAYTD.EXA)"
expect_file_bytes "$package/SETUP.DAT" "$(record_of_setup C 'CASES\' MIDWAYTD)"
finish_program SECFACTS
switch_to desk-a
finish_program WAGEPLAN

# A "SETUP.DAT" that cannot be written: read-only on its own file system for root, whom file
# modes do not stop, else by its mode.
readonly_package=$E2E_TMP/readonly
make_package "$readonly_package" real
record_of_setup C 'CASES\' MIDWAYTD 'KEEPTHESE22BYTESUNUSED' >"$readonly_package/SETUP.DAT"
if [ "$(id -u)" = 0 ]; then
    if ! unshare -m true 2>/dev/null; then
        echo "SKIP: no private mount namespace for a read-only SETUP.DAT"
        exit 0
    fi
    launcher="unshare -m sh -c 'mount --bind -o ro SETUP.DAT SETUP.DAT && exec ./CASEDESK.EXE'"
    reason="Read-only file system"
else
    chmod a-w "$readonly_package/SETUP.DAT"
    launcher=./CASEDESK.EXE
    reason="Permission denied"
fi
package=$readonly_package
start_session desk-readonly "$readonly_package" "$launcher"
wait_until program_running CASEDESK.EXE || fail "the launcher did not start"
wait_for_text 'C:\CASES\MIDWAYTD' 10
send Up End BSpace BSpace BSpace BSpace BSpace BSpace BSpace BSpace
send_text GARCIA
send Down Enter
wait_for_text "SETUP.DAT names another case and cannot be changed: $reason" 24
program_running CASEDESK.EXE || fail "the launcher did not stay"
# Back to the case the file names: the form starts, and the file is as it was.
send Up End BSpace BSpace BSpace BSpace BSpace BSpace
send_text MIDWAYTD
send Down Enter
confirm_new_case 'C:\CASES\MIDWAYTD'
wait_until form_shows WAGEPLAN || fail "WAGEPLAN did not start on the case SETUP.DAT names"
expect_eq "the read-only desk's form" "$(open_data_file WAGEPLAN)" "CASES/MIDWAYTD.I13"
expect_file_bytes "$readonly_package/SETUP.DAT" \
    "$(record_of_setup C 'CASES\' MIDWAYTD 'KEEPTHESE22BYTESUNUSED')"
