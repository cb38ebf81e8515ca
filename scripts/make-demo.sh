#!/bin/bash
# Lays out a package directory that can be used at once: the four form programs, the launcher and
# CASEPRINT (copies from BUILD_DIR/bin), the help files the build wrote (BUILD_DIR/help/*.OVL), a
# "SETUP.DAT" that selects the sample case C:\CASES\SAMPLE, and the directory CASES/.
#
#   scripts/make-demo.sh BUILD_DIR [DEMO_DIR]     (DEMO_DIR defaults to ./demo)
#
# Re-running refreshes the programs and help files and keeps everything else: the case data in
# CASES/, and "SETUP.DAT" and "TRANSIT.DAT" as the programs left them. Run the package with
#   cd DEMO_DIR && ./CASEDESK.EXE
set -euo pipefail

readonly PROGRAMS=(WAGEPLAN BIZLEDGR SECFACTS FIRMLEDG CASEDESK.EXE CASEPRINT)

usage() {
    echo "usage: $0 BUILD_DIR [DEMO_DIR]" >&2
    exit 2
}

if [ $# -lt 1 ] || [ $# -gt 2 ]; then usage; fi
build_dir=$1
demo_dir=${2:-demo}
[ -d "$build_dir/bin" ] || { echo "$0: $build_dir/bin: no such directory (build first)" >&2; exit 1; }

missing=()
for program in "${PROGRAMS[@]}"; do
    [ -x "$build_dir/bin/$program" ] || missing+=("$program")
done
[ -x "$build_dir/tools/setup_record" ] || missing+=(tools/setup_record)
if [ ${#missing[@]} -gt 0 ]; then
    echo "$0: not built in $build_dir/bin: ${missing[*]}" >&2
    exit 1
fi

mkdir -p "$demo_dir/CASES"

# Copied beside the old file and renamed over it: a program that is running from the package
# keeps its own file, and a copy that fails half-way never replaces a good one.
install_copy() {
    local source=$1 target=$2
    cp -p "$source" "$target.new"
    mv -f "$target.new" "$target"
}

for program in "${PROGRAMS[@]}"; do
    install_copy "$build_dir/bin/$program" "$demo_dir/$program"
done

shopt -s nullglob
help_files=("$build_dir"/help/*.OVL)
if [ ${#help_files[@]} -eq 0 ]; then
    echo "$0: warning: no help files in $build_dir/help: F1 will find none" >&2
fi
for help_file in "${help_files[@]}"; do
    install_copy "$help_file" "$demo_dir/$(basename "$help_file")"
done

if [ ! -e "$demo_dir/SETUP.DAT" ]; then
    "$build_dir/tools/setup_record" C 'CASES\' SAMPLE >"$demo_dir/SETUP.DAT.new"
    mv "$demo_dir/SETUP.DAT.new" "$demo_dir/SETUP.DAT"
fi

echo "package in $demo_dir: cd $demo_dir && ./CASEDESK.EXE"
