#!/bin/bash
# CASEFILL fills a case from JSON through the forms themselves. Each shape of input is typed in
# (CASEPRINT's export edited, and the short shape by name, by name and index, by number); a dry
# run lists what would change and changes nothing; a refused input is listed a line a problem with
# status 2, and leaves every file of the package as it was, as a case open in a form and a case
# directory that is not there do (status 1). The package is the demo's, its sample case filled in
# by make-demo.sh from scripts/sample-case.json; inputs are in in/ beside it.
source "$(dirname "$0")/../e2e/lib.sh"

package=$E2E_TMP/package
fresh_package() {
    rm -rf "$package"
    "$E2E_SOURCE_DIR/scripts/make-demo.sh" "$E2E_BUILD_DIR" "$package" >/dev/null ||
        fail "make-demo.sh could not lay out and fill the demo package"
}
# Every name in the package with its type and mode, and every file's digest.
digests() {
    (cd "$package" && find . -printf '%y %m %p\n' | sort && find . -type f -exec sha256sum {} + | sort -k2)
}
# COUNT bytes of FILE from OFFSET.
bytes_at() { dd if="$1" bs=1 skip="$2" count="$3" 2>/dev/null; }

fresh_package
pristine=$(digests)
mkdir "$E2E_TMP/in"

# The demo's case is filled in, and laying the demo out again keeps what is there.
(cd "$package" && ./CASEPRINT SECFACTS) | grep -qF 'NAME....>ROSA M. ALVAREZ' ||
    fail "the demo's sample case is not filled in"
"$E2E_SOURCE_DIR/scripts/make-demo.sh" "$E2E_BUILD_DIR" "$package" >/dev/null || fail "second layout"
expect_eq "the demo laid out again" "$(digests)" "$pristine"

i13=CASES/SAMPLE.I13
in3=CASES/SAMPLE.IN3
digits="an amount is a whole number of at most 10 digits (the form's numeric editor takes digits only)"
refused="CASEFILL: nothing was changed"
long=$(printf 'L%.0s' {1..51})
# FIRMLEDG's export with the other accounting method, as in/input.json.
to_cash() {
    ./CASEPRINT --format json FIRMLEDG |
        sed 's/"accountingMethod": "accrual"/"accountingMethod": "cash"/' >../in/input.json
}
# What | made first, in the package | the input, in/input.json | CASEFILL's arguments, run in the
# package | status | standard error, lines joined by \n | standard output, the same | a look at
# what it left, run in the package (none: every file as it was) | what the look prints.
cases=(
    "the short shape, by name and index||{\"WAGEPLAN\": {\"rentOrMortgagePayment\": 1200, \"otherInsuranceText[1]\": \"VISION\"}}|--input ../in/input.json|0||WAGEPLAN C:\\CASES\\SAMPLE.I13: saved, 4 fields changed|bytes_at $i13 0 10 && bytes_at $i13 200 20|      1200VISION              "
    "the short shape, by number, on standard input||{\"firmledg\": {\"13\": 150000, \"14\": \"00161300\"}}|<../in/input.json|0||FIRMLEDG C:\\CASES\\SAMPLE.IN3: saved, 2 fields changed|bytes_at $in3 135 30|    150000    161300    -11300"
    "an export with another accounting method|to_cash||--input=../in/input.json|0||FIRMLEDG C:\\CASES\\SAMPLE.IN3: saved, 2 fields changed|bytes_at $in3 13 2|X "
    "an export as it is|./CASEPRINT --format json >../in/input.json||--input ../in/input.json|0||WAGEPLAN C:\\CASES\\SAMPLE.I13: no change, not saved\\nBIZLEDGR C:\\CASES\\SAMPLE.IN2: no change, not saved\\nSECFACTS C:\\CASES\\SAMPLE.EXA: no change, not saved\\nFIRMLEDG C:\\CASES\\SAMPLE.IN3: no change, not saved||"
    "only the form named||{\"WAGEPLAN\": {\"food\": 1}, \"FIRMLEDG\": {\"revenueAmount\": 1}}|--input ../in/input.json firmledg|0||FIRMLEDG C:\\CASES\\SAMPLE.IN3: saved, 2 fields changed|bytes_at $i13 70 10 && bytes_at $in3 135 10|       620         1"
    "a new case beside the sample||{\"BIZLEDGR\": {\"incomeSource\": \"TUTORING\"}}|--case C:\\\\CASES\\\\JONES --input ../in/input.json|0||BIZLEDGR C:\\CASES\\JONES.IN2: saved, 1 field changed|stat -c %s CASES/JONES.IN2 && bytes_at CASES/JONES.IN2 0 8|580 TUTORING"
    "a dry run||{\"WAGEPLAN\": {\"food\": 600, \"otherIncomeDescription\": \"\"}}|--dry-run --input ../in/input.json|0||WAGEPLAN C:\\CASES\\SAMPLE.I13: 4 fields would change\\n  field 10 food: 620 -> 600\\n  field 44 otherIncomeDescription: \"NET WAGES AS A DENTAL ASSISTANT, RIVERSIDE CLINIC\" -> \"NONE\"\\n  field 93 ttlExpenses: 3415 -> 3395\\n  field 94 avlDisposable: 415 -> 435||"
    "a dry run of an export edited|to_cash||--dry-run --input ../in/input.json|0||FIRMLEDG C:\\CASES\\SAMPLE.IN3: 2 fields would change\\n  field 3 cashBasisBox: \"\" -> \"X\"\\n  field 4 accrualBox: \"X\" -> \"\"||"
    "every problem at once, beside a good value||{\"WAGEPLAN\": {\"food\": 12.5, \"clothing\": -3, \"water\": 12345678901, \"grossWages\": 1, \"otherInsuranceText\": \"X\", \"ttlIncome\": 5, \"otherInsuranceText[2]\": \"CAFÉ\", \"otherInsuranceText[3]\": \"☃\", \"monthlyExpenseText[1]\": \"$long\", \"rentOrMortgagePayment\": 1300}, \"CASEWEB\": {}, \"FIRMLEDG\": {\"accountingMethod\": \"both\"}}|--input ../in/input.json|2|CASEFILL: WAGEPLAN food: 12.5: $digits\\nCASEFILL: WAGEPLAN clothing: -3: $digits\\nCASEFILL: WAGEPLAN water: 12345678901: $digits\\nCASEFILL: WAGEPLAN grossWages: 1: the form has no such field\\nCASEFILL: WAGEPLAN otherInsuranceText: \"X\": several fields have this name: otherInsuranceText[1] to otherInsuranceText[3]\\nCASEFILL: WAGEPLAN ttlIncome: 5: the form computes this field itself\\nCASEFILL: WAGEPLAN otherInsuranceText[2]: \"CAFÉ\": 'É' is not a character the form's text editor takes\\nCASEFILL: WAGEPLAN otherInsuranceText[3]: \"☃\": \"☃\" is no character of code page 437, the forms' own\\nCASEFILL: WAGEPLAN monthlyExpenseText[1]: \"$long\": longer than the field's width of 50\\nCASEFILL: CASEWEB: no such form (WAGEPLAN, BIZLEDGR, SECFACTS, FIRMLEDG)\\nCASEFILL: FIRMLEDG accountingMethod: \"both\": takes \"cash\" or \"accrual\"\\n$refused|||"
    "an export whose text and value disagree||{\"forms\": [{\"program\": \"BIZLEDGR\", \"fields\": [{\"field\": 2, \"name\": \"incomeAmount\", \"value\": 100, \"text\": \"       200\"}, {\"field\": 3, \"name\": \"rent\", \"value\": 1}]}]}|--input ../in/input.json|2|CASEFILL: BIZLEDGR rent: 1: field 3 is advertising, not rent\\nCASEFILL: BIZLEDGR incomeAmount: value 100 and text \"       200\" disagree\\n$refused|||"
    "a header field||{\"SECFACTS\": {\"formTag\": \"XXXXXX\"}}|--input ../in/input.json|2|CASEFILL: SECFACTS formTag: \"XXXXXX\": a header field, which nothing types\\n$refused|||"
    "a key given twice||{\"WAGEPLAN\": {\"food\": 1, \"food\": 2}}|--input ../in/input.json|2|CASEFILL: WAGEPLAN: \"food\" is given twice\\n$refused|||"
    "not JSON||{\"WAGEPLAN\": {\"food\": 1,\n  \"clothing\": }}|--input ../in/input.json|2|CASEFILL: the input is not JSON: line 2, column 15: syntax error while parsing value - unexpected '}'; expected '[', '{', or a literal\\n$refused|||"
    "a case directory that is not there||{\"WAGEPLAN\": {\"food\": 1}}|--case C:\\\\NOWHERE\\\\JONES --input ../in/input.json|1|CASEFILL: cannot open C:\\NOWHERE\\JONES.I13 (./NOWHERE/JONES.I13): No such file or directory|||"
    "a dry run there||{\"WAGEPLAN\": {\"food\": 1}}|--dry-run --case C:\\\\NOWHERE\\\\JONES --input ../in/input.json|1|CASEFILL: cannot open C:\\NOWHERE\\JONES.I13 (./NOWHERE/JONES.I13): No such file or directory|||"
    "an input that is not there|||--input ../in/none.json|1|CASEFILL: cannot read ../in/none.json: No such file or directory|||"
    "a wrong option|||--format json|2|CASEFILL: unknown option \"--format\"\\nTry 'CASEFILL --help'.|||"
)
for entry in "${cases[@]}"; do
    IFS='|' read -r what setup input arguments status message output look seen <<<"$entry"
    rm -f "$E2E_TMP/in/input.json"
    [ -n "$input" ] && printf '%b' "$input" >"$E2E_TMP/in/input.json"
    (cd "$package" && eval "$setup" && eval "./CASEFILL $arguments") \
        >"$E2E_TMP/stdout" 2>"$E2E_TMP/stderr"
    expect_eq "$what: status" "$?" "$status"
    expect_eq "$what: message" "$(sed -z 's/\n$//; s/\n/\\n/g' "$E2E_TMP/stderr")" "$message"
    expect_eq "$what: output" "$(sed -z 's/\n$//; s/\n/\\n/g' "$E2E_TMP/stdout")" "$output"
    if [ -n "$look" ]; then
        expect_eq "$what: what it left" "$(cd "$package" && eval "$look" | tr '\0' . | paste -sd ' ')" "$seen"
        fresh_package
    else
        expect_eq "$what: the package" "$(digests)" "$pristine"
    fi
done

# A form open on the case: nothing is saved, not even the form that is not open, and the message
# is the lock's. The form's editor lock is an open file description's write lock at 1 GiB.
inode=$(stat -c %i "$package/$in3")
locked() { grep -qE "OFDLCK +ADVISORY +WRITE .*:$inode 1073741824 1073741824\$" /proc/locks; }
start_session lock "$package" ./FIRMLEDG
wait_until locked || fail "FIRMLEDG took no lock on its data file"
printf '{"WAGEPLAN": {"food": 1}, "FIRMLEDG": {"revenueAmount": 1}}' >"$E2E_TMP/in/input.json"
(cd "$package" && ./CASEFILL --input ../in/input.json) >"$E2E_TMP/stdout" 2>"$E2E_TMP/stderr"
expect_eq "a form open on the case: status" "$?" 1
expect_eq "a form open on the case: message" "$(cat "$E2E_TMP/stderr")" \
    "CASEFILL: cannot open C:\\CASES\\SAMPLE.IN3 (./CASES/SAMPLE.IN3): this case is open in another program; close it there first"
expect_eq "a form open on the case: output" "$(cat "$E2E_TMP/stdout")" ""
expect_eq "a form open on the case: the package" "$(digests)" "$pristine"
stop_session
