#!/bin/bash
# The form engine through a real terminal, on the engine tests' own form (ENGTEST), under two
# TERMs. On a new case: an amount and a text typed (the text once in insert mode), moves by Enter,
# Up, Page Down and Page Up with the running total following, the help menu's two pages and the
# form repainted after it, then Esc: the 67-byte record holds the fields in order with zero bytes
# where nothing was typed (the header field at its end included), "TRANSIT.DAT" holds "Y" and "CASEDESK.EXE" was started.
source "$(dirname "$0")/lib.sh"

package=$E2E_TMP/package
data=$package/CASES/ENGCASE.TST
make_package "$package"
record_of_setup C "CASES\\" ENGCASE >"$package/SETUP.DAT"
cp "$E2E_BUILD_DIR/tests/e2e/ENGTEST" "$package/ENGTEST"

# The form's help file: record 1 is the heading, record 2 field 4's line, record 3 page 1's line.
printf '%s\n' "ENGINE TEST FORM HELP" "AMOUNT A IS THE FIRST AMOUNT" \
    "PAGE ONE HOLDS A NAME AND TWO AMOUNTS" >"$E2E_TMP/ENGTEST.txt"
"$E2E_BUILD_DIR/tools/make_help_file" "$E2E_TMP/ENGTEST.txt" "$package/ENGTEST.OVL" ||
    fail "make_help_file could not write ENGTEST.OVL"

help_record() { dd if="$package/$1" bs=80 skip=$(($2 - 1)) count=1 2>/dev/null; }

_cursor_at() { [ "$(cursor_position)" = "$1" ]; }
wait_for_cursor() {
    wait_until _cursor_at "$1" || fail "$E2E_TERM: cursor at $(cursor_position), not at $1 ($2)"
}

# Row ROW as three strings of 80 characters: CELL_TEXT, CELL_FG and CELL_BG (colour numbers in
# hex as the terminal got them). A blank shows no foreground, and curses may leave it at any, so
# CELL_FG holds "." there; tmux keeps no colours for a blank that was only cleared, which CELL_BG
# counts as black.
row_cells() {
    local column char fg bg
    CELL_TEXT=$(row_text "$1")
    while [ ${#CELL_TEXT} -lt 80 ]; do CELL_TEXT+=' '; done
    row_colours "$1"
    CELL_FG=
    CELL_BG=
    for ((column = 0; column < 80; column++)); do
        char=${CELL_TEXT:$column:1}
        fg=${ROW_FG:$column:1}
        bg=${ROW_BG:$column:1}
        if [ "$char" = ' ' ]; then
            fg=.
            [ "${bg:--}" = - ] && bg=0
        fi
        CELL_FG+=${fg:--}
        CELL_BG+=${bg:--}
    done
}

# The program's colours are DOS colours; the terminal gets them with the red and blue bits swapped.
terminal_colour() { tr 0123456789ABCDEF 042615378CAE9DBF <<<"$1"; }

# Columns FIRST to LAST of row ROW in DOS colours FG on BG.
expect_colours() {
    local what=$1 row=$2 first=$3 last=$4 fg bg width=$(($4 - $3 + 1)) column expected_fg=
    fg=$(terminal_colour "$5")
    bg=$(terminal_colour "$6")
    row_cells "$row"
    for ((column = first - 1; column < last; column++)); do
        if [ "${CELL_TEXT:$column:1}" = ' ' ]; then expected_fg+=.; else expected_fg+=$fg; fi
    done
    expect_eq "$E2E_TERM: colours of $what (row $row, columns $first-$last)" \
        "${CELL_FG:$((first - 1)):$width}/${CELL_BG:$((first - 1)):$width}" \
        "$expected_fg/$(printf "%${width}s" '' | tr ' ' "$bg")"
}

# Rows FIRST to LAST, text and colours, one line per row.
screen_cells() {
    local row
    for ((row = $1; row <= $2; row++)); do
        row_cells "$row"
        printf '%s|%s|%s\n' "$CELL_TEXT" "$CELL_FG" "$CELL_BG"
    done
}

expect_row() { expect_eq "$E2E_TERM: $1 (row $2)" "$(row_text "$2")" "$(printf '%-80s' "$3")"; }

page1_rows() {
    expect_row "$1, name" 6 "    NAME.......>SMITH"
    expect_row "$1, amount A" 7 "    AMOUNT A...>       250"
    expect_row "$1, amount B" 8 "    AMOUNT B...>        75"
}

run_form() {
    rm -f "$data" "$package/TRANSIT.DAT" "$package/CASEDESK.RAN"
    start_session "engine-$E2E_TERM" "$package" ./ENGTEST

    # The start field is field 4, the page's second: highlighted, with the numeric cursor on its
    # last cell; the data file exists, empty, and stays so until Esc.
    wait_for_text "F1=Help" 25
    wait_for_cursor "7 26" "start field 4"
    expect_row "title" 2 "$(printf '%64s%s' '' 'ENGINE TEST FORM')"
    expect_row "page label" 3 "$(printf '%67s%s' '' 'PAGE 01 OF 03')"
    expect_colours "label AMOUNT A" 7 5 16 B 0
    expect_colours "highlighted start field" 7 17 26 0 7
    expect_eq "$E2E_TERM: data file size once open" "$(stat -c %s "$data" 2>&1)" 0

    # 250 into field 4 and Enter: the total follows and field 5 is current.
    send_text 250
    send Enter
    wait_for_text "TOTAL:        250" 24
    wait_for_cursor "8 26" "field 5 after Enter"
    expect_colours "field 4 once left" 7 24 26 F 0
    expect_colours "total line" 24 53 69 0 7

    # 75 into field 5, the page's last: Enter wraps to its first, the text field 3.
    send_text 75
    send Enter
    wait_for_text "TOTAL:        325" 24
    wait_for_cursor "6 17" "field 3 after Enter on the last field"
    expect_colours "highlighted text field 3" 6 17 24 0 7

    # SMTH in overwrite mode, then I inserted before the T: SMITH, with the cursor after the I.
    send_text SMTH
    wait_for_text "SMTH" 6
    send Left Left Insert
    send_text I
    wait_for_text "SMITH" 6
    wait_for_cursor "6 20" "after the inserted I"
    expect_colours "text field 3 while edited" 6 17 24 0 7

    # Up on the first field wraps to the last, and shows SMITH in normal colours; Up again.
    send Up
    wait_for_cursor "8 26" "field 5 after Up on the first field"
    expect_colours "field 3 once left" 6 17 21 F 0
    send Up
    wait_for_cursor "7 26" "field 4 after Up"

    # Page Down enters page 2 on its first field; 1000 into field 7, then Page Up enters page 1 on
    # its last field.
    send PageDown
    wait_for_text "PAGE 02 OF 03" 3
    wait_for_cursor "6 17" "field 6, first of page 2"
    expect_row "page 2 code" 6 "    CODE.......>"
    send Enter
    wait_for_cursor "7 26" "field 7"
    send_text 1000
    send PageUp
    wait_for_text "PAGE 01 OF 03" 3
    wait_for_text "TOTAL:       1325" 24
    wait_for_cursor "8 26" "field 5, last of page 1"
    page1_rows "page 1 again"

    # Page Up from page 1 wraps to page 3, Page Down from page 3 to page 1's first field.
    send PageUp
    wait_for_text "PAGE 03 OF 03" 3
    wait_for_cursor "6 26" "field 9, alone on page 3"
    expect_row "page 3 amount" 6 "    AMOUNT D...>"
    send PageDown
    wait_for_text "PAGE 01 OF 03" 3
    wait_for_cursor "6 17" "field 3, first of page 1"
    send Down
    wait_for_cursor "7 26" "field 4 after Down"
    local before_help
    before_help=$(screen_cells 4 24)

    # F1: the menu opens on the general page with choice 1 highlighted.
    send F1
    wait_for_text " GENERAL  INFORMATION " 4
    local row
    for row in 10 11 12 13 14 15 16 17 18 19; do
        expect_row "general help record $((row - 9))" "$row" \
            "$(help_record HELPGENL.OVL $((row - 9)))"
    done
    expect_colours "choice 1 selected" 21 25 56 0 7
    expect_colours "choice 2" 22 26 55 F 0
    expect_colours "prompt" 24 21 60 B 0

    # Down and Enter: the page and item information of page 1 and field 4.
    send Down Enter
    wait_for_text "CURRENT ENTRY FIELD" 10
    expect_row "heading record" 5 "$(help_record ENGTEST.OVL 1)"
    expect_row "page 1 help" 7 "$(help_record ENGTEST.OVL 3)"
    expect_row "title" 10 "$(printf '%30s%-50s' '' 'CURRENT ENTRY FIELD')"
    expect_row "field 4 help" 12 "$(help_record ENGTEST.OVL 2)"
    for row in 4 6 8 9 11 13 14 15 16 17 18 19; do expect_row "blank help row" "$row" ""; done
    expect_colours "heading record" 5 1 21 C 0
    expect_colours "field 4 help" 12 1 28 E 0
    expect_colours "choice 1" 21 27 54 F 0
    expect_colours "choice 2 selected" 22 25 56 0 7

    # Esc: page 1 painted again with the same values, field 4 highlighted again.
    send Escape
    wait_for_text "NAME.......>" 6
    wait_for_cursor "7 26" "field 4 after help"
    page1_rows "page 1 after help"
    expect_eq "$E2E_TERM: rows 4 to 24 after help, with colours" \
        "$(screen_cells 4 24)" "$before_help"
    local row24
    row24=$(row_text 24)
    expect_eq "$E2E_TERM: total after help" "${row24:52:17}" "TOTAL:       1325"
    expect_colours "total line after help" 24 53 69 0 7
    expect_colours "highlighted field 4 after help" 7 17 26 0 7

    # Esc saves and hands back; until then nothing was written.
    expect_eq "$E2E_TERM: data file size before Esc" "$(stat -c %s "$data")" 0
    send Escape
    wait_for_file "$package/CASEDESK.RAN"
    expect_file_bytes "$package/TRANSIT.DAT" "Y"
    expect_eq "$E2E_TERM: CASEDESK.EXE started with" "$(head -2 "$package/CASEDESK.RAN")" \
        "$(printf 'arguments: 0\ndirectory: %s' "$package")"
    expect_row "screen left as the form was" 6 "    NAME.......>SMITH"
    check_record
}

# The record, field by field (offset, width, the bytes as a printf format), then its length. Code 0
# stays where nothing was typed (field 3 after SMITH, fields 6, 8 and 11); field 9, entered and left
# untouched, holds the re-formatted 0.
check_record() {
    local entry offset width format
    for entry in '0|8|SMITH\0\0\0' '8|10|       250' '18|10|        75' '28|4|\0\0\0\0' \
        '32|10|      1000' '42|1|\0' '43|10|         0' '53|10|      1325' \
        '63|4|\0\0\0\0'; do
        IFS='|' read -r offset width format <<<"$entry"
        # shellcheck disable=SC2059
        expect_eq "$E2E_TERM: record bytes $offset to $((offset + width - 1))" \
            "$(dd if="$data" bs=1 skip="$offset" count="$width" 2>/dev/null | od -An -c)" \
            "$(printf "$format" | od -An -c)"
    done
    expect_eq "$E2E_TERM: record length" "$(stat -c %s "$data")" 67
}

for E2E_TERM in xterm-256color linux; do
    run_form
done
