#!/bin/bash
# On a 64 KiB tmpfs that is full, WAGEPLAN still saves a case whose file is there (its record's
# bytes are already allocated), and a new case fails before anything is written, leaving the
# empty file it made: one message, status 1, the terminal normal, CASEDESK.EXE not started. The
# mount is made in a private mount namespace that the whole test runs in (root only).
if [ -z "${FAULTS_NAMESPACE:-}" ]; then
    if ! unshare -m --propagation private true 2>/dev/null; then
        echo "SKIP: needs root and unshare -m to mount a tmpfs"
        exit 77
    fi
    FAULTS_NAMESPACE=1 exec unshare -m --propagation private bash "$0" "$@"
fi
source "$(dirname "$0")/lib.sh"
source "$E2E_SOURCE_DIR/tests/faults/faults_lib.sh"

learn_new_record "$E2E_TMP/learn"
# The case's file before ("old" or "none") | how the program ends | the data file afterwards |
# what the message says it holds.
cases=(
    "old|handed back|new|"
    "none|status 1|empty|not saved, the file is as it was (reserve: No space left on device)"
)
for entry in "${cases[@]}"; do
    IFS='|' read -r before outcome after holds <<<"$entry"
    what="full disk, ${before/none/a new case}"
    package=$E2E_TMP/$before
    fault_package "$package"
    # Drive C is the tmpfs; the package directory (and so "TRANSIT.DAT") is not on it.
    drive=$E2E_TMP/tmpfs-$before
    mkdir -p "$drive"
    mount -t tmpfs -o size=64k tmpfs "$drive" || fail "cannot mount a tmpfs"
    mkdir "$drive/CASES"
    [ "$before" = old ] && cp "$package/CASES/SAMPLE.I13" "$drive/CASES/"
    head -c 1M /dev/zero >"$drive/FILLER" 2>/dev/null
    expect_eq "$what: room left" "$(df --output=avail -B1 "$drive" | tail -n 1 | tr -d ' ')" 0
    run_form "full-$before" "$package" "env CASEDESK_DRIVE_C=$drive ./WAGEPLAN"
    result=$(file_is "$drive/CASES/SAMPLE.I13")
    umount "$drive"
    message=${holds:+"WAGEPLAN: cannot save C:\\CASES\\SAMPLE.I13 ($drive/CASES/SAMPLE.I13): $holds"}
    expect_run "$what" "$outcome" "$message"
    expect_eq "$what: CASEDESK.EXE" "$RAN" "$([ "$outcome" = "handed back" ] && echo ran || echo "not run")"
    expect_eq "$what: data file" "$result" "$after"
done
