#!/bin/bash
# The launcher stand-in shows the case from "SETUP.DAT", refuses a form it cannot start, lets the
# case be changed, starts a form that hands back to it, shows its menu again, and keeps a case
# changed before quitting; without a "SETUP.DAT" it starts on the drive letter; an unchanged case
# is not written back.
# shellcheck disable=SC1003  # a backslash at the end of a quoted DOS directory
source "$(dirname "$0")/lib.sh"

package=$E2E_TMP/package
make_package "$package" real
record_of_setup C 'CASES\' SAMPLE 'JUNK1234XYABCDEFGHIJKL' >"$package/SETUP.DAT"
rm "$package/SECFACTS"
chmod a-x "$package/FIRMLEDG"
# BIZLEDGR notes how it was started before it runs.
mv "$package/BIZLEDGR" "$package/BIZLEDGR.BIN"
cat >"$package/BIZLEDGR" <<'SCRIPT'
#!/bin/sh
echo "arguments: $# directory: $(pwd)" >>FORMS.LOG
exec ./BIZLEDGR.BIN "$@"
SCRIPT
chmod +x "$package/BIZLEDGR"

# Cells 3 to 12 of a menu line highlighted (black on light grey), as the forms highlight.
highlighted() {
    row_colours "$1"
    [ "${ROW_FG:2:10}${ROW_BG:2:10}" = 00000000007777777777 ]
}

start_session launcher "$package" ./CASEDESK.EXE
wait_for_text "CASE AND FORM SELECTION" 3
expect_eq "case path" "$(row_text 10)" "$(printf '%-80s' '  C:\CASES\SAMPLE')"
status_row=$(row_text 25)
expect_eq "status line" "${status_row:0:8}|${status_row:68}" "ESC=Quit|ENTER=Select"
row_colours 25
expect_eq "status line colours" "${ROW_FG:0:8}/${ROW_BG:0:8}" "00000000/77777777"
row_colours 2
expect_eq "title colours" "${ROW_FG:36:8}/${ROW_BG:36:8}" "AAAAAAAA/00000000"
highlighted 13 || fail "WAGEPLAN is not highlighted at the start"

# A form program that is missing, or not executable, is refused.
send Down Down Enter
wait_for_text "SECFACTS is not a program in the package directory." 24
send Down Enter
wait_for_text "FIRMLEDG is not a program in the package directory." 24

# A directory that does not exist is refused too.
send Up Up Up Up Up End
send BSpace BSpace BSpace BSpace BSpace BSpace
send_text 'NOSUCH\'
wait_for_text 'C:\NOSUCH\SAMPLE' 10
send Down Down Down Enter
wait_for_text 'The case directory C:\NOSUCH\ does not exist.' 24

# The directory as typed (found whatever its case) and a new case name.
send Up Up Up End BSpace BSpace BSpace BSpace BSpace BSpace BSpace
send_text 'cases\'
send Down End BSpace BSpace BSpace BSpace BSpace BSpace
send_text OTHER
wait_for_text 'C:\cases\OTHER' 10
send Down Down
wait_until highlighted 14 || fail "BIZLEDGR is not highlighted"
send Enter
# A case without any form's file yet is a new one: it starts after a Y.
wait_for_text 'Start a new case C:\cases\OTHER? Y/N' 24
send y

# The form hands back: the launcher runs again, with WAGEPLAN highlighted as at every start.
wait_for_file "$package/FORMS.LOG"
form_started() { program_running BIZLEDGR.BIN || [ -e "$package/TRANSIT.DAT" ]; }
wait_until form_started || fail "BIZLEDGR did not start"
finish_program BIZLEDGR.BIN
menu_is_back() { program_running CASEDESK.EXE && highlighted 13 && _screen_has "ENTER=Select" 25; }
wait_until menu_is_back || fail "the menu did not come back"
expect_eq "case path after the form" "$(row_text 10)" "$(printf '%-80s' '  C:\cases\OTHER')"
expect_file_bytes "$package/SETUP.DAT" "$(record_of_setup C 'cases\' OTHER)"
expect_file_bytes "$package/TRANSIT.DAT" "Y"
expect_eq "how BIZLEDGR was started" "$(cat "$package/FORMS.LOG")" \
    "arguments: 0 directory: $package"

# A case changed and then left with Esc is kept.
send Up End
send_text 2
wait_for_text 'C:\cases\OTHER2' 10
send Escape
wait_for_exit
expect_eq "exit status" "$EXIT_STATUS" 0
expect_file_bytes "$package/SETUP.DAT" "$(record_of_setup C 'cases\' OTHER2)"

# Without a "SETUP.DAT" the menu starts on the drive letter; the case typed there is written in
# full, all 91 bytes.
fresh=$E2E_TMP/fresh
make_package "$fresh" real
rm "$fresh/SETUP.DAT"
start_session launcher-fresh "$fresh" ./CASEDESK.EXE
wait_for_text "CASE AND FORM SELECTION" 3
expect_eq "cursor on the drive letter" "$(cursor_position)" "5 20"
send_text d
send Down
send_text 'CASES\'
send Down
send_text NEW
wait_for_text 'D:\CASES\NEW' 10
send Escape
wait_for_exit
expect_eq "exit status without SETUP.DAT" "$EXIT_STATUS" 0
expect_file_bytes "$fresh/SETUP.DAT" "$(record_of_setup D 'CASES\' NEW)"

# A form started on the case as "SETUP.DAT" names it leaves that file as it was, the bytes the
# forms do not use included: nothing is rewritten when nothing changed.
unchanged=$E2E_TMP/unchanged
make_package "$unchanged" real
record_of_setup C 'CASES\' SAMPLE 'KEEPTHESE22BYTESUNUSED' >"$unchanged/SETUP.DAT"
touch -d '2001-02-03 04:05:06' "$unchanged/SETUP.DAT"
start_session launcher-unchanged "$unchanged" ./CASEDESK.EXE
wait_for_text "CASE AND FORM SELECTION" 3
send Enter
wait_for_text 'Start a new case C:\CASES\SAMPLE? Y/N' 24
send y
wait_until program_running WAGEPLAN || fail "WAGEPLAN did not start"
wait_for_text "PAGE 01 OF 04" 3
expect_file_bytes "$unchanged/SETUP.DAT" \
    "$(record_of_setup C 'CASES\' SAMPLE 'KEEPTHESE22BYTESUNUSED')"
expect_eq "SETUP.DAT not written" "$(stat -c %y "$unchanged/SETUP.DAT")" \
    "$(date -d '2001-02-03 04:05:06' '+%Y-%m-%d %H:%M:%S.000000000 %z')"
