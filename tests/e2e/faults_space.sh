#!/bin/bash
# A write that goes only part of the way (a disk filling up in the middle of it, the file size
# limit of `ulimit -f`) never leaves WAGEPLAN's record half new without saying so: the bytes that
# went in are put back, a new case's file is cut back to empty, and the one message says what the
# file holds. A library preloaded into the program cuts the write short.
source "$(dirname "$0")/lib.sh"
source "$E2E_SOURCE_DIR/tests/faults/faults_lib.sh"

learn_new_record "$E2E_TMP/learn"
file="WAGEPLAN: cannot save C:\\CASES\\SAMPLE.I13 (./CASES/SAMPLE.I13)"
short="write: only 780 of 1560 bytes were written"
shim="env LD_PRELOAD=$SHORT_WRITE FAULT_SHORT_WRITE=780"
# The case's file before ("old" or "none") | the command | the data file afterwards | message.
cases=(
    "old|$shim ./WAGEPLAN|old|$file: not saved, the file is as it was ($short)"
    "none|$shim ./WAGEPLAN|empty|$file: not saved, the file is as it was ($short)"
    # The device fails after the short write, so the old bytes cannot go back: said so.
    "old|$shim FAULT_THEN=EIO ./WAGEPLAN|torn at 780|$file: not saved, and its first 780 bytes may be new: they could not be put back ($short; put back: Input/output error)"
    # ulimit -f counts in blocks of 1024 bytes: the record's 1560 do not fit.
    "old|bash -c 'ulimit -f 1 && exec ./WAGEPLAN'|old|$file: not saved, the file is as it was (reserve: File too large)"
    "none|bash -c 'ulimit -f 1 && exec ./WAGEPLAN'|empty|$file: not saved, the file is as it was (reserve: File too large)"
)
number=0
for entry in "${cases[@]}"; do
    IFS='|' read -r before command after message <<<"$entry"
    number=$((number + 1))
    what="$number: $command on ${before/none/a new case}"
    package=$E2E_TMP/case$number
    fault_package "$package"
    cp "$E2E_BUILD_DIR/tests/faults/WAGEPLAN_SHARED" "$package/WAGEPLAN"  # the preload reaches it
    [ "$before" = none ] && rm "$package/CASES/SAMPLE.I13"
    run_form "space$number" "$package" "$command"
    expect_run "$what" "status 1" "$message"
    expect_eq "$what: CASEDESK.EXE" "$RAN" "not run"
    if [ "$after" = "torn at 780" ]; then
        expect_file_bytes "$package/CASES/SAMPLE.I13" "${NEW:0:780}${OLD:780}$TAIL"
    else
        expect_eq "$what: data file" "$(file_is "$package/CASES/SAMPLE.I13")" "$after"
    fi
done
