#!/bin/bash
# CASEPRINT's output never lands where it should not. An output that is a file CASEPRINT reads or
# one of the package or the case is refused (status 2) under whatever name it is given; a device
# or a FIFO is written where it is, never replaced; a file keeps its mode, owner and every one of
# its names; a write that fails (the file size limit, a full device, a closed standard output)
# says so with status 1 and leaves the old output and no temporary file. The package's files stay
# as they were in every case. Outputs go to out/ beside the package.
source "$(dirname "$0")/../e2e/lib.sh"

package=$E2E_TMP/package
out=$E2E_TMP/out
fresh_package() {
    rm -rf "$package" && make_package "$package"
    printf Y >"$package/TRANSIT.DAT"
    printf '%1560s' '' >"$package/CASES/SAMPLE.I13"
    printf '%-40s%10s' 'CONSULTING FEES' 4500 >"$package/CASES/SAMPLE.IN2"
    printf '%1429s' '' >"$package/CASES/SAMPLE.EXA"
    printf X >"$package/CASES/SAMPLE.IN3"
}
# Every name in the package with its type and mode, and every file's digest.
digests() {
    (cd "$package" && find . -printf '%y %m %p\n' | sort && find . -type f -exec sha256sum {} + | sort -k2)
}
fresh_package
pristine=$(digests)
(cd "$package" && ./CASEPRINT >"$E2E_TMP/doc") || fail "CASEPRINT cannot print the sample case"

# Runs the shell command line $1 where /dev is a tmpfs of its own with only what CASEPRINT needs,
# so that a CASEPRINT that replaced /dev/null or /dev/stdout would replace only these.
private_dev() {
    # shellcheck disable=SC2016  # $1 is expanded by the inner shell, which gets it as its own $1
    unshare -m sh -c 'mount -t tmpfs tmpfs /dev && mknod /dev/null c 1 3 && mknod /dev/urandom c 1 9 &&
        ln -s /proc/self/fd /dev/fd && ln -s /proc/self/fd/1 /dev/stdout && eval "$1"' sh "$1"
}
private_dev true 2>/dev/null && private_mounts=true || private_mounts=false

refused="choose another output"
long=$(printf 'L%.0s' {1..250})
owner=$([ "$(id -u)" = 0 ] && echo 1234:1234 || echo "$(id -u):$(id -g)")
# What | made first, in the package directory | CASEPRINT run there (standard output: ../stdout)
# | status | all of standard error, lines joined by \n | a look at what it left, run there
# | what that look prints, lines joined by a blank.
cases=(
    "a data file of the case||./CASEPRINT --output CASES/SAMPLE.I13|2|CASEPRINT: will not write CASES/SAMPLE.I13: it is the case's data file C:\\CASES\\SAMPLE.I13; $refused||"
    "a data file left out of the print||./CASEPRINT FIRMLEDG --output ./CASES/SAMPLE.EXA|2|CASEPRINT: will not write ./CASES/SAMPLE.EXA: it is the case's data file C:\\CASES\\SAMPLE.EXA; $refused||"
    "SETUP.DAT by another path||./CASEPRINT --output CASES/../SETUP.DAT|2|CASEPRINT: will not write CASES/../SETUP.DAT: it is the package's file SETUP.DAT; $refused||"
    "TRANSIT.DAT||./CASEPRINT --format json --output TRANSIT.DAT|2|CASEPRINT: will not write TRANSIT.DAT: it is the package's file TRANSIT.DAT; $refused||"
    "a help file||./CASEPRINT --output HELPSEC9.OVL|2|CASEPRINT: will not write HELPSEC9.OVL: it is the package's file HELPSEC9.OVL; $refused||"
    "a program||./CASEPRINT --format pdf --output BIZLEDGR|2|CASEPRINT: will not write BIZLEDGR: it is the package's file BIZLEDGR; $refused||"
    "CASEPRINT's own program|cp CASEPRINT ../out/PRINTER|../out/PRINTER --output ../out/PRINTER|2|CASEPRINT: will not write ../out/PRINTER: it is the program CASEPRINT itself; $refused|cmp CASEPRINT ../out/PRINTER|"
    "a hard link to SETUP.DAT|ln SETUP.DAT ../out/setup|./CASEPRINT --output ../out/setup|2|CASEPRINT: will not write ../out/setup: it is the package's file SETUP.DAT; $refused||"
    "a symbolic link to SETUP.DAT|ln -s ../package/SETUP.DAT ../out/setup|./CASEPRINT --output ../out/setup|2|CASEPRINT: will not write ../out/setup: it is the package's file SETUP.DAT; $refused|stat -c %F ../out/setup|symbolic link"
    "/dev/null||private_dev './CASEPRINT --output /dev/null && stat -c %F /dev/null >../out/type'|0||cat ../out/type|character special file"
    "a FIFO with a reader|mkfifo ../out/fifo|{ timeout 10 cat ../out/fifo >../out/got & } && ./CASEPRINT --output ../out/fifo|0||stat -c %F ../out/fifo && cmp ../out/got ../doc|fifo"
    "/dev/stdout, a file||private_dev './CASEPRINT --output /dev/stdout && stat -c %F /dev/stdout >../out/type'|0||cat ../out/type && cmp ../stdout ../doc|symbolic link"
    "/dev/stdout, a file appended to|printf old >../out/log|private_dev './CASEPRINT --output /dev/stdout >>../out/log'|0||head -c 3 ../out/log && cmp ../out/log <(printf old && cat ../doc)|old"
    "a file of mode 0600|printf old >../out/private && chmod 600 ../out/private && chown $owner ../out/private|./CASEPRINT --output ../out/private|0||stat -c %a:%u:%g ../out/private && cmp ../out/private ../doc|600:$owner"
    "a file with two names|printf old >../out/one && ln ../out/one ../out/two|./CASEPRINT --output ../out/one|0||stat -c %h ../out/one && cmp ../out/one ../doc && cmp ../out/two ../doc|2"
    "a name of 250 bytes||./CASEPRINT --output ../out/$long|0||cmp ../out/$long ../doc|"
    "a file over the size limit|printf old >../out/big|ulimit -f 1 && ./CASEPRINT --format pdf --output ../out/big|1|CASEPRINT: cannot write ../out/big: File too large|ls -A ../out && cat ../out/big|big old"
    "standard output over the size limit||ulimit -f 1 && ./CASEPRINT >../out/big|1|CASEPRINT: cannot write standard output: File too large||"
    "standard output closed||./CASEPRINT >&-|1|CASEPRINT: cannot write standard output: Bad file descriptor||"
    "a file with standard output closed||./CASEPRINT --output ../out/doc >&-|0||cmp ../out/doc ../doc|"
    "standard output full||./CASEPRINT >/dev/full|1|CASEPRINT: cannot write standard output: No space left on device||"
    "an empty case name||./CASEPRINT --case ''|2|CASEPRINT: no case name given to --case\\nTry 'CASEPRINT --help'.||"
)
for entry in "${cases[@]}"; do
    IFS='|' read -r what setup command status message look seen <<<"$entry"
    if [[ $command == private_dev* ]] && ! $private_mounts; then
        echo "note: '$what' not tested: no private mount namespace with device nodes here"
        continue
    fi
    rm -rf "$out" && mkdir "$out"
    # A reader the case starts in the background is waited for, so its file is whole.
    (cd "$package" && eval "$setup" && { eval "$command"; code=$?; wait; exit $code; }) \
        >"$E2E_TMP/stdout" 2>"$E2E_TMP/stderr"
    expect_eq "$what: status" "$?" "$status"
    expect_eq "$what: message" "$(sed -z 's/\n$//; s/\n/\\n/g' "$E2E_TMP/stderr")" "$message"
    expect_eq "$what: what it left" "$(cd "$package" && eval "$look" 2>&1 | paste -sd ' ')" "$seen"
    after=$(digests)
    expect_eq "$what: the package" "$after" "$pristine"
    # A case that spoilt the package spoils no other.
    [ "$after" = "$pristine" ] || fresh_package
    expect_eq "$what: temporary files" "$(find "$E2E_TMP" -name '.CP*')" ""
done
