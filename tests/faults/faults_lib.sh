# shellcheck shell=bash disable=SC2034
# Helpers of the fault tests, sourced after tests/e2e/lib.sh: WAGEPLAN run in the test's tmux pane
# under fault_run (which reports how it ended and the tty it left), its start field typed and Esc
# pressed, and what it left behind gathered for the checks.
#
#   fault_package DIR          A package (make_package) whose case C:\CASES\SAMPLE holds OLD
#                              followed by TAIL in CASES/SAMPLE.I13.
#   run_form NAME DIR COMMAND  Runs COMMAND (a shell command line that ends by starting
#                              ./WAGEPLAN in DIR, such as "strace ... ./WAGEPLAN") in the pane,
#                              types TYPED and Enter into its start field, calls the function
#                              named by BEFORE_ESC (if set) and presses Esc; once the form ended
#                              or handed back, calls AFTER_END (if set; the launcher still runs)
#                              and stops the session. Sets OUTCOME ("status N", "signal N" or
#                              "handed back"), TTY (its modes as test_casedesk.sh writes them),
#                              SCREEN ("alternate screen", "keypad" and "cursor keys" for the
#                              modes left on, else "normal"), MESSAGE (standard error) and RAN
#                              ("ran" when CASEDESK.EXE started, else "not run").
#   expect_run WHAT STATUS MESSAGE
#                              Checks OUTCOME, MESSAGE, and that the terminal is back to normal.
#   file_is FILE               "old", "new" (NEW: the record a clean save writes, then TAIL),
#                              "record" (NEW alone), "empty", "missing" or "other"; "link to"
#                              and what it names first when FILE is a symbolic link.
#   STRACE                     strace, quiet, with LeakSanitizer (in a sanitizer build) off for
#                              the traced program, since it cannot work under ptrace.
#   count_closes DIR           Sets CLOSE_NUMBER: the data file's last close by its number among
#                              the closes of the data file alone (strace -P) in a clean traced
#                              run in DIR (a new fault_package); a run traced with -P on its own
#                              data file makes the same calls up to it, so strace's when= picks
#                              it out. Not among all closes: how many files a sanitizer's
#                              start-up opens varies with the environment and the address space.
#   cursor_after FILE          "shown", "hidden" or "never hidden": the cursor as the pane's
#                              output bytes in FILE left it (tmux hides a dead pane's cursor
#                              whatever its program sent, so the bytes are what count).

FAULT_RUN=$E2E_BUILD_DIR/tests/faults/fault_run
SHORT_WRITE=$E2E_BUILD_DIR/tests/faults/libshort_write.so
[ -x "$FAULT_RUN" ] || fail "$FAULT_RUN is not built"

# Field 3 of WAGEPLAN (the start field) holds an amount; the rest of the record is old text.
OLD=$(printf '%1560s' '' | tr ' ' 'o')
TAIL="THE NEXT RECORD"
TYPED=4242
STRACE="env 'ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0' strace -qq"
NEW=
BEFORE_ESC=
AFTER_END=

fault_package() {
    make_package "$1"
    printf '%s%s' "$OLD" "$TAIL" >"$1/CASES/SAMPLE.I13"
}

# The form's pid once it runs in the pane (under strace or a shell too).
_form_pid() { pgrep -s "$E2E_PANE_PID" -x WAGEPLAN | head -n 1; }

# True while the form sleeps waiting for a key.
_form_waits() { pid_waits_for_key "$(_form_pid)"; }

_form_gone() { [ -e "$_report" ] || [ -e "$_dir/CASEDESK.RAN" ]; }

_waits_or_gone() { _form_gone || _form_waits; }

_wait_for_key() { wait_until _waits_or_gone || fail "$1: WAGEPLAN neither waited nor ended"; }

run_form() {
    local name=$1 dir=$2 command=$3
    _dir=$dir
    _report=$dir/fault_run.report
    rm -f "$_report" "$dir/CASEDESK.RAN" "$dir/stderr.txt"
    start_session "$name" "$dir" "$FAULT_RUN $_report $command 2>$dir/stderr.txt"
    _wait_for_key "$name"
    if ! _form_gone; then
        send_text "$TYPED"
        send Enter
        _wait_for_key "$name"
        [ -n "$BEFORE_ESC" ] && "$BEFORE_ESC"
        _form_gone || send Escape
    fi
    wait_until _form_gone || fail "$name: WAGEPLAN did not end after Esc"
    SCREEN=
    [ "$(_tmux display-message -p '#{alternate_on}')" = 1 ] && SCREEN+="alternate screen "
    [ "$(_tmux display-message -p '#{keypad_flag}')" = 1 ] && SCREEN+="keypad "
    [ "$(_tmux display-message -p '#{keypad_cursor_flag}')" = 1 ] && SCREEN+="cursor keys "
    SCREEN=${SCREEN% }
    SCREEN=${SCREEN:-normal}
    if [ -e "$dir/CASEDESK.RAN" ]; then
        OUTCOME="handed back"
        RAN=ran
        TTY=$(grep '^tty:' "$dir/CASEDESK.RAN")
    else
        OUTCOME=$(head -n 1 "$_report")
        RAN="not run"
        TTY=$(grep '^tty:' "$_report")
    fi
    MESSAGE=$(cat "$dir/stderr.txt" 2>/dev/null)
    [ -n "$AFTER_END" ] && "$AFTER_END"
    stop_session
}

expect_run() {
    local what=$1 status=$2 message=$3
    echo "  $what: $OUTCOME; ${MESSAGE:-no message}"
    expect_eq "$what: how it ended" "$OUTCOME" "$status"
    expect_eq "$what: message" "$MESSAGE" "$message"
    # The sorted modes, as the test launcher writes them (with a trailing blank).
    expect_eq "$what: tty" "${TTY% }" "tty: echo icanon isig opost"
    expect_eq "$what: screen" "$SCREEN" "normal"
}

file_is() {
    if [ -L "$1" ]; then
        printf 'link to %s, ' "$(readlink "$1")"
    fi
    if [ ! -e "$1" ]; then
        echo missing
    elif cmp -s "$1" <(printf '%s%s' "$OLD" "$TAIL"); then
        echo old
    elif [ -n "$NEW" ] && cmp -s "$1" <(printf '%s%s' "$NEW" "$TAIL"); then
        echo new
    elif [ -n "$NEW" ] && cmp -s "$1" <(printf '%s' "$NEW"); then
        echo record
    elif [ ! -s "$1" ]; then
        echo empty
    else
        echo other
    fi
}

# NEW from one clean save of the old record, which every later run is measured against.
learn_new_record() {
    local dir=$1
    fault_package "$dir"
    run_form learn "$dir" ./WAGEPLAN
    [ "$OUTCOME" = "handed back" ] || fail "a clean save did not hand back: $OUTCOME $MESSAGE"
    NEW=$(head -c 1560 "$dir/CASES/SAMPLE.I13")
    [ "$NEW" != "$OLD" ] || fail "typing into the start field changed nothing"
    [ "$(tail -c "${#TAIL}" "$dir/CASES/SAMPLE.I13")" = "$TAIL" ] || fail "the save lost the tail"
}

count_closes() {
    local dir=$1
    fault_package "$dir"
    run_form count "$dir" \
        "$STRACE -y -P $dir/CASES/SAMPLE.I13 -o $dir/trace -e trace=close ./WAGEPLAN"
    # Its last close: the check that the file is still at its name opens and closes one before.
    CLOSE_NUMBER=$(grep -c '^close(.*SAMPLE.I13>' "$dir/trace")
    [ "$CLOSE_NUMBER" -gt 0 ] || fail "no close of the data file in the trace"
}

cursor_after() {
    local output
    output=$(cat "$1" 2>/dev/null)
    if [[ $output != *$'\e[?25l'* ]]; then
        echo "never hidden"
    elif [[ ${output##*$'\e[?25l'} == *$'\e[?25h'* ]]; then
        echo shown
    else
        echo hidden
    fi
}
