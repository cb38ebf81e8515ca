#!/bin/bash
# WAGEPLAN as built for the package, in a bare environment (nothing but TERM and the locale): the
# terminal's description is found in the system's database (putty-256color, from ncurses-term, and
# the Linux console's) and the locale's character set is used (the help menu's arrows are Unicode
# in C.UTF-8 and ASCII in C). While the form runs the cursor keys are in application mode and the
# keypad in numeric mode, so that the keypad types digits with Num Lock on and moves with it off
# under every terminal (the Linux console's description has neither mode); both are left when it
# ends.
source "$(dirname "$0")/lib.sh"

package=$E2E_TMP/package
make_package "$package"

keypad_modes() {
    echo "keypad $(_tmux display-message -p '#{keypad_flag}')" \
        "cursor keys $(_tmux display-message -p '#{keypad_cursor_flag}')"
}

for run in "putty-256color C.UTF-8 ↑ ↓ 1" "putty-256color C ^ v 1" "linux C.UTF-8 ↑ ↓ 0"; do
    read -r term locale up down cursor_keys <<<"$run"
    echo "TERM=$term, $locale"
    rm -f "$package/CASEDESK.RAN" "$package/CASES/SAMPLE.I13"
    start_session "$term-$locale" "$package" env -i TERM="$term" LANG="$locale" ./WAGEPLAN
    wait_for_text "ESC=Quit" 25
    expect_eq "$term, $locale: modes while the form runs" "$(keypad_modes)" \
        "keypad 0 cursor keys $cursor_keys"
    # The numeric keypad as tmux sends it in numeric mode: the digits.
    send KP2 KP5 KP0 KPEnter
    wait_for_text "      -250" 24
    send F1
    wait_for_text "SELECT USING" 24
    row24=$(row_text 24)
    expect_eq "$term, $locale: help menu prompt" "${row24:20:40}" \
        "SELECT USING ( $up $down ) THEN PRESS  <ENTER>"
    send Escape
    wait_for_text "TTL INCOME" 24
    send Escape
    wait_for_file "$package/CASEDESK.RAN"
    expect_eq "$term, $locale: modes after the hand-back" "$(keypad_modes)" \
        "keypad 0 cursor keys 0"
    expect_eq "$term, $locale: rent saved" \
        "$(dd if="$package/CASES/SAMPLE.I13" bs=1 skip=0 count=10 2>/dev/null)" "       250"
    stop_session
done

# Each signal's handler is put in place with one call that also tells what was there before: no
# signal is looked up or set twice before the first frame (the faults left out, whose handlers a
# sanitizer build puts in place too).
echo "signal handlers before the first frame"
rm -f "$package/CASEDESK.RAN"
trace=$E2E_TMP/signals.trace
start_session signals "$package" strace -f -qq -s 4096 -e trace=rt_sigaction,write -o "$trace" \
    ./WAGEPLAN
wait_for_text "ESC=Quit" 25
wait_until grep -q 'write(.*ESC=Quit' "$trace"
handlers=$(sed '/write(.*ESC=Quit/,$d' "$trace" | grep -o 'rt_sigaction(SIG[A-Z0-9_]*' |
    grep -Ev 'SIG(SEGV|BUS|FPE|ILL|ABRT|TRAP)$' | sort)
[ "$(wc -l <<<"$handlers")" -ge 40 ] || fail "only $(wc -l <<<"$handlers") handlers put in place"
expect_eq "signals set more than once" "$(uniq -d <<<"$handlers")" ""
stop_session
