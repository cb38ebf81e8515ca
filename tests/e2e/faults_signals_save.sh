#!/bin/bash
# A stop signal (SIGHUP, SIGTERM, SIGQUIT, SIGINT) that comes while WAGEPLAN saves lets the save
# finish, then ends the program by that signal in place of the hand-back: the new record whole in
# the data file, "TRANSIT.DAT" untouched, CASEDESK.EXE not started, the terminal back to normal
# with its cursor shown again (the form hides it for the save). strace delivers the signal on
# entry to one call of the save. The launcher likewise ends by a stop signal that comes while it
# writes the case, before the form it was to start.
source "$(dirname "$0")/lib.sh"
source "$E2E_SOURCE_DIR/tests/faults/faults_lib.sh"

if ! command -v strace >/dev/null || ! strace -o /dev/null true 2>/dev/null; then
    echo "SKIP: strace is missing or may not trace here"
    exit 77
fi

ulimit -c 0  # for SIGQUIT
learn_new_record "$E2E_TMP/learn"
count_closes "$E2E_TMP/count"

# The pane's output from before Esc on: tmux hides a dead pane's cursor whatever its program
# sent, so the cursor is judged by the bytes written after the save hid it.
keep_output() { _tmux pipe-pane "cat >>'$package/output'"; }
BEFORE_ESC=keep_output

# The call of the save that the signal comes at, and the signal: each stop signal once, from the
# first call of the save to its last.
cases=(
    "fallocate:when=1|HUP"
    "pwrite64:when=1|TERM"
    "fsync:when=1|QUIT"
    "close:when=$CLOSE_NUMBER|INT"
)
for entry in "${cases[@]}"; do
    IFS='|' read -r call signal <<<"$entry"
    inject=${call%%:*}:signal=$signal${call#"${call%%:*}"}
    package=$E2E_TMP/${call%%:*}
    fault_package "$package"
    printf 'N' >"$package/TRANSIT.DAT"
    run_form "${call%%:*}" "$package" \
        "$STRACE -P $package/CASES/SAMPLE.I13 -o $package/trace \
-e trace=${call%%:*} -e inject=$inject ./WAGEPLAN"
    expect_run "$inject" "signal $(kill -l "$signal")" ""
    expect_eq "$inject: cursor" "$(cursor_after "$package/output")" shown
    expect_eq "$inject: data file" "$(file_is "$package/CASES/SAMPLE.I13")" new
    expect_eq "$inject: CASEDESK.EXE" "$RAN" "not run"
    expect_file_bytes "$package/TRANSIT.DAT" N
done

# The launcher: a stop signal that comes while it writes a changed case into "SETUP.DAT" ends it
# by that signal once the case is written, and the form it was about to start never runs.
package=$E2E_TMP/launcher
make_package "$package" real
printf '#!/bin/sh\ntouch FORM.RAN\n' >"$package/WAGEPLAN"
report=$package/fault_run.report
start_session launcher "$package" "$FAULT_RUN $report $STRACE -o $package/trace \
-e trace=pwrite64 -e inject=pwrite64:signal=TERM:when=1 ./CASEDESK.EXE 2>$package/stderr.txt"
wait_for_text "CASE AND FORM SELECTION" 3
send Up End
send_text X
wait_for_text 'C:\CASES\SAMPLEX' 10
send Down Enter
wait_until test -e "$report" || fail "the launcher did not end"
expect_eq "launcher: how it ended" "$(head -n 1 "$report")" "signal $(kill -l TERM)"
expect_file_bytes "$package/SETUP.DAT" "$(record_of_setup C 'CASES\' SAMPLEX)"
expect_eq "launcher: form started" "$([ -e "$package/FORM.RAN" ] && echo yes || echo no)" no
stop_session
