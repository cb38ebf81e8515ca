#!/bin/bash
# scripts/make-demo.sh lays out a usable package and, run again, keeps the case data and the
# selected case while it refreshes the programs.
# shellcheck disable=SC1003  # a backslash at the end of a quoted DOS directory
source "$(dirname "$0")/lib.sh"

demo=$E2E_TMP/demo
"$E2E_SOURCE_DIR/scripts/make-demo.sh" "$E2E_BUILD_DIR" "$demo" >/dev/null || fail "first run"
for program in WAGEPLAN BIZLEDGR SECFACTS FIRMLEDG CASEDESK.EXE CASEPRINT; do
    cmp -s "$demo/$program" "$E2E_BUILD_DIR/bin/$program" || fail "$program is not a copy of the build's"
    [ -x "$demo/$program" ] || fail "$program is not executable"
done
for help_file in "$E2E_BUILD_DIR"/help/*.OVL; do
    [ -e "$help_file" ] || continue
    cmp -s "$demo/$(basename "$help_file")" "$help_file" || fail "$(basename "$help_file") not copied"
done
[ -d "$demo/CASES" ] || fail "no CASES directory"
expect_file_bytes "$demo/SETUP.DAT" "$(record_of_setup C 'CASES\' SAMPLE)"

# What the user did in the package survives a second run.
printf 'case data' >"$demo/CASES/SAMPLE.IN2"
record_of_setup D 'OTHER\' MINE >"$demo/SETUP.DAT"
printf 'Y' >"$demo/TRANSIT.DAT"
printf 'stale' >"$demo/WAGEPLAN"
"$E2E_SOURCE_DIR/scripts/make-demo.sh" "$E2E_BUILD_DIR" "$demo" >/dev/null || fail "second run"
expect_file_bytes "$demo/CASES/SAMPLE.IN2" "case data"
expect_file_bytes "$demo/SETUP.DAT" "$(record_of_setup D 'OTHER\' MINE)"
expect_file_bytes "$demo/TRANSIT.DAT" "Y"
cmp -s "$demo/WAGEPLAN" "$E2E_BUILD_DIR/bin/WAGEPLAN" || fail "WAGEPLAN was not refreshed"
leftovers=$(find "$demo" -maxdepth 1 -name '*.new')
expect_eq "files left over" "$leftovers" ""

# A build without the programs is refused, and nothing is laid out.
"$E2E_SOURCE_DIR/scripts/make-demo.sh" "$E2E_TMP/nobuild" "$E2E_TMP/demo2" 2>/dev/null &&
    fail "a missing build was accepted"
expect_eq "package from a missing build" "$(ls "$E2E_TMP/demo2" 2>/dev/null)" ""
