#!/bin/bash
# A form that a hang-up, a lost terminal or SIGTERM ends while it is open keeps what was typed,
# the field being typed included, beside its data file as NAME.unsaved (then .unsaved.2, ...): the
# record a save of the same keys writes, while the data file keeps its old bytes and "TRANSIT.DAT"
# is untouched; with nothing typed, nothing is written. The real launcher then shows a line for each
# copy: Delete and Y discard one, Enter makes one the data file and starts the form on it. Every
# form, from the build's list of them.
source "$(dirname "$0")/../e2e/lib.sh"

TYPED=4242
TAIL="THE NEXT RECORD"

# The screen's text without the blanks at the ends of its rows: the normal screen, where the form
# leaves its last frame on handing back, keeps them where the alternate one does not.
screen_text() { capture | sed 's/ *$//'; }

# True once the pane's program waits for a key with a screen other than $1.
_waits_after_change() {
    [ "$(capture)" != "$1" ] && _waiting_for_key && sleep 0.1 && _waiting_for_key
}

# Starts COMMAND (ending in ./PROGRAM, its standard error to stderr.txt) in DIR and types TYPED
# into the start field unless told "nothing"; the field's edit is still under way afterwards.
open_and_type() {
    local name=$1 dir=$2 command=$3 keys=${4:-$TYPED}
    rm -f "$dir/stderr.txt"
    start_session "$name" "$dir" "$command"
    wait_for_text "F1=Help" 25
    wait_until _waiting_for_key || fail "$name: the form does not wait for a key"
    if [ "$keys" != nothing ]; then
        local before
        before=$(capture)
        send_text "$keys"
        wait_until _waits_after_change "$before" || fail "$name: the keys were not taken"
    fi
}

# True once the launcher's question is gone from its message row.
_answered() { ! _screen_has "? Y/N" 24; }

# True once process $1 has ended: gone, or a zombie that tmux has not reaped yet.
_ended() {
    local state
    state=$(cut -d' ' -f3 "/proc/$1/stat" 2>/dev/null) || return 0
    [ "$state" = Z ]
}

# How a run is ended: the pane killed (tmux hangs its terminal up, SIGHUP); the same with SIGHUP
# ignored, as under nohup, so that the form finds its terminal gone; or SIGTERM from another
# program.
end_run() {
    local how=$1 pid=$E2E_PANE_PID
    case $how in
        hangup | gone) _tmux kill-pane ;;
        term) kill -TERM "$pid" ;;
    esac
    wait_until _ended "$pid" || fail "$how: the form did not end"
    stop_session
}

# Program | what ends it | typed | copy made (empty: none) | how standard error begins.
runs=(
    "nothing|hangup|nothing||"
    "hangup|hangup|$TYPED|.unsaved|PROGRAM: ended by signal 1 (SIGHUP, Hangup); "
    "gone|gone|$TYPED|.unsaved.2|PROGRAM: the terminal is gone; "
    "term|term|$TYPED|.unsaved.3|PROGRAM: ended by signal 15 (SIGTERM, Terminated); "
)

while IFS=$'\t' read -r program _ extension length; do
    [ -n "$program" ] || continue
    old=$(printf "%${length}s" '' | tr ' ' 'o')

    # The record a save of the same keys writes, and the form's screen on it, from a clean run
    # that hands back to the test launcher (which leaves the screen as the form left it).
    learn=$E2E_TMP/learn-$program
    make_package "$learn"
    printf '%s%s' "$old" "$TAIL" >"$learn/CASES/SAMPLE$extension"
    open_and_type "learn-$program" "$learn" "./$program 2>stderr.txt"
    send Escape
    wait_for_file "$learn/CASEDESK.RAN"
    new=$(head -c "$length" "$learn/CASES/SAMPLE$extension")
    shown=$(screen_text)
    stop_session
    [ "$new" != "$old" ] || fail "$program: typing into the start field changed nothing"

    package=$E2E_TMP/$program
    make_package "$package" real
    data=$package/CASES/SAMPLE$extension
    printf '%s%s' "$old" "$TAIL" >"$data"
    printf 'N' >"$package/TRANSIT.DAT"
    for run in "${runs[@]}"; do
        IFS='|' read -r what how keys copy said <<<"$run"
        command="./$program 2>stderr.txt"
        [ "$how" = gone ] && command="sh -c \"trap '' HUP; exec $command\""
        open_and_type "$what-$program" "$package" "$command" "$keys"
        end_run "$how"
        expect_file_bytes "$data" "$old$TAIL"
        expect_file_bytes "$package/TRANSIT.DAT" N
        copies=$(find "$package/CASES" -name '*.unsaved*' -printf '%f ')
        if [ -z "$copy" ]; then
            expect_eq "$program, $what: copies" "$copies" ""
            expect_eq "$program, $what: message" "$(cat "$package/stderr.txt")" ""
            continue
        fi
        expect_file_bytes "$data$copy" "$new"
        expect_eq "$program, $what: copy's mode" "$(stat -c %a "$data$copy")" 600
        expect_eq "$program, $what: message" "$(cat "$package/stderr.txt")" \
            "${said//PROGRAM/$program}not saved, what was typed is in ./CASES/SAMPLE$extension$copy"
    done

    # The launcher lists the three copies under the forms, with the time each was kept.
    start_session "launcher-$program" "$package" ./CASEDESK.EXE
    wait_for_text "CASE AND FORM SELECTION" 3
    row=17
    for copy in .unsaved .unsaved.2 .unsaved.3; do
        expect_eq "$program: the line of $copy" "$(row_text $row)" "$(printf '%-80s' \
            "   Unsaved    $program AS TYPED, KEPT $(date -r "$data$copy" '+%Y-%m-%d %H:%M')")"
        row=$((row + 1))
    done
    expect_eq "$program: Print under the copies" "$(row_text 20 | cut -c1-10)" "   Print  "

    # Delete asks first: N keeps the copy, Y discards it.
    send Down Down Down Down Down Down DC
    kept_at=$(date -r "$data.unsaved.3" '+%Y-%m-%d %H:%M')
    wait_for_text "Discard the unsaved $program copy of $kept_at? Y/N" 24
    send n
    wait_until _answered || fail "$program: the question stayed"
    expect_eq "$program: kept after N" "$([ -e "$data.unsaved.3" ] && echo kept)" kept
    send DC
    wait_for_text "? Y/N" 24
    send y
    wait_for_text "is discarded." 24
    expect_eq "$program: discarded after Y" "$([ -e "$data.unsaved.3" ] || echo gone)" gone
    expect_eq "$program: Print moves up" "$(row_text 19 | cut -c1-10)" "   Print  "

    # Enter on the first makes it the data file, the bytes after the record kept, and starts the
    # form on it.
    send Up Enter
    wait_until program_running "$program" || fail "$program did not start on its copy"
    wait_for_text "F1=Help" 25
    wait_until _waiting_for_key || fail "$program does not wait for a key"
    expect_file_bytes "$data" "$new$TAIL"
    expect_eq "$program: the copy opened" "$([ -e "$data.unsaved" ] || echo gone)" gone
    expect_eq "$program: the other copy" "$([ -e "$data.unsaved.2" ] && echo kept)" kept
    expect_eq "$program: the form on its copy" "$(screen_text)" "$shown"
    stop_session
done <"$E2E_BUILD_DIR/forms/list/forms.tsv"
