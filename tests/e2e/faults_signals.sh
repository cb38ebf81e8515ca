#!/bin/bash
# Every signal that ends WAGEPLAN while it waits for a key puts the terminal back first (cooked
# with echo, the normal screen, keypad off, the cursor shown), says so in one line, and ends it by
# that very signal: the data file as it was, "TRANSIT.DAT" untouched, CASEDESK.EXE not started. A
# stop signal keeps what was typed beside the data file and its line says where; any other signal
# ends the program at once and keeps nothing. The signal comes while the help menu is shown, which
# hides the cursor, and is sent by kill, as by another program.
source "$(dirname "$0")/lib.sh"
source "$E2E_SOURCE_DIR/tests/faults/faults_lib.sh"

ulimit -c 0  # SIGQUIT and the fault signals would each leave a core file
# A sanitizer build's own fault handlers would report the fault signals sent here as crashes.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}handle_segv=0:handle_sigbus=0:handle_sigfpe=0

learn_new_record "$E2E_TMP/learn"

# The pane's output from F1 on (F1 hides the cursor) judges the cursor: cursor_after.
signal_in_help() {
    _tmux pipe-pane "cat >>'$package/output'"
    send F1
    wait_for_text "GET HELP MENU"
    kill -s "$signal" "$(pgrep -s "$E2E_PANE_PID" -x WAGEPLAN)"
    wait_for_file "$package/fault_run.report"
}
BEFORE_ESC=signal_in_help

# The four stop signals (a closed terminal window, a plain kill), then every other signal whose
# default action ends a program, each with its one line after the terminal is back: the faults
# among them, and the real-time ones at both ends. Signal | the name and words of that line.
kept="not saved, what was typed is in ./CASES/SAMPLE.I13.unsaved"
signals=(
    "HUP|SIGHUP, Hangup" "INT|SIGINT, Interrupt" "QUIT|SIGQUIT, Quit" "TERM|SIGTERM, Terminated"
    "USR1|SIGUSR1, User defined signal 1" "USR2|SIGUSR2, User defined signal 2"
    "ALRM|SIGALRM, Alarm clock" "VTALRM|SIGVTALRM, Virtual timer expired"
    "PROF|SIGPROF, Profiling timer expired" "XCPU|SIGXCPU, CPU time limit exceeded"
    "XFSZ|SIGXFSZ, File size limit exceeded" "PIPE|SIGPIPE, Broken pipe"
    "PWR|SIGPWR, Power failure" "IO|SIGPOLL, I/O possible" "STKFLT|SIGSTKFLT, Stack fault"
    "SYS|SIGSYS, Bad system call" "SEGV|SIGSEGV, Segmentation fault" "BUS|SIGBUS, Bus error"
    "FPE|SIGFPE, Floating point exception" "ILL|SIGILL, Illegal instruction"
    "ABRT|SIGABRT, Aborted" "TRAP|SIGTRAP, Trace/breakpoint trap"
    "RTMIN|SIGRTMIN, Real-time signal 0" "RTMAX|SIGRTMAX, Real-time signal 30"
)
for entry in "${signals[@]}"; do
    signal=${entry%%|*}
    words=${entry#*|}
    number=$(kill -l "$signal")
    package=$E2E_TMP/$signal
    fault_package "$package"
    printf 'N' >"$package/TRANSIT.DAT"
    run_form "$signal" "$package" ./WAGEPLAN
    copy=missing
    line="WAGEPLAN: ended by signal $number ($words)"
    case $signal in HUP | INT | QUIT | TERM) copy=record line+="; $kept" ;; esac
    expect_run "SIG$signal" "signal $number" "$line"
    expect_eq "SIG$signal: typing kept" "$(file_is "$package/CASES/SAMPLE.I13.unsaved")" "$copy"
    expect_eq "SIG$signal: cursor" "$(cursor_after "$package/output")" shown
    expect_eq "SIG$signal: data file" "$(file_is "$package/CASES/SAMPLE.I13")" old
    expect_eq "SIG$signal: CASEDESK.EXE" "$RAN" "not run"
    expect_file_bytes "$package/TRANSIT.DAT" N
done
