#!/bin/bash
# Line noise, a mis-encoded paste or a key repeat through a slow link is input, not a hang-up: a
# program that takes a megabyte of random bytes in bursts (Esc and high bytes among them) is still
# running afterwards with its screen whole, and Esc then ends it as usual (a form saves and hands
# back). One program per run: bursts.sh PROGRAM.
source "$(dirname "$0")/../e2e/lib.sh"

RELAY=$E2E_BUILD_DIR/tests/faults/burst_relay
[ -x "$RELAY" ] || fail "$RELAY is not built"
E2E_TIMEOUT=${BURST_TIMEOUT:-240}

# What the screen shows whatever the bytes did, and what a form's data file holds afterwards, from
# the list of forms the build writes: a form's title on row 2 and at least its record in the file;
# the launcher's subtitle on row 3 and no data file. The launcher gets no Enter, which would start
# a form or quit.
if [ "$1" = CASEDESK.EXE ]; then
    program=$1 options=--no-enter shown="3:CASE AND FORM SELECTION" length= extension=
else
    entry=$(grep -P "^$1\t" "$E2E_BUILD_DIR/forms/list/forms.tsv") || fail "no such form: $1"
    IFS=$'\t' read -r program title extension length <<<"$entry"
    options= shown="2:$title"
fi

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
ended_or_idle() { ended || idle; }
until ended; do
    wait_until ended_or_idle || fail "$program neither waits for a key nor ends"
    ended || send Escape
    sleep 1.2
done
if [ -n "$length" ]; then
    wait_for_file "$package/CASEDESK.RAN"
    expect_file_bytes "$package/TRANSIT.DAT" Y
    size=$(stat -c %s "$package/CASES/SAMPLE$extension")
    [ "$size" -ge "$length" ] || fail "the saved data file has $size bytes, not $length"
else
    wait_for_exit
    expect_eq "the launcher's exit status" "$EXIT_STATUS" 0
fi
