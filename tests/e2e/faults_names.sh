#!/bin/bash
# Names stay inside the drive, and a save never lands on a file that is not the one loaded. A
# symbolic link that leads out of the drive (absolute, climbing, dangling, or the case directory
# itself) is refused before the form loads; one that stays inside is followed; a dangling one is
# never followed to make a file. A data file renamed over or removed while the form is open is
# left as it is, and what was typed goes to a file beside it. Drive C is the package directory;
# outside/ lies beside it.
source "$(dirname "$0")/lib.sh"
source "$E2E_SOURCE_DIR/tests/faults/faults_lib.sh"

learn_new_record "$E2E_TMP/learn"
outside=$E2E_TMP/outside
name="C:\\CASES\\SAMPLE.I13 (./CASES/SAMPLE.I13)"
refused="WAGEPLAN: cannot open $name: a symbolic link on the way is absolute or leads out of the drive"
kept="what was typed is in ./CASES/SAMPLE.I13.unsaved"
replace() { printf OTHER >"$package/CASES/NEW.TMP" && mv "$package/CASES/NEW.TMP" "$package/CASES/SAMPLE.I13"; }
remove() { rm "$package/CASES/SAMPLE.I13"; }
# What | made in the package before | done before Esc | how it ends | message | files afterwards,
# as FILE=STATE (file_is) separated by ";".
cases=(
    "absolute link out|ln -sf $outside/PRIVATE.I13 CASES/SAMPLE.I13||status 1|$refused|outside/PRIVATE.I13=old"
    "link climbing out|ln -sf ../../outside/PRIVATE.I13 CASES/SAMPLE.I13||status 1|$refused|outside/PRIVATE.I13=old"
    "dangling link out|ln -sf ../../outside/MADE.I13 CASES/SAMPLE.I13||status 1|$refused|outside/MADE.I13=missing"
    "case directory a link out|rm -r CASES && ln -s ../outside CASES||status 1|$refused|outside/PRIVATE.I13=old"
    "dangling link inside|ln -sf NOTHING.I13 CASES/SAMPLE.I13||status 1|WAGEPLAN: cannot open $name: is a symbolic link to a file that does not exist|package/CASES/NOTHING.I13=missing"
    "link inside|mv CASES/SAMPLE.I13 CASES/REAL.I13 && ln -s REAL.I13 CASES/SAMPLE.I13||handed back||package/CASES/SAMPLE.I13=link to REAL.I13, new"
    "case directory a link inside|mv CASES DATA && ln -s DATA CASES||handed back||package/DATA/SAMPLE.I13=new"
    "renamed over while open||replace|status 1|WAGEPLAN: cannot save $name: not saved over the file that took its place while the form was open; $kept|package/CASES/SAMPLE.I13=other;package/CASES/SAMPLE.I13.unsaved=record"
    "removed while open||remove|status 1|WAGEPLAN: cannot save $name: not saved: the file was removed while the form was open; $kept|package/CASES/SAMPLE.I13=missing;package/CASES/SAMPLE.I13.unsaved=record"
)
number=0
for entry in "${cases[@]}"; do
    IFS='|' read -r what setup BEFORE_ESC outcome message files <<<"$entry"
    number=$((number + 1))
    rm -rf "$E2E_TMP/package" "$outside"
    package=$E2E_TMP/package
    fault_package "$package"
    mkdir "$outside"
    cp "$package/CASES/SAMPLE.I13" "$outside/PRIVATE.I13"
    cp "$package/CASES/SAMPLE.I13" "$outside/SAMPLE.I13"
    [ -n "$setup" ] && (cd "$package" && eval "$setup")
    run_form "names$number" "$package" ./WAGEPLAN
    expect_run "$what" "$outcome" "$message"
    expect_eq "$what: CASEDESK.EXE" "$RAN" "$([ "$outcome" = "handed back" ] && echo ran || echo "not run")"
    IFS=';' read -ra checks <<<"$files"
    for check in "${checks[@]}"; do
        expect_eq "$what: ${check%%=*}" "$(file_is "$E2E_TMP/${check%%=*}")" "${check#*=}"
    done
    # Nothing new beside the package but what the case put there.
    expect_eq "$what: beside the package" "$(ls "$outside" | tr '\n' ' ')" "PRIVATE.I13 SAMPLE.I13 "
done
BEFORE_ESC=
