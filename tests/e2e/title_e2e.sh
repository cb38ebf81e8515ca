#!/bin/bash
# Who the programs say they are. A program with a screen names itself and the case in the title
# of the terminal's window where the terminal has one, and puts the title it found back however it
# ends: the hand-back, a stop signal, Esc in the launcher, also from a form to the launcher and on.
# Under a TERM without a title it sends nothing for one. CASEDESK.EXE, CASEPRINT and CASEFILL
# print their name and the package's version for --version.
source "$(dirname "$0")/lib.sh"

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$E2E_BUILD_DIR/CMakeCache.txt")
[ -n "$version" ] || fail "no project version in $E2E_BUILD_DIR/CMakeCache.txt"
for program in CASEDESK.EXE CASEPRINT CASEFILL; do
    said=$("$E2E_BUILD_DIR/bin/$program" --version </dev/null 2>&1)
    status=$?
    expect_eq "$program --version" "$said, status $status" "${program%.EXE} $version, status 0"
done
for program in CASEPRINT CASEFILL; do
    "$E2E_BUILD_DIR/bin/$program" --help | grep -q -- '^  --version ' ||
        expect_eq "$program --help names --version" "no" "yes"
done

# The pane's program waits until the test reads the pane's output, then becomes the program: so
# the bytes it sends first are read too.
after_go=$E2E_TMP/after-go
cat >"$after_go" <<'SCRIPT'
#!/bin/sh
while [ ! -e GO ]; do sleep 0.02; done
exec "$@"
SCRIPT
chmod +x "$after_go"

# A program ended by a signal has no exit status for wait_for_exit.
pane_dead() { [ "$(_tmux display-message -p '#{pane_dead}')" = 1 ]; }

count() {  # how often $2 occurs in $1
    local rest=${1//"$2"/}
    echo $(((${#1} - ${#rest}) / ${#2}))
}
offset() {  # where $2 first occurs in $1
    local before=${1%%"$2"*}
    echo "${#before}"
}

# TERM, the program started, how the run ends, and what the terminal gets: the title's start and
# end around the text, the push and the pop of the title stack (none: the TERM has no title).
#   handback  Esc in the form, which starts the test's launcher
#   signal    SIGTERM to the form
#   launcher  the real launcher starts WAGEPLAN, which hands back to it; Esc in the launcher
cases=(
    'xterm-256color|WAGEPLAN|handback|\e]2;|\a|\e[22;0;0t|\e[23;0;0t'
    'tmux-256color|BIZLEDGR|handback|\e]0;|\a|\e[22;0t|\e[23;0t'
    'tmux-256color|SECFACTS|signal|\e]0;|\a|\e[22;0t|\e[23;0t'
    'tmux-256color|CASEDESK.EXE|launcher|\e]0;|\a|\e[22;0t|\e[23;0t'
    'screen-256color|FIRMLEDG|handback|||'
    'linux|SECFACTS|handback|||'
    'vt100|FIRMLEDG|signal|||'
)
for entry in "${cases[@]}"; do
    IFS='|' read -r term program ending start end push pop <<<"$entry"
    start=$(printf '%b' "$start") end=$(printf '%b' "$end")
    push=$(printf '%b' "$push") pop=$(printf '%b' "$pop")
    what="$term, $program, $ending"
    echo "$what"
    package=$E2E_TMP/$term-$program
    if [ "$ending" = launcher ]; then make_package "$package" real; else make_package "$package"; fi

    E2E_TERM=$term start_session "title-${term%%-*}-${program%%.*}" "$package" \
        "'$after_go' ./$program"
    _tmux pipe-pane "cat >>'$package/output'"
    before=$(_tmux display-message -p '#{pane_title}')
    touch "$package/GO"

    # The title while the program runs: its own where the terminal has one.
    shown=$before
    [ -n "$start" ] && shown="${program%.EXE} - C:\\CASES\\SAMPLE"
    case $ending in
        handback)
            wait_for_text "F1=Help" 25
            expect_eq "$what: title while it runs" "$(_tmux display-message -p '#{pane_title}')" \
                "$shown"
            finish_program "$program"
            wait_for_file "$package/CASEDESK.RAN"
            ;;
        signal)
            wait_for_text "F1=Help" 25
            expect_eq "$what: title while it runs" "$(_tmux display-message -p '#{pane_title}')" \
                "$shown"
            wait_until pid_waits_for_key "$E2E_PANE_PID" || fail "$program does not wait for a key"
            kill -TERM "$E2E_PANE_PID"
            wait_until pane_dead || fail "$program did not end on SIGTERM"
            ;;
        launcher)
            wait_for_text "CASE AND FORM SELECTION" 3
            expect_eq "$what: title while it runs" "$(_tmux display-message -p '#{pane_title}')" \
                "$shown"
            send Enter
            wait_for_text "Start a new case C:\\CASES\\SAMPLE? Y/N" 24
            send y
            wait_until program_running WAGEPLAN || fail "WAGEPLAN did not start"
            wait_for_text "F1=Help" 25
            expect_eq "$what: title of the form" "$(_tmux display-message -p '#{pane_title}')" \
                'WAGEPLAN - C:\CASES\SAMPLE'
            finish_program WAGEPLAN
            wait_until program_running CASEDESK.EXE || fail "the launcher did not come back"
            wait_for_text "CASE AND FORM SELECTION" 3
            expect_eq "$what: title after the form" "$(_tmux display-message -p '#{pane_title}')" \
                "$shown"
            finish_program CASEDESK.EXE
            wait_for_exit
            ;;
    esac
    # What ended it may still be on its way through the pipe.
    sleep 0.2
    expect_eq "$what: title at the end" "$(_tmux display-message -p '#{pane_title}')" "$before"

    output=$(cat "$package/output")
    [ -n "$output" ] || fail "$what: no output read from the pane"
    runs=1
    [ "$ending" = launcher ] && runs=3  # the launcher, the form, the launcher again
    if [ -z "$start" ]; then
        expect_eq "$what: OSC, push, pop" \
            "$(count "$output" $'\e]') $(count "$output" $'\e[22;0') $(count "$output" $'\e[23;0')" \
            "0 0 0"
        continue
    fi
    sent="$start$shown$end"
    expect_eq "$what: titles, pushes, pops" \
        "$(count "$output" "$start") $(count "$output" "$push") $(count "$output" "$pop")" \
        "$runs $runs $runs"
    expect_eq "$what: the title once" "$(count "$output" "$sent")" \
        "$([ "$ending" = launcher ] && echo 2 || echo 1)"
    at_push=$(offset "$output" "$push") at_title=$(offset "$output" "$sent")
    at_form=$(offset "$output" ESC=Quit) at_pop=$(offset "$output" "$pop")
    ((at_push < at_title && at_title < at_form && at_form < at_pop)) ||
        expect_eq "$what: where the bytes are" \
            "push $at_push, title $at_title, form $at_form, pop $at_pop" "in this order"
done
