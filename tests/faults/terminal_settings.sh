#!/bin/bash
# What the user's settings make of a form. ESCDELAY counts only as a whole number of milliseconds
# from 0 to 10000: any other value leaves a lone Esc at 25 ms, where the terminal library would
# wait a whole second. A crash, by a signal sent to a form waiting for a key or by a stack limit
# too small for the terminal library's start-up, puts the terminal back, then writes one line
# that names the program and the signal to standard error, and ends the program by that signal.
source "$(dirname "$0")/../e2e/lib.sh"
source "$E2E_SOURCE_DIR/tests/faults/faults_lib.sh"

ulimit -c 0  # the fault signals would each leave a core file
# A sanitizer build's own fault handlers would report the crashes made here as its findings.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}handle_segv=0:handle_sigbus=0:handle_sigfpe=0

# From Esc sent to the form handed back: the test launcher's CASEDESK.RAN last written.
note_esc() { esc_sent=$(date +%s%N); }
took_ms() { echo $((($(date -r "$package/CASEDESK.RAN" +%s%N) - esc_sent) / 1000000)); }

# ESCDELAY (unset, or the value given) | fastest | slowest the lone Esc may take, in ms. tmux
# adds no delay of its own here (escape-time 0); the slowest bound leaves room for the save and
# the launcher's start yet stays well below the library's second.
delays=(
    "unset|0|600"
    "''|0|600"
    "abc|0|600"
    "-1|0|600"
    "12x|0|600"
    "99999|0|600"
    "0|0|600"
    "300|300|900"
)
BEFORE_ESC=note_esc
for entry in "${delays[@]}"; do
    IFS='|' read -r setting fastest slowest <<<"$entry"
    package=$E2E_TMP/delay
    rm -rf "$package"
    fault_package "$package"
    if [ "$setting" = unset ]; then
        command="env -u ESCDELAY ./WAGEPLAN"
    else
        command="env ESCDELAY=$setting ./WAGEPLAN"
    fi
    run_form "delay" "$package" "$command"
    expect_run "ESCDELAY $setting" "handed back" ""
    ms=$(took_ms)
    echo "  ESCDELAY $setting: Esc took $ms ms"
    if [ "$ms" -lt "$fastest" ] || [ "$ms" -ge "$slowest" ]; then
        expect_eq "ESCDELAY $setting: Esc took $ms ms" "$ms" "from $fastest to below $slowest"
    fi
done

# The signal sent to the form once it waits for a key, with the field typed.
send_signal() {
    kill -s "$signal" "$(pgrep -s "$E2E_PANE_PID" -x WAGEPLAN)"
    wait_for_file "$package/fault_run.report"
}

# The program | how it crashes: a signal sent to it, or the stack limit it starts under | the
# signal that ends it | the end of its line. Under `ulimit -s 64` the terminal library overflows
# the stack while it reads the terminal's description, before the program has changed anything
# on the terminal; the launcher's row runs the real launcher.
line_end="ended by signal"
crashes=(
    "WAGEPLAN|kill|SEGV|$line_end 11 (SIGSEGV, Segmentation fault)"
    "WAGEPLAN|kill|ABRT|$line_end 6 (SIGABRT, Aborted)"
    "WAGEPLAN|kill|BUS|$line_end 7 (SIGBUS, Bus error)"
    "WAGEPLAN|kill|USR1|$line_end 10 (SIGUSR1, User defined signal 1)"
    "WAGEPLAN|kill|RTMIN|$line_end $(kill -l RTMIN) (SIGRTMIN, Real-time signal 0)"
    "WAGEPLAN|ulimit -s 64|SEGV|$line_end 11 (SIGSEGV, Segmentation fault)"
    "BIZLEDGR|ulimit -s 64|SEGV|$line_end 11 (SIGSEGV, Segmentation fault)"
    "SECFACTS|ulimit -s 64|SEGV|$line_end 11 (SIGSEGV, Segmentation fault)"
    "FIRMLEDG|ulimit -s 64|SEGV|$line_end 11 (SIGSEGV, Segmentation fault)"
    "CASEDESK.EXE|ulimit -s 64|SEGV|$line_end 11 (SIGSEGV, Segmentation fault)"
)
for entry in "${crashes[@]}"; do
    IFS='|' read -r program cause signal said <<<"$entry"
    what="$program under $cause"
    [ "$cause" = kill ] && what="$program, SIG$signal sent"
    package=$E2E_TMP/crash
    rm -rf "$package"
    fault_package "$package"
    printf 'N' >"$package/TRANSIT.DAT"
    if [ "$cause" = kill ]; then
        BEFORE_ESC=send_signal
        command=./$program
    else
        BEFORE_ESC=
        [ "$program" = CASEDESK.EXE ] && cp "$E2E_BUILD_DIR/bin/CASEDESK.EXE" "$package/"
        command="sh -c '$cause && exec ./$program'"
    fi
    run_form "crash" "$package" "$command"
    expect_run "$what" "signal $(kill -l "$signal")" "${program%.EXE}: $said"
    expect_eq "$what: data file" "$(file_is "$package/CASES/SAMPLE.I13")" old
    expect_eq "$what: CASEDESK.EXE" "$RAN" "not run"
    expect_file_bytes "$package/TRANSIT.DAT" N
done
