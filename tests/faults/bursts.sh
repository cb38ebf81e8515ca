#!/bin/bash
# Line noise, a mis-encoded paste or a key repeat through a slow link is input, not a hang-up: a
# program that takes a megabyte of random bytes in bursts (Esc and high bytes among them) is still
# running afterwards with its screen whole, and Esc then ends it as usual (a form saves and hands
# back). One program per run: bursts.sh PROGRAM.
source "$(dirname "$0")/../e2e/lib.sh"

RELAY=$E2E_BUILD_DIR/tests/faults/burst_relay
[ -x "$RELAY" ] || fail "$RELAY is not built"
E2E_TIMEOUT=${BURST_TIMEOUT:-240}

# Program | relay options | row:text the screen shows whatever the bytes did | record length
# (a form's data file holds at least its record afterwards; the launcher has none). The launcher
# gets no Enter, which would start a form or quit.
table=(
    "WAGEPLAN||2:INCOME AND EXPENSES|1560"
    "BIZLEDGR||2:INCOME/EXP. (BUSINESS)|580"
    "SECFACTS||2:EXHIBIT 'A'|1429"
    "FIRMLEDG||2:INCOME/EXP. (CORP. OR PARTNER.)|165"
    "CASEDESK.EXE|--no-enter|3:CASE AND FORM SELECTION|"
)
entry=$(printf '%s\n' "${table[@]}" | grep "^$1|") || fail "no such program in the table: $1"
IFS='|' read -r program options shown length <<<"$entry"
extensions=([1560]=I13 [580]=IN2 [1429]=EXA [165]=IN3)

package=$E2E_TMP/package
if [ -n "$length" ]; then make_package "$package"; else make_package "$package" real; fi
# shellcheck disable=SC2086  # the options are words
start_session "burst-$program" "$package" \
    "$RELAY --seed ${BURST_SEED:-7} $options --done $package/BURST.DONE -- ./$program"

# The program under the relay, which runs it in a session of its own.
program_pid() { pgrep -P "$E2E_PANE_PID" -x "${program:0:15}" | head -n 1; }
program_waits() { pid_waits_for_key "$(program_pid)"; }
idle() { program_waits && sleep 0.2 && program_waits; }

pane_dead() { [ "$(_tmux display-message -p '#{pane_dead}')" = 1 ]; }
bursts_over() { [ -e "$package/BURST.DONE" ] || pane_dead; }
wait_until bursts_over || fail "the bursts took longer than $E2E_TIMEOUT s"
[ -e "$package/BURST.DONE" ] || fail "$program ended during the bursts"
idle_or_gone() { idle || pane_dead; }
wait_until idle_or_gone && ! pane_dead || fail "$program is not running after the bursts"
row=${shown%%:*}
_screen_has "${shown#*:}" "$row" || fail "row $row does not show \"${shown#*:}\" after the bursts"
status_row=$(row_text 25)
if [ -n "$length" ]; then
    expect_eq "status line" "${status_row:0:8}|${status_row:73}" "ESC=Quit|F1=Help"
else
    expect_eq "status line" "${status_row:0:8}|${status_row:68}" "ESC=Quit|ENTER=Select"
fi

# Esc (twice where the bytes left the help open) ends it as it would have before; a lone Esc
# takes ESCDELAY, which the relay sets to a second.
ended() { [ -z "$(program_pid)" ]; }
until ended; do
    wait_until idle || wait_until ended || fail "$program neither waits for a key nor ends"
    ended || send Escape
    sleep 1.2
done
if [ -n "$length" ]; then
    wait_for_file "$package/CASEDESK.RAN"
    expect_file_bytes "$package/TRANSIT.DAT" Y
    size=$(stat -c %s "$package/CASES/SAMPLE.${extensions[$length]}")
    [ "$size" -ge "$length" ] || fail "the saved data file has $size bytes, not $length"
else
    wait_for_exit
    expect_eq "the launcher's exit status" "$EXIT_STATUS" 0
fi
