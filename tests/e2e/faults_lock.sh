#!/bin/bash
# One editor per case: while one WAGEPLAN has the case open (on a terminal of its own, under
# script), a second one on the same case ends at once with one message and status 1, touching
# neither the data file nor "TRANSIT.DAT" and starting nothing. Killing the first releases the
# case, and a form that hands back leaves no lock to the program it starts.
source "$(dirname "$0")/lib.sh"
source "$E2E_SOURCE_DIR/tests/faults/faults_lib.sh"

command -v script >/dev/null || { echo "SKIP: script (util-linux) is not installed"; exit 77; }

package=$E2E_TMP/package
fault_package "$package"
data=$package/CASES/SAMPLE.I13
inode=$(stat -c %i "$data")
# The editor's lock as /proc/locks lists it: an open file description's write lock on the byte
# at 1 GiB of the data file.
locked() { grep -qE "OFDLCK +ADVISORY +WRITE .*:$inode 1073741824 1073741824\$" /proc/locks; }

# The first editor reads its keys from a FIFO that this test holds open and never writes. The
# command script hands to its shell execs, so that WAGEPLAN is script's child whichever shell
# that is (dash forks for a lone command where bash does not).
mkfifo "$E2E_TMP/keys"
(cd "$package" && exec env TERM=xterm-256color script -qfec 'exec ./WAGEPLAN' /dev/null) \
    <"$E2E_TMP/keys" >/dev/null 2>&1 &
holder_script=$!
exec 9>"$E2E_TMP/keys"
wait_until locked || fail "the first WAGEPLAN took no lock on its data file"
holder=$(pgrep -P "$holder_script" -x WAGEPLAN) || fail "the first WAGEPLAN is not script's child"

printf 'N' >"$package/TRANSIT.DAT"
run_form second "$package" ./WAGEPLAN
expect_run "second editor" "status 1" \
    "WAGEPLAN: cannot open C:\\CASES\\SAMPLE.I13 (./CASES/SAMPLE.I13): this case is open in another program; close it there first"
expect_eq "second editor: CASEDESK.EXE" "$RAN" "not run"
expect_eq "second editor: data file" "$(file_is "$data")" old
expect_file_bytes "$package/TRANSIT.DAT" N

# A killed holder leaves no lock behind.
kill -KILL "$holder"
wait "$holder_script"
exec 9>&-
wait_until sh -c "! grep -q ':$inode ' /proc/locks" || fail "the killed editor's lock stayed"
learn_new_record "$E2E_TMP/learn"
# While the launcher runs in the form's place: the form closed the file before starting it.
locks_after_hand_back() { LOCKS=$(grep -c ":$inode " /proc/locks); }
AFTER_END=locks_after_hand_back
run_form after-kill "$package" ./WAGEPLAN
expect_eq "after the first was killed" "$OUTCOME" "handed back"
expect_eq "after the first was killed: data file" "$(file_is "$data")" new
expect_eq "locks left to CASEDESK.EXE" "$LOCKS" 0
