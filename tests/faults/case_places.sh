#!/bin/bash
# Where a form finds its case and where its save lands. A drive that is no letter is used as
# stored (drive 1 is CASEDESK_DRIVE_1's directory, or the current one); a directory, FIFO or
# socket at the data file's name is refused in the one words for all of them; and a drive's
# directory or the case directory moved away while the form is open (an empty one made in its
# place) still gets the save in the file that was loaded, or, when that file was removed too, the
# copy of what was typed beside where it is now.
source "$(dirname "$0")/../e2e/lib.sh"
source "$E2E_SOURCE_DIR/tests/faults/faults_lib.sh"

learn_new_record "$E2E_TMP/learn"
package=$E2E_TMP/package
store=$E2E_TMP/store
name="C:\\CASES\\SAMPLE.I13 (./CASES/SAMPLE.I13)"
not_regular="WAGEPLAN: cannot open $name: is not a regular file"
move_store() { mv "$store" "$store.moved" && mkdir -p "$store/CASES"; }
move_cases() { mv "$package/CASES" "$package/CASES.OLD" && mkdir "$package/CASES"; }
move_cases_and_remove() { move_cases && rm "$package/CASES.OLD/SAMPLE.I13"; }
# A socket of its own at the name (perl is part of every Debian system).
socket_at() { perl -MIO::Socket::UNIX -e 'IO::Socket::UNIX->new(Local => $ARGV[0], Listen => 1) or die' "$1"; }
# What | made in the package first | the form's environment | done before Esc | how it ends |
# message | files afterwards, as FILE=STATE (file_is) below the test's directory, separated by ";".
# The store is a drive's directory given by its absolute path, as a shared case store is.
cases=(
    "drive 1 with its variable|printf '%s' \"\$(record_of_setup 1 'CASES\\' SAMPLE)\" >SETUP.DAT|CASEDESK_DRIVE_1=$store||handed back||store/CASES/SAMPLE.I13=new;package/CASES/SAMPLE.I13=old"
    "drive 1 without it|printf '%s' \"\$(record_of_setup 1 'CASES\\' SAMPLE)\" >SETUP.DAT|||handed back||package/CASES/SAMPLE.I13=new;store/CASES/SAMPLE.I13=old"
    "a directory at the name|rm CASES/SAMPLE.I13 && mkdir CASES/SAMPLE.I13|||status 1|$not_regular|"
    "a FIFO at the name|rm CASES/SAMPLE.I13 && mkfifo CASES/SAMPLE.I13|||status 1|$not_regular|"
    "a socket at the name|rm CASES/SAMPLE.I13 && socket_at CASES/SAMPLE.I13|||status 1|$not_regular|"
    "the drive's directory moved||CASEDESK_DRIVE_C=$store|move_store|handed back||store.moved/CASES/SAMPLE.I13=new;store/CASES/SAMPLE.I13=missing"
    "the case directory moved|||move_cases|handed back||package/CASES.OLD/SAMPLE.I13=new;package/CASES/SAMPLE.I13=missing"
    "the case directory moved, the file removed|||move_cases_and_remove|status 1|WAGEPLAN: cannot save $name: not saved: the file was removed while the form was open; what was typed is in $package/CASES.OLD/SAMPLE.I13.unsaved|package/CASES.OLD/SAMPLE.I13.unsaved=record;package/CASES/SAMPLE.I13.unsaved=missing"
)
number=0
for entry in "${cases[@]}"; do
    IFS='|' read -r what setup environment BEFORE_ESC outcome message files <<<"$entry"
    number=$((number + 1))
    rm -rf "$package" "$store" "$store.moved"
    fault_package "$package"
    mkdir -p "$store/CASES"
    cp "$package/CASES/SAMPLE.I13" "$store/CASES/SAMPLE.I13"
    [ -n "$setup" ] && (cd "$package" && eval "$setup")
    run_form "places$number" "$package" "env $environment ./WAGEPLAN"
    expect_run "$what" "$outcome" "$message"
    IFS=';' read -ra checks <<<"$files"
    for check in "${checks[@]}"; do
        expect_eq "$what: ${check%%=*}" "$(file_is "$E2E_TMP/${check%%=*}")" "${check#*=}"
    done
done
BEFORE_ESC=
