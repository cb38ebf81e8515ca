#!/bin/bash
# A save that fails, or is killed, at any of its calls leaves WAGEPLAN's data file with the old
# record or the new one, never a mixture, and says which: strace makes one call of the save fail
# (or delivers a signal at it). Each run checks the file's bytes, how the program ended, its one
# message, the terminal it left, and whether CASEDESK.EXE ran.
source "$(dirname "$0")/lib.sh"
source "$E2E_SOURCE_DIR/tests/faults/faults_lib.sh"

if ! command -v strace >/dev/null || ! strace -o /dev/null true 2>/dev/null; then
    echo "SKIP: strace is missing or may not trace here"
    exit 77
fi

# Every call that can be made to fail must be traced too.
traced=fallocate,pwrite64,fsync,close
learn_new_record "$E2E_TMP/learn"
count_closes "$E2E_TMP/count"

at_as_it_was="WAGEPLAN: cannot save C:\\CASES\\SAMPLE.I13 (./CASES/SAMPLE.I13): not saved, the file is as it was"
unconfirmed="WAGEPLAN: check C:\\CASES\\SAMPLE.I13 (./CASES/SAMPLE.I13): saved, but the disk did not confirm it"
# strace's inject argument | how the program ends | the data file afterwards | writes of the
# record (never a second to finish or retry the first) | its message.
cases=(
    "pwrite64:error=ENOSPC|status 1|old|1|$at_as_it_was (write: No space left on device)"
    "pwrite64:error=EIO|status 1|old|1|$at_as_it_was (write: Input/output error)"
    "pwrite64:error=EDQUOT|status 1|old|1|$at_as_it_was (write: Disk quota exceeded)"
    "fallocate:error=ENOSPC|status 1|old|0|$at_as_it_was (reserve: No space left on device)"
    "fallocate:error=EDQUOT|status 1|old|0|$at_as_it_was (reserve: Disk quota exceeded)"
    # A file system that cannot reserve ahead still saves.
    "fallocate:error=EOPNOTSUPP|handed back|new|1|"
    "fsync:error=ENOSPC|status 1|new|1|$unconfirmed (fsync: No space left on device)"
    "fsync:error=EIO|status 1|new|1|$unconfirmed (fsync: Input/output error)"
    "fsync:error=EDQUOT|status 1|new|1|$unconfirmed (fsync: Disk quota exceeded)"
    "close:error=ENOSPC:when=$CLOSE_NUMBER|status 1|new|1|$unconfirmed (close: No space left on device)"
    "close:error=EIO:when=$CLOSE_NUMBER|status 1|new|1|$unconfirmed (close: Input/output error)"
    "close:error=EDQUOT:when=$CLOSE_NUMBER|status 1|new|1|$unconfirmed (close: Disk quota exceeded)"
    # An interrupted close has closed the file all the same.
    "close:error=EINTR:when=$CLOSE_NUMBER|handed back|new|1|"
    # The file size limit's signal is ignored while saving: the write says EFBIG instead.
    "pwrite64:signal=XFSZ|handed back|new|1|"
)
for entry in "${cases[@]}"; do
    IFS='|' read -r inject outcome file writes message <<<"$entry"
    package=$E2E_TMP/${inject//[:=]/-}
    fault_package "$package"
    run_form "${inject//[:=]/-}" "$package" \
        "$STRACE -P $package/CASES/SAMPLE.I13 -o $package/trace \
-e trace=$traced -e inject=$inject ./WAGEPLAN"
    expect_run "$inject" "$outcome" "$message"
    expect_eq "$inject: data file" "$(file_is "$package/CASES/SAMPLE.I13")" "$file"
    expect_eq "$inject: CASEDESK.EXE" "$RAN" "$([ "$outcome" = "handed back" ] && echo ran || echo "not run")"
    expect_eq "$inject: writes of the record" "$(grep -c '^pwrite64(.*, 1560, 0)' "$package/trace")" \
        "$writes"
done

# Killed at each call of the save: before the one write the file is as it was, after it the new
# record is there whole. Nothing can restore the terminal after SIGKILL, so it is not checked.
cases=(
    "fallocate|old"
    "pwrite64|old"
    "fsync|new"
    "close:when=$CLOSE_NUMBER|new"
)
for entry in "${cases[@]}"; do
    IFS='|' read -r call file <<<"$entry"
    inject=${call%%:*}:signal=KILL${call#"${call%%:*}"}
    package=$E2E_TMP/kill-${call%%:*}
    fault_package "$package"
    run_form "kill-${call%%:*}" "$package" \
        "$STRACE -P $package/CASES/SAMPLE.I13 -o $package/trace \
-e trace=$traced -e inject=$inject ./WAGEPLAN"
    echo "  $inject: $OUTCOME"
    expect_eq "$inject: how it ended" "$OUTCOME" "signal 9"
    expect_eq "$inject: data file" "$(file_is "$package/CASES/SAMPLE.I13")" "$file"
    expect_eq "$inject: CASEDESK.EXE" "$RAN" "not run"
    expect_eq "$inject: TRANSIT.DAT" "$(ls "$package/TRANSIT.DAT" 2>/dev/null)" ""
done
