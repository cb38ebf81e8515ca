#!/bin/bash
# WAGEPLAN on a new case: rent 250, water 100 and support received 500 move the totals on the
# screen as they are typed; Esc saves the 1560-byte record, writes "Y" into "TRANSIT.DAT" and
# starts "CASEDESK.EXE".
source "$(dirname "$0")/lib.sh"

package=$E2E_TMP/package
make_package "$package"
data=$package/CASES/SAMPLE.I13
rm -f "$data" "$package/TRANSIT.DAT"

start_session wageplan "$package" ./WAGEPLAN
wait_for_text "ESC=Quit" 25
wait_for_text "PAGE 01 OF 04" 3
expect_eq "title" "$(row_text 2)" "$(printf '%61s%s' '' 'INCOME AND EXPENSES')"
expect_eq "totals line of a new case" "$(row_text 24)" \
    " TTL INCOME                 TTL EXPENSES              AVL DISPOSABLE            "

# Rent: expenses rise, the disposable income falls below zero.
send_text 250
send Enter
wait_for_text "      -250" 24
expect_eq "after rent 250" "$(row_text 24)" \
    " TTL INCOME                 TTL EXPENSES        250   AVL DISPOSABLE       -250 "

# Electricity passed, water 100: the utilities total on row 11 follows.
send Enter
send_text 100
send Enter
wait_for_text "      -350" 24
expect_eq "after water 100" "$(row_text 24)" \
    " TTL INCOME                 TTL EXPENSES        350   AVL DISPOSABLE       -350 "
row11=$(row_text 11)
expect_eq "utilities total" "${row11:36:17}" " TOTAL>       100"

# Support received on page 3 is income.
send NPage
send NPage
wait_for_text "PAGE 03 OF 04" 3
send_text 500
send Enter
wait_for_text "       150" 24
expect_eq "after support received 500" "$(row_text 24)" \
    " TTL INCOME        500      TTL EXPENSES        350   AVL DISPOSABLE        150 "
row_colours 24
expect_eq "totals line colours" "${ROW_FG:0:22}/${ROW_BG:0:22}" \
    "0000000000000000000000/7777777777777777777777"

send Escape
wait_for_file "$package/CASEDESK.RAN"
expect_file_bytes "$package/TRANSIT.DAT" "Y"

# The record: the amounts and totals typed or passed, character code 0 everywhere else.
expect_eq "record length" "$(stat -c %s "$data")" 1560
field_at() { dd if="$data" bs=1 skip="$1" count=10 2>/dev/null; }
for entry in "0|       250" "10|         0" "20|       100" "30|         0" "170|         0" \
    "650|       500" "660|         0" "1510|       100" "1520|         0" "1530|       500" \
    "1540|       350" "1550|       150"; do
    IFS='|' read -r offset text <<<"$entry"
    expect_eq "bytes $offset to $((offset + 9))" "$(field_at "$offset")" "$text"
done
expect_eq "bytes that are not code 0" "$(tr -d '\0' <"$data" | wc -c)" 120
