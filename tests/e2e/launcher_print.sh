#!/bin/bash
# The launcher's Print line in a package laid out by `cmake --install`: Enter on Print asks which
# of the forms the case has to print; all of them go into the PDF beside the case's data files,
# one of them into a PDF of its own beside it, and the menu shows where it went; for a case with no
# form it says why there is none, without asking. The case's files stay as they were.
# shellcheck disable=SC1003  # a backslash at the end of a quoted DOS directory
source "$(dirname "$0")/lib.sh"

if ! command -v pdfinfo >/dev/null; then
    echo "SKIP: poppler-utils (pdfinfo) is not installed"
    exit 77
fi

package=$E2E_TMP/package
cmake --install "$E2E_BUILD_DIR" --prefix "$package" >/dev/null || fail "cmake --install failed"
for file in WAGEPLAN BIZLEDGR SECFACTS FIRMLEDG CASEDESK.EXE CASEPRINT; do
    [ -x "$package/$file" ] || fail "$file is not installed as a program"
done
for help_file in "$E2E_BUILD_DIR"/help/*.OVL; do
    cmp -s "$help_file" "$package/$(basename "$help_file")" || fail "$(basename "$help_file") is not installed"
done

mkdir "$package/CASES"
record_of_setup C 'CASES\' SAMPLE >"$package/SETUP.DAT"
# Two pages each: a new FIRMLEDG record (shown with its defaults) and a short BIZLEDGR one.
printf 'X' >"$package/CASES/SAMPLE.IN3"
printf '%-40s%10s' 'CONSULTING FEES' 4500 >"$package/CASES/SAMPLE.IN2"
cp "$package/CASES/SAMPLE.IN2" "$E2E_TMP/SAMPLE.IN2.before"

# Cells 3 to 12 of a menu line highlighted (black on light grey).
highlighted() {
    row_colours "$1"
    [ "${ROW_FG:2:10}${ROW_BG:2:10}" = 00000000007777777777 ]
}

start_session print "$package" ./CASEDESK.EXE
wait_for_text "CASE AND FORM SELECTION" 3
expect_eq "the Print line" "$(row_text 17)" \
    "$(printf '%-80s' "   Print      THE CASE'S FORMS AS A PDF FILE")"
send Down Down Down Down
wait_until highlighted 17 || fail "Print is not highlighted"
send Enter
wait_for_text "Print which forms?" 24
expect_eq "the forms to print" "$(row_text 24)" \
    "$(printf '%-80s' '  Print which forms?   All   BIZLEDGR   FIRMLEDG')"
send Enter
pdf=$package/CASES/SAMPLE.PDF
wait_for_text "PDF written to $pdf" 24
expect_eq "pages of the PDF" "$(pdfinfo "$pdf" | sed -n 's/^Pages: *//p')" 4
pdftotext -layout "$pdf" - | grep -q 'SOURCE..>CONSULTING FEES' || fail "BIZLEDGR's page is not in the PDF"
pdftotext -layout "$pdf" - | grep -q 'Beginning Date.>NONE' || fail "FIRMLEDG's defaults are not in the PDF"
cp "$pdf" "$E2E_TMP/SAMPLE.PDF.before"

# One form: its pages alone, in a PDF of its own; the case's stays.
send Enter
wait_for_text "Print which forms?" 24
send Right Enter
one_pdf=$package/CASES/SAMPLE.BIZLEDGR.PDF
wait_for_text "PDF written to $one_pdf" 24
expect_eq "pages of BIZLEDGR's PDF" "$(pdfinfo "$one_pdf" | sed -n 's/^Pages: *//p')" 2
pdftotext -layout "$one_pdf" - | grep -q 'SOURCE..>CONSULTING FEES' || fail "BIZLEDGR's page is not in its PDF"
pdftotext -layout "$one_pdf" - | grep -q 'Beginning Date' && fail "FIRMLEDG is in BIZLEDGR's PDF"
cmp -s "$pdf" "$E2E_TMP/SAMPLE.PDF.before" || fail "the case's PDF changed"

# The case as edited on the menu, which has no form yet.
send Up Up Up Up Up End
send_text 2
wait_for_text 'C:\CASES\SAMPLE2' 10
send Down Down Down Down Down Enter
wait_for_text 'Not printed: C:\CASES\SAMPLE2: the case has no data file of any form' 24
[ -e "$package/CASES/SAMPLE2.PDF" ] && fail "a PDF was written for a case without forms"

send Escape
wait_for_exit
expect_eq "exit status" "$EXIT_STATUS" 0
expect_file_bytes "$package/CASES/SAMPLE.IN3" X
cmp -s "$package/CASES/SAMPLE.IN2" "$E2E_TMP/SAMPLE.IN2.before" || fail "SAMPLE.IN2 changed"
expect_eq "files in the case directory" "$(ls "$package/CASES" | tr '\n' ' ')" \
    "SAMPLE.BIZLEDGR.PDF SAMPLE.IN2 SAMPLE.IN3 SAMPLE.PDF "
