#!/bin/bash
# A form started with a case shows its status line, writes "Y" into "TRANSIT.DAT" and starts
# "CASEDESK.EXE" in its place, with the tty back in its normal mode and the form's screen left as
# it was, under each TERM the programs are used with.
source "$(dirname "$0")/lib.sh"

# TERM, what "TRANSIT.DAT" holds before ("" for no file), what it must hold after.
cases=(
    "xterm-256color||Y"
    "tmux-256color|NABC|YABC"
    "screen-256color|Y|Y"
    "linux|N|Y"
)
for entry in "${cases[@]}"; do
    IFS='|' read -r term transit_before transit_after <<<"$entry"
    echo "TERM=$term, TRANSIT.DAT before: [$transit_before]"
    package=$E2E_TMP/$term
    make_package "$package"
    [ -n "$transit_before" ] && printf '%s' "$transit_before" >"$package/TRANSIT.DAT"

    E2E_TERM=$term start_session "handback-$term" "$package" ./BIZLEDGR
    finish_program BIZLEDGR
    wait_for_file "$package/CASEDESK.RAN"

    status_row=$(row_text 25)
    expect_eq "$term: row 25, columns 1-8" "${status_row:0:8}" "ESC=Quit"
    expect_eq "$term: row 25, columns 74-80" "${status_row:73:7}" "F1=Help"
    row_colours 25
    expect_eq "$term: status line colours" "${ROW_FG:0:8}/${ROW_BG:0:8} ${ROW_FG:73:7}/${ROW_BG:73:7}" \
        "00000000/77777777 0000000/7777777"
    expect_eq "$term: cursor" "$(cursor_position)" "12 1"

    expect_file_bytes "$package/TRANSIT.DAT" "$transit_after"
    ran=$(cat "$package/CASEDESK.RAN")
    expected_transit=$(printf '%s' "$transit_after" | sed 's/./ &/g')
    expect_eq "$term: what CASEDESK.EXE found" "$ran" "arguments: 0
directory: $package
tty: echo icanon isig opost 
TRANSIT.DAT:$expected_transit "
    stop_session
done
