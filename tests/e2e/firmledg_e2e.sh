#!/bin/bash
# FIRMLEDG on a new case: it opens on the values of a new record; the accrual box, two dates, the
# cash amounts and the revenue and expenses are typed, and the cash balance and the net result
# follow on the screen; the item help shows the form's own help records; Esc saves the 165-byte
# record, writes "Y" into "TRANSIT.DAT" and starts "CASEDESK.EXE".
source "$(dirname "$0")/lib.sh"

package=$E2E_TMP/package
make_package "$package"
data=$package/CASES/SAMPLE.IN3
rm -f "$data" "$package/TRANSIT.DAT"

row() { printf '%-80s' "$1"; }
help_line() { row "$(sed -n "$1p" "$E2E_SOURCE_DIR/forms/firmledg/HLPSEC36.txt")"; }

start_session firmledg "$package" ./FIRMLEDG
wait_for_text "ESC=Quit" 25
wait_for_text "PAGE 01 OF 02" 3
expect_eq "title" "$(row_text 2)" "$(printf '%49s%s' '' 'INCOME/EXP. (CORP. OR PARTNER.)')"
expect_eq "boxes of a new case" "$(row_text 7)" \
    "$(row "1. Debtor's accounting records are kept on a X cash basis   accural method.")"
expect_eq "dates of a new case" "$(row_text 14)" \
    "$(row "   Beginning Date.>NONE                 Ending Date.>NONE")"
expect_eq "cash balance of a new case" "$(row_text 22)" \
    "$(row "       D. Cash balance at ending date.......\$>         0")"

# An x in the accrual box takes the mark from the cash-basis box.
send Enter
send_text x
send Enter
wait_for_text "cash basis X accural" 7
expect_eq "boxes after x in the accrual box" "$(row_text 7)" \
    "$(row "1. Debtor's accounting records are kept on a   cash basis X accural method.")"

# The period and the cash amounts: the ending balance follows A + B - C.
send_text "JAN 1"
send Enter
send_text "MAR 31"
send Enter
send_text 100
send Enter
send_text 20
send Enter
send_text 30
send Enter
wait_for_text "        90" 22
expect_eq "cash balance" "$(row_text 22)" \
    "$(row "       D. Cash balance at ending date.......\$>        90")"
# A blank shows no foreground, so only the digits' is checked.
row_colours 22
expect_eq "cash balance colours" "${ROW_FG:54:2}/${ROW_BG:46:10}" "FF/0000000000"

# Page 2: revenue 500 and expenses 800 give a net loss of 300.
send NPage
wait_for_text "PAGE 02 OF 02" 3
send Enter
send Enter
send_text 500
send Enter
send_text 800
send Enter
wait_for_text "      -300" 18
expect_eq "net result" "$(row_text 18)" \
    "$(row "       C. Net gain or (loss) during period..\$>      -300")"

# The item help of the beginning date of page 2 (800 and Enter wrapped to it).
send F1
wait_for_text "SELECT USING" 24
send Down
send Enter
wait_for_text "CURRENT ENTRY FIELD" 10
expect_eq "help heading" "$(row_text 5)" "$(help_line 1)"
expect_eq "page 2 help" "$(row_text 7)$(row_text 8)" "$(help_line 4)$(help_line 5)"
expect_eq "beginning date help" "$(row_text 12)" "$(help_line 13)"
send Escape
wait_for_text "3. The following" 7

send Escape
wait_for_file "$package/CASEDESK.RAN"
expect_file_bytes "$package/TRANSIT.DAT" "Y"

# The record: tag and version, the boxes, the dates typed over "NONE", the amounts and the two
# computed ones, the untouched dates of page 2.
none=$(printf '%-20s' NONE)
expect_eq "record length" "$(stat -c %s "$data")" 165
expect_file_bytes "$data" "NDTX07VER 1.0 X$(printf '%-20s%-20s' 'JAN 1' 'MAR 31')$(printf '%10s' \
    100 20 30 90)$none$none$(printf '%10s' 500 800 -300)"
