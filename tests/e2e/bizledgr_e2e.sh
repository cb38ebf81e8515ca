#!/bin/bash
# BIZLEDGR on a new case: the source, the income and a few expenses typed on both pages move the
# totals line on row 25 as they are typed; the field help of an other-expense description; Esc
# saves the 580-byte record, writes "Y" into "TRANSIT.DAT" and starts "CASEDESK.EXE" with the
# form's screen left as it was.
source "$(dirname "$0")/lib.sh"

package=$E2E_TMP/package
make_package "$package"
data=$package/CASES/SAMPLE.IN2
rm -f "$data" "$package/TRANSIT.DAT"
expect_eq "help file records" "$(stat -c %s "$package/HELPSEC4.OVL")" $((12 * 80))

start_session bizledgr "$package" ./BIZLEDGR
wait_for_text "ESC=Quit" 25
wait_for_text "PAGE 01 OF 02" 3
expect_eq "title" "$(row_text 2)" "$(printf '%58s%s' '' 'INCOME/EXP. (BUSINESS)')"
expect_eq "totals line of a new case" "$(row_text 25)" \
    "ESC=Quit    INCOME            / EXPENSES            / NET                F1=Help"

# Page 1: the source, the income, advertising.
send_text "ACME HARDWARE"
send Enter
send_text 4500
send Enter
wait_for_text "NET       4500" 25
send_text 120
send Enter
wait_for_text "NET       4380" 25
expect_eq "after advertising 120" "$(row_text 25)" \
    "ESC=Quit    INCOME       4500 / EXPENSES        120 / NET       4380     F1=Help"
# Black on light grey, as the terminal shows the highlight, between the status line's texts.
row_colours 25
expect_eq "totals line colours" "${ROW_FG:12:56}/${ROW_BG:12:56}" \
    "$(printf '0%.0s' {1..56})/$(printf '7%.0s' {1..56})"
expect_eq "income line" "$(row_text 9)" \
    "SOURCE..>ACME HARDWARE                            ........... AMOUNT $      4500"

# Page 2: rent, then the first other expense, its description and its amount.
send NPage
wait_for_text "PAGE 02 OF 02" 3
send Enter Enter Enter
send_text 900
send Enter
wait_for_text "NET       3480" 25
send Enter Enter Enter Enter Enter Enter
send_text LICENSES
send Enter
send_text 75
send Enter
wait_for_text "NET       3405" 25
expect_eq "other expense line" "$(row_text 19)" \
    "OTHER...>LICENSES                                           ...... > $        75"

# The help of the next description: the page's lines and the field's two.
send F1
wait_for_text "SELECT USING" 24
send Down
send Enter
wait_for_text "CURRENT ENTRY FIELD" 10
expect_eq "heading record" "$(row_text 5)" \
    "$(printf '%-80s' "SCHEDULE OF CURRENT INCOME AND EXPENDITURES FOR A BUSINESS - MONTHLY FIGURES")"
expect_eq "page help" "$(row_text 7)" \
    "$(printf '%-80s' "PAGE 2: THE LAST TEN NAMED MONTHLY EXPENSES, THEN UP TO FIVE OTHER EXPENSES THAT")"
expect_eq "description help" "$(row_text 12)" \
    "$(printf '%-80s' "DESCRIBE A REGULAR MONTHLY BUSINESS EXPENSE THAT NO NAMED LINE COVERS, SUCH AS")"
send Escape
wait_for_text "OTHER...>LICENSES" 19
expect_eq "row 24 after help" "$(row_text 24)" "$(printf '%80s' '')"
expect_eq "totals line after help" "$(row_text 25)" \
    "ESC=Quit    INCOME       4500 / EXPENSES       1095 / NET       3405     F1=Help"

send Escape
wait_for_file "$package/CASEDESK.RAN"
expect_file_bytes "$package/TRANSIT.DAT" "Y"
expect_eq "totals line after the hand-back" "$(row_text 25)" \
    "ESC=Quit    INCOME       4500 / EXPENSES       1095 / NET       3405     F1=Help"

# What was typed or passed, at the fields' offsets, and zero bytes where the cursor never was.
zeros() { head -c "$1" /dev/zero; }
expected=$E2E_TMP/expected.in2
{
    printf 'ACME HARDWARE'; zeros 27       # field 1, offset 0
    printf '      4500'                    # field 2, offset 40
    printf '       120'                    # field 3, offset 50
    printf '         0'                    # field 4, left by Page Down
    zeros 80                               # fields 5 to 12
    printf '         0%.0s' 1 2 3          # fields 13 to 15, offset 150
    printf '       900'                    # field 16, offset 180
    printf '         0%.0s' 1 2 3 4 5 6    # fields 17 to 22
    printf 'LICENSES'; zeros 42            # field 23, offset 250
    printf '        75'                    # field 24, offset 300
    zeros 240                              # fields 25 to 32
    printf '      4500      1095      3405' # the totals, offset 550
} >"$expected"
expect_eq "record length" "$(stat -c %s "$data")" 580
expect_eq "record bytes" "$(od -An -v -tx1 -w16 "$data")" "$(od -An -v -tx1 -w16 "$expected")"
