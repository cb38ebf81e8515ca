#!/bin/bash
# A form that cannot start "CASEDESK.EXE" ends with status 1 and one line on stderr, after it has
# written "TRANSIT.DAT".
source "$(dirname "$0")/lib.sh"

# How "CASEDESK.EXE" is unusable, and how to make it so.
cases=(
    "missing|rm -f CASEDESK.EXE"
    "not executable|chmod a-x CASEDESK.EXE"
    "a directory|rm -f CASEDESK.EXE && mkdir CASEDESK.EXE"
)
for entry in "${cases[@]}"; do
    IFS='|' read -r what breakage <<<"$entry"
    echo "CASEDESK.EXE $what"
    package=$E2E_TMP/${what// /-}
    make_package "$package"
    (cd "$package" && eval "$breakage")

    start_session "nocasedesk-${what// /-}" "$package" "./BIZLEDGR 2>$package/stderr.txt"
    finish_program BIZLEDGR
    wait_for_exit
    expect_eq "$what: exit status" "$EXIT_STATUS" 1
    expect_file_bytes "$package/TRANSIT.DAT" "Y"
    expect_eq "$what: lines on stderr" "$(wc -l <"$package/stderr.txt")" 1
    message=$(cat "$package/stderr.txt")
    case $message in
        "BIZLEDGR: "*CASEDESK.EXE*) ;;
        *) expect_eq "$what: message names the program and CASEDESK.EXE" "$message" \
            "BIZLEDGR: ... CASEDESK.EXE ..." ;;
    esac
    echo "  $message"
    stop_session
done
