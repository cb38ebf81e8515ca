# shellcheck shell=bash disable=SC2034
# Helpers for the end-to-end tests: the real programs in a private tmux server of exactly 80x25.
#
# Source this file from a test script run by CTest (bash). E2E_BUILD_DIR (the build directory)
# and E2E_SOURCE_DIR (the source tree) come from the environment CTest sets. Every helper that
# waits polls with a timeout (E2E_TIMEOUT seconds, default 10) and, on timeout, fails the test
# with the screen as it was. Sourcing sets up a private temporary directory, E2E_TMP, removed at
# exit together with the tmux server (the EXIT trap is the library's: do not set another). Register
# a script with add_e2e_test(name script) from cmake/e2e_test.cmake. A test in brief:
#
#   source "$E2E_SOURCE_DIR/tests/e2e/lib.sh"
#   make_package "$E2E_TMP/package"
#   E2E_TERM=linux start_session mytest "$E2E_TMP/package" ./BIZLEDGR
#   wait_for_text "F1=Help" 25
#   send_text 250; send Enter
#   finish_program BIZLEDGR
#   wait_for_file "$E2E_TMP/package/CASEDESK.RAN"
#   expect_file_bytes "$E2E_TMP/package/TRANSIT.DAT" Y
#
#   make_package DIR [real]   Lays out a package in DIR (scripts/make-demo.sh --empty-case: the
#                             programs, the help files, "SETUP.DAT" for C:\CASES\SAMPLE, CASES/
#                             without the case's data) and puts the test launcher in place of
#                             "CASEDESK.EXE" unless "real" is given. The test launcher writes
#                             "CASEDESK.RAN" (its arguments, its directory, the tty modes, the
#                             bytes of "TRANSIT.DAT" as it found them) and then waits, so the
#                             screen stays as the form left it.
#   start_session NAME DIR COMMAND...
#                             Starts tmux server e2e-NAME-PID (80x25, no status line, no escape
#                             delay, the pane kept after its program ends) running COMMAND in DIR
#                             with TERM=$E2E_TERM (default xterm-256color) and LANG=C.UTF-8.
#                             COMMAND is one shell command line (redirections allowed); it is exec'd
#                             so the pane's process is the program itself.
#   stop_session              Kills the server start_session started (also done at exit, and by
#                             the next start_session: one session at a time).
#   add_session NAME DIR COMMAND...
#                             As start_session, but the current session keeps running (two desks
#                             of one package); the new one becomes current.
#   switch_to NAME            Makes the running session NAME current again for every helper.
#   capture                   The screen as 25 lines of text (no colours).
#   capture_sgr               The screen with colours as SGR sequences (capture-pane -e).
#   row_text ROW              Row ROW (1 to 25) as text, padded to 80 columns.
#   row_colours ROW           Sets ROW_FG and ROW_BG: one character per column of row ROW, the
#                             colour number in hex (0-F; bold counts as bright), "-" for the
#                             terminal's default colour. tmux keeps no colours for cells that were
#                             only cleared, so these cover the columns up to the last one written.
#   cursor_position           "ROW COLUMN" of the cursor, 1-based.
#   send KEYS...              tmux send-keys with key names (Escape, Enter, Up, F1, BSpace, ...).
#   send_text TEXT            Types TEXT literally.
#   wait_for_text TEXT [ROW]  Waits until TEXT is on the screen (on row ROW when given).
#   wait_for_file FILE        Waits until FILE exists.
#   wait_until COMMAND...     Waits until COMMAND succeeds.
#   program_running NAME      True while the pane's process is program NAME.
#   pid_waits_for_key PID     True while process PID sleeps waiting for a key.
#   finish_program NAME       Sends Esc whenever program NAME, running in the pane, waits for a
#                             key, until it has ended (a form that waits for Esc quits; one that
#                             hands back by itself gets nothing). Call it once NAME has started.
#   wait_for_exit             Waits until the pane's program has ended; sets EXIT_STATUS.
#   expect_eq WHAT ACTUAL EXPECTED / expect_file_bytes FILE EXPECTED
#                             Checks; a failed check reports WHAT and fails the test at exit.
#   fail MESSAGE              Ends the test at once as failed, printing MESSAGE and the screen.
#   record_of_setup DRIVE DIRECTORY NAME [UNUSED]
#                             The 91 bytes of a "SETUP.DAT" record (UNUSED: 22 bytes for the
#                             three fields the forms do not use; blanks by default).

set -u
export LC_ALL=C.UTF-8
unset TMUX

: "${E2E_BUILD_DIR:?set E2E_BUILD_DIR to the build directory}"
: "${E2E_SOURCE_DIR:?set E2E_SOURCE_DIR to the source tree}"
E2E_TIMEOUT=${E2E_TIMEOUT:-10}
E2E_TERM=${E2E_TERM:-xterm-256color}
E2E_FAILURES=0
E2E_SOCKET=
E2E_SOCKET_PATH=
E2E_PANE_PID=
E2E_SESSION=
declare -A _E2E_OTHER_SESSIONS=()  # NAME -> "SOCKET|SOCKET_PATH|PANE_PID" of sessions kept aside

if ! command -v tmux >/dev/null; then
    echo "SKIP: tmux is not installed"
    exit 77
fi

E2E_TMP=$(mktemp -d /tmp/e2e-XXXXXX)

_e2e_cleanup() {
    local status=$?
    stop_session
    local name
    for name in "${!_E2E_OTHER_SESSIONS[@]}"; do
        switch_to "$name"
        stop_session
    done
    rm -rf "$E2E_TMP"
    if [ "$status" -eq 0 ] && [ "$E2E_FAILURES" -gt 0 ]; then status=1; fi
    [ "$status" -eq 0 ] && echo "PASS"
    exit "$status"
}
trap _e2e_cleanup EXIT

_tmux() { tmux -L "$E2E_SOCKET" "$@"; }

fail() {
    echo "FAIL: $*" >&2
    if [ -n "$E2E_SOCKET" ]; then
        echo "--- screen ---" >&2
        capture >&2 || true
        echo "--------------" >&2
    fi
    exit 1
}

expect_eq() {
    if [ "$2" != "$3" ]; then
        echo "FAIL: $1" >&2
        echo "  actual:   [$2]" >&2
        echo "  expected: [$3]" >&2
        E2E_FAILURES=$((E2E_FAILURES + 1))
    fi
}

expect_file_bytes() {
    local file=$1 expected=$2
    if [ ! -f "$file" ]; then
        echo "FAIL: $file does not exist" >&2
        E2E_FAILURES=$((E2E_FAILURES + 1))
    elif ! cmp -s "$file" <(printf '%s' "$expected"); then
        echo "FAIL: bytes of $file" >&2
        echo "  actual:" >&2
        od -c "$file" | sed 's/^/    /' >&2
        echo "  expected:" >&2
        printf '%s' "$expected" | od -c | sed 's/^/    /' >&2
        E2E_FAILURES=$((E2E_FAILURES + 1))
    fi
}

record_of_setup() { "$E2E_BUILD_DIR/tools/setup_record" "$@"; }

make_package() {
    local dir=$1 launcher=${2:-test}
    "$E2E_SOURCE_DIR/scripts/make-demo.sh" --empty-case "$E2E_BUILD_DIR" "$dir" >/dev/null 2>&1 ||
        fail "make-demo.sh could not lay out $dir"
    if [ "$launcher" != real ]; then
        cp "$E2E_SOURCE_DIR/tests/e2e/test_casedesk.sh" "$dir/CASEDESK.EXE"
        chmod +x "$dir/CASEDESK.EXE"
    fi
}

# True once the pane's shell and env have exec'd the command itself.
_past_shell() {
    local name
    name=$(cat "/proc/$E2E_PANE_PID/comm" 2>/dev/null) || return 0
    [ "$name" != sh ] && [ "$name" != env ] && [ "$name" != bash ] && [ "$name" != dash ]
}

start_session() {
    local name=$1 dir=$2
    shift 2
    stop_session
    E2E_SESSION=$name
    E2E_SOCKET="e2e-$name-$$"
    local conf="$E2E_TMP/tmux-$name.conf"
    # Read before the first pane starts: a status line would take row 25 away from the program.
    cat >"$conf" <<'CONF'
set -g status off
set -s escape-time 0
set -g remain-on-exit on
set -g history-limit 0
CONF
    _tmux -f "$conf" new-session -d -x 80 -y 25 -c "$dir" \
        "exec env TERM=$E2E_TERM LANG=C.UTF-8 LC_ALL=C.UTF-8 $*" ||
        fail "tmux could not start"
    E2E_SOCKET_PATH=$(_tmux display-message -p '#{socket_path}')
    E2E_PANE_PID=$(_tmux display-message -p '#{pane_pid}')
    wait_until _past_shell || fail "$* did not start"
    local size
    size=$(_tmux display-message -p '#{pane_width}x#{pane_height}')
    [ "$size" = 80x25 ] || fail "tmux pane is $size, not 80x25"
}

stop_session() {
    if [ -n "$E2E_SOCKET" ]; then
        tmux -L "$E2E_SOCKET" kill-server 2>/dev/null || true
        # The server leaves its socket file behind.
        [ -n "$E2E_SOCKET_PATH" ] && rm -f "$E2E_SOCKET_PATH"
        E2E_SOCKET=
        E2E_SOCKET_PATH=
    fi
}

add_session() {
    [ -n "$E2E_SOCKET" ] && _E2E_OTHER_SESSIONS[$E2E_SESSION]="$E2E_SOCKET|$E2E_SOCKET_PATH|$E2E_PANE_PID"
    E2E_SOCKET=
    start_session "$@"
}

switch_to() {
    [ -n "${_E2E_OTHER_SESSIONS[$1]:-}" ] || fail "no session $1 is kept aside"
    [ -n "$E2E_SOCKET" ] && _E2E_OTHER_SESSIONS[$E2E_SESSION]="$E2E_SOCKET|$E2E_SOCKET_PATH|$E2E_PANE_PID"
    IFS='|' read -r E2E_SOCKET E2E_SOCKET_PATH E2E_PANE_PID <<<"${_E2E_OTHER_SESSIONS[$1]}"
    unset "_E2E_OTHER_SESSIONS[$1]"
    E2E_SESSION=$1
}

capture() { _tmux capture-pane -p -N; }
capture_sgr() { _tmux capture-pane -p -e -N; }

row_text() {
    local line
    line=$(_tmux capture-pane -p -N -S $(($1 - 1)) -E $(($1 - 1)))
    printf '%-80s' "$line"
}

cursor_position() {
    _tmux display-message -p '#{e|+:#{cursor_y},1} #{e|+:#{cursor_x},1}'
}

# Applies one SGR parameter list to the colour state of row_colours.
_apply_sgr() {
    local IFS=';'
    local -a p
    read -ra p <<<"$1"
    [ ${#p[@]} -eq 0 ] && p=(0)
    local i=0 n
    while [ $i -lt ${#p[@]} ]; do
        n=${p[$i]:-0}
        case $n in
            0) _fg=-; _bg=-; _bold=0; _reverse=0 ;;
            1) _bold=1 ;;
            22) _bold=0 ;;
            7) _reverse=1 ;;
            27) _reverse=0 ;;
            3[0-7]) _fg=$((n - 30)) ;;
            39) _fg=- ;;
            4[0-7]) _bg=$((n - 40)) ;;
            49) _bg=- ;;
            9[0-7]) _fg=$((n - 90 + 8)) ;;
            10[0-7]) _bg=$((n - 100 + 8)) ;;
            38 | 48)
                if [ "${p[$((i + 1))]:-}" = 5 ]; then
                    if [ "$n" = 38 ]; then _fg=${p[$((i + 2))]:-0}; else _bg=${p[$((i + 2))]:-0}; fi
                    i=$((i + 2))
                fi
                ;;
        esac
        i=$((i + 1))
    done
}

_hex_colour() {
    local c=$1
    if [ "$c" = - ]; then printf -- '-'; elif [ "$c" -lt 16 ]; then printf '%X' "$c"; else printf '?'; fi
}

row_colours() {
    local line
    line=$(_tmux capture-pane -p -e -N -S $(($1 - 1)) -E $(($1 - 1)))
    _fg=-; _bg=-; _bold=0; _reverse=0
    ROW_FG=; ROW_BG=
    local i=0 length=${#line} c params fg bg
    while [ $i -lt "$length" ]; do
        c=${line:$i:1}
        if [ "$c" = $'\e' ] && [ "${line:$((i + 1)):1}" = '[' ]; then
            params=${line:$((i + 2))}
            params=${params%%m*}
            _apply_sgr "$params"
            i=$((i + 3 + ${#params}))
            continue
        fi
        fg=$_fg; bg=$_bg
        if [ "$_bold" = 1 ] && [ "$fg" != - ] && [ "$fg" -lt 8 ]; then fg=$((fg + 8)); fi
        if [ "$_reverse" = 1 ]; then local t=$fg; fg=$bg; bg=$t; fi
        ROW_FG+=$(_hex_colour "$fg")
        ROW_BG+=$(_hex_colour "$bg")
        i=$((i + 1))
    done
}

send() { _tmux send-keys "$@"; }
send_text() { _tmux send-keys -l "$1"; }

wait_until() {
    local deadline=$((SECONDS + E2E_TIMEOUT))
    until "$@"; do
        [ $SECONDS -lt $deadline ] || return 1
        sleep 0.05
    done
}

_screen_has() {
    if [ -n "${2:-}" ]; then
        row_text "$2" | grep -qF -- "$1"
    else
        capture | grep -qF -- "$1"
    fi
}

wait_for_text() {
    wait_until _screen_has "$1" "${2:-}" || fail "timed out waiting for \"$1\"${2:+ on row $2}"
}

wait_for_file() {
    wait_until test -e "$1" || fail "timed out waiting for $1"
}

program_running() {
    local name
    name=$(cat "/proc/$E2E_PANE_PID/comm" 2>/dev/null) || return 1
    [ "$name" = "${1:0:15}" ] && [ "$(_tmux display-message -p '#{pane_dead}')" = 0 ]
}

# True while process PID sleeps waiting for input (poll, select or a tty read): it then cannot go
# on, and end, before it gets the key that is sent to it.
pid_waits_for_key() {
    local state wchan
    [ -n "$1" ] || return 1
    state=$(cut -d' ' -f3 "/proc/$1/stat" 2>/dev/null) || return 1
    wchan=$(cat "/proc/$1/wchan" 2>/dev/null) || return 1
    [ "$state" = S ] && [[ $wchan =~ poll|select|tty_read|wait_woken ]]
}
_waiting_for_key() { pid_waits_for_key "$E2E_PANE_PID"; }

finish_program() {
    local deadline=$((SECONDS + E2E_TIMEOUT))
    while program_running "$1"; do
        [ $SECONDS -lt $deadline ] || fail "$1 did not end on Esc"
        # Esc only to a program that waits for a key: one that hands back by itself must not pass
        # a stray Esc on to the program it starts.
        if _waiting_for_key && sleep 0.05 && _waiting_for_key && program_running "$1"; then
            send Escape
            sleep 0.2
        else
            sleep 0.05
        fi
    done
}

# The pane's program has ended and tmux has its exit status. tmux can miss the SIGCHLD of a child
# that ends very soon after it started (libutempter briefly holds the handler), leaving the
# status unknown for good; another SIGCHLD to our own server makes it reap the child.
_exit_status_known() {
    [ "$(_tmux display-message -p '#{pane_dead}')" = 1 ] || return 1
    [ -n "$(_tmux display-message -p '#{pane_dead_status}')" ] && return 0
    kill -CHLD "$(_tmux display-message -p '#{pid}')" 2>/dev/null
    return 1
}

wait_for_exit() {
    wait_until _exit_status_known || fail "the program did not end"
    EXIT_STATUS=$(_tmux display-message -p '#{pane_dead_status}')
}
