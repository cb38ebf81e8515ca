#!/bin/bash
# Lays out a package directory that can be used at once: what `cmake --install` puts in a package
# (the form programs, the launcher, CASEPRINT, CASEFILL and the help files), a "SETUP.DAT" that
# selects the sample case C:\CASES\SAMPLE, and the directory CASES/ with that case's four forms
# filled in by CASEFILL from scripts/sample-case.json (an invented debtor).
#
#   scripts/make-demo.sh [--empty-case] BUILD_DIR [DEMO_DIR]     (DEMO_DIR defaults to ./demo)
#
# --empty-case leaves the sample case without data, as the tests want their packages. The case is
# filled only while CASES/ holds no file of it, so re-running refreshes the programs and help
# files and keeps everything else: the case data in CASES/, and "SETUP.DAT" and "TRANSIT.DAT" as
# the programs left them. Run the package with
#   cd DEMO_DIR && ./CASEDESK.EXE
set -euo pipefail

usage() {
    echo "usage: $0 [--empty-case] BUILD_DIR [DEMO_DIR]" >&2
    exit 2
}

fill_sample=true
if [ "${1:-}" = --empty-case ]; then
    fill_sample=false
    shift
fi
if [ $# -lt 1 ] || [ $# -gt 2 ]; then usage; fi
build_dir=$1
demo_dir=${2:-demo}
sample_json=$(cd "$(dirname "$0")" && pwd)/sample-case.json
[ -d "$build_dir/bin" ] || { echo "$0: $build_dir/bin: no such directory (build first)" >&2; exit 1; }
[ -x "$build_dir/tools/setup_record" ] || { echo "$0: $build_dir/tools/setup_record is not built" >&2; exit 1; }

# The package as the install rule lays it out, staged first: the list of what a package holds is
# the build's alone. A stage of its own, since tests lay out packages side by side.
stage=$(mktemp -d "${TMPDIR:-/tmp}/package-stage.XXXXXX")
trap 'rm -rf "$stage"' EXIT
cmake --install "$build_dir" --prefix "$stage" >/dev/null ||
    { echo "$0: cannot lay out the package from $build_dir (is everything built?)" >&2; exit 1; }

mkdir -p "$demo_dir/CASES"

# Copied beside the old file and renamed over it: a program that is running from the package
# keeps its own file, and a copy that fails half-way never replaces a good one.
install_copy() {
    local source=$1 target=$2
    cp -p "$source" "$target.new"
    mv -f "$target.new" "$target"
}

for file in "$stage"/*; do
    install_copy "$file" "$demo_dir/$(basename "$file")"
done

if [ ! -e "$demo_dir/SETUP.DAT" ]; then
    "$build_dir/tools/setup_record" C 'CASES\' SAMPLE >"$demo_dir/SETUP.DAT.new"
    mv "$demo_dir/SETUP.DAT.new" "$demo_dir/SETUP.DAT"
fi

# The forms' own names match without regard to case, so any file "SAMPLE.*" there is the user's.
if $fill_sample && [ -z "$(find "$demo_dir/CASES" -maxdepth 1 -iname 'SAMPLE.*' -print -quit)" ]; then
    # Drive C is the package directory here, whatever the environment names, as CASES/ above is.
    (cd "$demo_dir" && env -u CASEDESK_DRIVE_C ./CASEFILL --case 'C:\CASES\SAMPLE' \
        --input "$sample_json" >/dev/null) ||
        { echo "$0: the sample case could not be filled in" >&2; exit 1; }
fi

echo "package in $demo_dir: cd $demo_dir && ./CASEDESK.EXE"
