#!/bin/bash
# WAGEPLAN refuses to start where no one could see or type into the form: standard output or
# input that is not a terminal, or a terminal type that cannot move the cursor. It ends at once
# with one message and status 1, writes nothing to its output, leaves the terminal as it was,
# touches neither the data file nor "TRANSIT.DAT" and starts nothing.
source "$(dirname "$0")/lib.sh"
source "$E2E_SOURCE_DIR/tests/faults/faults_lib.sh"

cannot="WAGEPLAN: cannot start the terminal"
# What | the command (redirecting only the form's own descriptors, not the runner's) | TERM | its
# message.
cases=(
    "output to a file|sh -c './WAGEPLAN >output'|xterm-256color|$cannot: standard output is not a terminal"
    "input from a file|sh -c './WAGEPLAN <SETUP.DAT'|xterm-256color|$cannot: standard input is not a terminal"
    "dumb terminal|./WAGEPLAN|dumb|$cannot (dumb): this terminal type cannot move the cursor"
)
for entry in "${cases[@]}"; do
    IFS='|' read -r what command term message <<<"$entry"
    package=$E2E_TMP/${what// /-}
    fault_package "$package"
    printf 'N' >"$package/TRANSIT.DAT"
    : >"$package/output"
    E2E_TERM=$term run_form "${what// /-}" "$package" "$command"
    expect_run "$what" "status 1" "$message"
    expect_eq "$what: written to its output" "$(od -An -c "$package/output")" ""
    expect_eq "$what: data file" "$(file_is "$package/CASES/SAMPLE.I13")" old
    expect_eq "$what: CASEDESK.EXE" "$RAN" "not run"
    expect_file_bytes "$package/TRANSIT.DAT" N
done
