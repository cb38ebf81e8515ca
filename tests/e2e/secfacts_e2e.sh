#!/bin/bash
# SECFACTS on a new case: a few fields typed on pages 1 and 3, the field help looked up, Esc; the
# 1429-byte record holds what was typed and zero bytes everywhere else, "TRANSIT.DAT" holds "Y"
# and "CASEDESK.EXE" was started.
source "$(dirname "$0")/lib.sh"

package=$E2E_TMP/package
make_package "$package"
data=$package/CASES/SAMPLE.EXA
rm -f "$data" "$package/TRANSIT.DAT"
expect_eq "help file records" "$(stat -c %s "$package/HELPSEC9.OVL")" $((28 * 80))

start_session secfacts "$package" ./SECFACTS
wait_for_text "ESC=Quit" 25
wait_for_text "PAGE 01 OF 04" 3
expect_eq "title" "$(row_text 2)" "$(printf '%69s%s' '' "EXHIBIT 'A'")"

# Page 1: the SEC file number, the date, total assets, secured debt and its holders.
send_text 2-34567
send Enter
send_text "DEC 31 1994"
send Enter
send_text 1500000
send Enter
send_text 250000
send Enter
send_text 12
send Enter
wait_for_text "250000 ░          12" 14
row14=$(row_text 14)
expect_eq "secured debt line" "${row14:8:72}" \
    "Secured debt, excluding that listed below.....$>    250000 ░          12"
# Colours as the terminal numbers them: light cyan (11 to the form) is E, bright white F.
row_colours 14
expect_eq "secured debt colours" "${ROW_FG:8:72}/${ROW_BG:8:72}" \
    "$(printf 'E%.0s' {1..48})$(printf 'F%.0s' {1..10})EEE$(printf 'F%.0s' {1..11})/$(printf '0%.0s' {1..72})"

# Page 3: the first owner's name and address, then the help for the address line.
send NPage
send NPage
wait_for_text "PAGE 03 OF 04" 3
send_text "JOHN DOE"
send Enter
send_text "1 MAIN ST"
send Enter
send F1
wait_for_text "SELECT USING" 24
send Down
send Enter
wait_for_text "CURRENT ENTRY FIELD" 10
expect_eq "page help" "$(row_text 7)" \
    "$(printf '%-80s' "PAGE 3: EVERY PERSON WHO OWNS, CONTROLS OR HOLDS TO VOTE 25% OR MORE OF THE")"
expect_eq "address help" "$(row_text 12)" \
    "$(printf '%-80s' "STREET ON THE FIRST LINE; CITY, STATE AND ZIP CODE ON THE SECOND.")"
send Escape
wait_for_text "NAME....>JOHN DOE" 8

# Page 4: the second corporation's labels stand out in light magenta.
send NPage
wait_for_text "PAGE 04 OF 04" 3
row_colours 9
first=${ROW_FG:0:9}
row_colours 12
expect_eq "name label colours of the first two corporations" "$first ${ROW_FG:0:9}" \
    "EEEEEEEEE DDDDDDDDD"

send Escape
wait_for_file "$package/CASEDESK.RAN"
expect_file_bytes "$package/TRANSIT.DAT" "Y"

# What was typed, at the fields' offsets, and zero bytes everywhere else.
zeros() { head -c "$1" /dev/zero; }
expected=$E2E_TMP/expected.exa
{
    zeros 13
    printf '2-34567'; zeros 13             # field 3, offset 13
    printf 'DEC 31 1994'; zeros 9          # field 4, offset 33
    printf '   1500000'                    # field 5, offset 53
    printf '    250000'                    # field 6, offset 63
    printf '         12'                   # field 7, offset 73
    zeros 355
    printf 'JOHN DOE'; zeros 32            # field 23, offset 439
    printf '1 MAIN ST'; zeros 26           # field 24, offset 479
    zeros 915
} >"$expected"
expect_eq "record length" "$(stat -c %s "$data")" 1429
expect_eq "record bytes" "$(od -An -v -tx1 -w16 "$data")" "$(od -An -v -tx1 -w16 "$expected")"
