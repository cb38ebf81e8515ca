#!/bin/bash
# An office: two desks laid out by scripts/make-desk.sh on one installed package and one shared
# case store. A new desk says what to type; a case directory not made yet is named with the
# command that makes it; the case list starts a new case after a Y; a form started from a desk
# saves into the store. While that form has the case open, the other desk's Enter on the form stays
# on its menu with who has it open and since when, and the list there refuses to remove the form;
# once the form is closed, the list removes it as NAME.I13.removed.
# shellcheck disable=SC1003  # a backslash at the end of a quoted DOS directory
source "$(dirname "$0")/lib.sh"

install=$E2E_TMP/install
store=$E2E_TMP/store
desk_a=$E2E_TMP/desk-a
desk_b=$E2E_TMP/desk-b
cmake --install "$E2E_BUILD_DIR" --prefix "$install" >/dev/null || fail "cmake --install failed"
mkdir "$store"
make_desk() { "$E2E_SOURCE_DIR/scripts/make-desk.sh" "$@" >/dev/null; }

# The desks: links to every program and help file installed, a SETUP.DAT of their own, start.sh.
make_desk "$install" "$desk_a" "$store" || fail "desk A was not laid out"
make_desk --case 'C:\CASES\SMITH' "$install" "$desk_b" "$store" || fail "desk B was not laid out"
for file in "$install"/*; do
    name=$(basename "$file")
    case $name in *.html | *.js | *.css) continue ;; esac  # CASEWEB's page, the server's own
    for desk in "$desk_a" "$desk_b"; do
        expect_eq "$desk/$name" "$(readlink "$desk/$name")" "$install/$name"
    done
done
if [ ! -f "$desk_a/SETUP.DAT" ] || [ -L "$desk_a/SETUP.DAT" ]; then
    fail "desk A has no SETUP.DAT of its own"
fi
expect_eq "desk A's SETUP.DAT" "$(stat -c %s "$desk_a/SETUP.DAT")" 0
expect_file_bytes "$desk_b/SETUP.DAT" "$(record_of_setup C 'CASES\' SMITH)"
grep -qxF "CASEDESK_DRIVE_C='$store'" "$desk_a/start.sh" || fail "start.sh does not set drive C"
expect_eq "the case store after the desks" "$(ls -A "$store")" ""
for name in SETUP.DAT TRANSIT.DAT CASES; do
    [ -e "$install/$name" ] && fail "the install has $name"
done
# Laid out again, a desk keeps its case; a store that is not there lays out nothing.
printf 'mine' >"$desk_a/SETUP.DAT"
make_desk --case 'C:\CASES\JONES' "$install" "$desk_a" "$store" || fail "desk A was not laid out again"
expect_file_bytes "$desk_a/SETUP.DAT" mine
: >"$desk_a/SETUP.DAT"
make_desk "$install" "$E2E_TMP/desk-c" "$E2E_TMP/nostore" 2>/dev/null && fail "a missing store was taken"
[ -e "$E2E_TMP/desk-c" ] && fail "a desk was laid out on a missing store"

form_shows() { program_running "$1" && _screen_has "F1=Help" 25; }

# Desk A, new: it says what to type. The case directory is not made yet.
start_session desk-a "$desk_a" ./start.sh
wait_for_text "CASE AND FORM SELECTION" 3
expect_eq "a new desk's message" "$(row_text 24)" \
    "$(printf '%-80s' '  Type the drive, the directory (ending in \) and the name, or F2 for the cases.')"
send_text c
send Down
send_text 'CASES\'
send Down
send_text SMITH
send Down Enter
wait_for_text 'The case directory C:\CASES\ does not exist.' 24
_screen_has "mkdir -p " 24 || fail "the message does not say how to make the directory"
mkdir "$store/CASES"

# The list of the empty directory; a name typed there is a new case after a Y.
send F2
wait_for_text 'Cases in C:\CASES\' 5
wait_for_text "0 cases" 5
send_text JONES
wait_for_text "no case starts so" 22
send Enter
wait_for_text 'Start a new case C:\CASES\JONES? Y/N' 24
send y
wait_for_text 'C:\CASES\JONES' 10
send Enter
wait_until form_shows WAGEPLAN || fail "WAGEPLAN did not start from desk A"
started_at=$(date +%H:%M)
wait_until _waiting_for_key || fail "WAGEPLAN does not wait for a key"
send_text 250
send Enter
wait_for_text "       250" 24

# Desk B, on the same case: Enter on WAGEPLAN stays on the menu and says who has it open.
add_session desk-b "$desk_b" ./start.sh
wait_for_text 'C:\CASES\SMITH' 10
send Up End BSpace BSpace BSpace BSpace BSpace
send_text JONES
wait_for_text 'C:\CASES\JONES' 10
send Down Enter
holder="(by $(id -un) since "
wait_for_text "WAGEPLAN of C:\\CASES\\JONES is open in another program $holder" 24
shown_since=$(row_text 24 | sed -n 's/.* since \([0-9:]*\)).*/\1/p')
[ "$shown_since" = "$started_at" ] || [ "$shown_since" = "$(date +%H:%M)" ] ||
    fail "since $shown_since: not when desk A started WAGEPLAN ($started_at)"
sleep 0.3
program_running CASEDESK.EXE || fail "desk B's launcher did not stay"
pgrep -s "$E2E_PANE_PID" -x WAGEPLAN >/dev/null && fail "desk B started WAGEPLAN"

# Desk B's list: the case with its form; removing the form is refused while it is open.
send F2
wait_for_text "1 case" 5
expect_eq "the case in the list" "$(row_text 8 | cut -c1-13)" "   JONES     "
[[ $(row_text 8) =~ ^"   JONES     "[0-9]{4}-[0-9]{2}-[0-9]{2}" "[0-9]{2}:[0-9]{2} ]] ||
    fail "the list does not show when JONES's WAGEPLAN changed: $(row_text 8)"
send Right DC
wait_for_text 'Remove WAGEPLAN from C:\CASES\JONES (its file is kept as .removed)? Y/N' 24
send y
# The row has no room for the case path beside who has it open: the list shows the case.
wait_for_text "Not removed: WAGEPLAN is open in another program $holder" 24
[ -e "$store/CASES/JONES.I13" ] || fail "the open form's data file went"

# Desk A saves into the store.
switch_to desk-a
finish_program WAGEPLAN
wait_until program_running CASEDESK.EXE || fail "desk A's launcher did not come back"
expect_eq "JONES.I13 in the store" "$(stat -c %s "$store/CASES/JONES.I13")" 1560
expect_eq "the amount saved" "$(head -c 10 "$store/CASES/JONES.I13")" "       250"
expect_file_bytes "$desk_a/SETUP.DAT" "$(record_of_setup C 'CASES\' JONES)"
expect_file_bytes "$desk_a/TRANSIT.DAT" Y
expect_file_bytes "$desk_b/SETUP.DAT" "$(record_of_setup C 'CASES\' SMITH)"

# Now desk B's list removes it: the file is set aside, and the case leaves the list.
switch_to desk-b
send DC
wait_for_text '? Y/N' 24
send y
wait_for_text "WAGEPLAN is removed from C:\\CASES\\JONES: its file is now JONES.I13.removed." 24
wait_for_text "0 cases" 5
expect_eq "the case directory" "$(ls "$store/CASES")" "JONES.I13.removed"
expect_eq "the form set aside" "$(head -c 10 "$store/CASES/JONES.I13.removed")" "       250"
send Escape
wait_for_text 'C:\CASES\JONES' 10
send Escape
wait_for_exit
expect_eq "desk B's exit status" "$EXIT_STATUS" 0
