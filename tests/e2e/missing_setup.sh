#!/bin/bash
# A form started without a "SETUP.DAT" says that no case is selected and ends with status 1; it
# neither writes "TRANSIT.DAT" nor starts "CASEDESK.EXE". (WAGEPLAN: the first form whose
# controller opens its data file.)
source "$(dirname "$0")/lib.sh"

package=$E2E_TMP/package
make_package "$package"
rm "$package/SETUP.DAT"

start_session nosetup "$package" "./WAGEPLAN 2>$package/stderr.txt"
finish_program WAGEPLAN
wait_for_exit
expect_eq "exit status" "$EXIT_STATUS" 1
expect_eq "lines on stderr" "$(wc -l <"$package/stderr.txt")" 1
message=$(cat "$package/stderr.txt")
echo "  $message"
case $message in
    "WAGEPLAN: "*"no case"*) ;;
    *) expect_eq "message" "$message" "WAGEPLAN: ... no case ..." ;;
esac
expect_eq "TRANSIT.DAT written" "$(ls "$package/TRANSIT.DAT" 2>/dev/null)" ""
expect_eq "CASEDESK.EXE started" "$(ls "$package/CASEDESK.RAN" 2>/dev/null)" ""
