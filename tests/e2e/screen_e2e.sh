#!/bin/bash
# WAGEPLAN inside GNU screen, set up as the README says (maptimeout 10, TERM=screen-256color):
# amounts typed on the keypad and on the main keys move the totals, F1 opens the help menu, Esc
# closes it and Esc saves the record and hands back. Outside UTF-8 the help menu's arrows read
# "^ v", and under a TERM that claims REP, which screen lacks, the page is drawn in full.
source "$(dirname "$0")/lib.sh"

if ! command -v screen >/dev/null; then
    echo "SKIP: screen is not installed"
    exit 77
fi

# screen's sessions live in a directory of this test's own, so that only they are listed and ended.
export SCREENDIR=$E2E_TMP/screens
mkdir -m 700 "$SCREENDIR"
screenrc=$E2E_TMP/screenrc
cat >"$screenrc" <<'RC'
startup_message off
maptimeout 10
autodetach off
defscrollback 0
RC
SCREEN_SESSION=

# start_in_screen NAME PACKAGE TERM COMMAND...: COMMAND in a new screen session inside tmux.
start_in_screen() {
    local name=$1 dir=$2 term=$3
    shift 3
    SCREEN_SESSION="e2e-$name-$$"
    start_session "$name" "$dir" \
        "SCREENDIR=$SCREENDIR screen -c $screenrc -S $SCREEN_SESSION -T $term $*"
}

# Ends the screen session (its program without saving), then the tmux server around it.
stop_screen() {
    if [ -n "$SCREEN_SESSION" ]; then
        screen -S "$SCREEN_SESSION" -X quit >/dev/null 2>&1 || true
        SCREEN_SESSION=
    fi
    stop_session
}

# A page with every row as text: the same in every locale, the form being ASCII.
page_text() { capture | sed 's/ *$//'; }

package=$E2E_TMP/package
make_package "$package"
data=$package/CASES/SAMPLE.I13
rm -f "$data" "$package/TRANSIT.DAT"

echo "UTF-8, TERM=screen-256color"
start_in_screen utf8 "$package" screen-256color ./WAGEPLAN
wait_for_text "ESC=Quit" 25
wait_for_text "PAGE 01 OF 04" 3
first_page=$(page_text)

# Rent on the keypad (in numeric mode, as the form sets it), water on the main keys.
send KP2 KP5 KP0 KPEnter
wait_for_text "      -250" 24
send Enter
send_text 100
send Enter
wait_for_text "      -350" 24
expect_eq "totals after rent and water" "$(row_text 24)" \
    " TTL INCOME                 TTL EXPENSES        350   AVL DISPOSABLE       -350 "

send F1
wait_for_text "SELECT USING" 24
row24=$(row_text 24)
expect_eq "help menu prompt" "${row24:20:40}" "SELECT USING ( ↑ ↓ ) THEN PRESS  <ENTER>"
send Escape
wait_for_text "TTL INCOME" 24

send Escape
wait_for_file "$package/CASEDESK.RAN"
expect_file_bytes "$package/TRANSIT.DAT" "Y"
expect_eq "record length" "$(stat -c %s "$data")" 1560
expect_eq "rent" "$(dd if="$data" bs=1 skip=0 count=10 2>/dev/null)" "       250"
expect_eq "water" "$(dd if="$data" bs=1 skip=20 count=10 2>/dev/null)" "       100"
stop_screen

# A new case again for the runs outside UTF-8, so that their first page is the one seen above.
package=$E2E_TMP/package-c
make_package "$package"

echo "locale C, TERM=screen-256color"
start_in_screen c-screen "$package" screen-256color env LC_ALL=C LANG=C ./WAGEPLAN
wait_for_text "ESC=Quit" 25
send F1
wait_for_text "SELECT USING" 24
row24=$(row_text 24)
expect_eq "help menu prompt outside UTF-8" "${row24:20:40}" \
    "SELECT USING ( ^ v ) THEN PRESS  <ENTER>"
stop_screen

echo "locale C, TERM=xterm-256color (REP, which screen does not know)"
start_in_screen c-xterm "$package" xterm-256color env LC_ALL=C LANG=C ./WAGEPLAN
wait_for_text "ESC=Quit" 25
page_is_first() { [ "$(page_text)" = "$first_page" ]; }
wait_until page_is_first || true  # the check below reports the difference
expect_eq "first page outside UTF-8" "$(page_text)" "$first_page"
stop_screen

expect_eq "screen sessions left" "$(screen -ls 2>/dev/null | grep -c "[0-9]\.e2e-")" 0
