#!/bin/bash
# Lays out a desk: a package directory of one user's own on an installed package and an office's
# shared case store. The desk holds symbolic links to the programs and help files of the install,
# a "SETUP.DAT" of its own (the desk's current case: empty, or naming FIRST_CASE) and start.sh,
# which starts the launcher in the desk with drive C at the case store. So every user has a
# current case of their own while the cases are shared, and the forms' lock keeps one editor to
# each form of a case.
#
#   scripts/make-desk.sh [--case 'C:\CASES\SMITH'] INSTALL_DIR DESK_DIR CASE_STORE
#
# INSTALL_DIR is a package directory as `cmake --install` lays it out. CASE_STORE must exist;
# nothing is made in it (the case directory, CASES/ say, is the office's to make, once). Run again,
# it refreshes the links (a program no longer installed loses its own) and keeps the desk's
# "SETUP.DAT" and "TRANSIT.DAT"; --case names the first case of a new desk only. Start the desk
# with DESK_DIR/start.sh.
set -euo pipefail
export LC_ALL=C  # the record's fields are counted in bytes

usage() {
    echo "usage: $0 [--case 'C:\\DIRECTORY\\NAME'] INSTALL_DIR DESK_DIR CASE_STORE" >&2
    exit 2
}
die() {
    echo "$0: $*" >&2
    exit 1
}

first_case=
if [ "${1:-}" = --case ]; then
    [ $# -ge 2 ] || usage
    first_case=$2
    shift 2
fi
[ $# -eq 3 ] || usage

if [ ! -f "$1/CASEDESK.EXE" ] || [ ! -x "$1/CASEDESK.EXE" ]; then
    die "$1 is no installed package (no CASEDESK.EXE there: cmake --install BUILD --prefix $1)"
fi
[ -d "$3" ] || die "$3: the case store is not a directory"
install_dir=$(cd "$1" && pwd -P)
store=$(cd "$3" && pwd -P)

# The record of SETUP.DAT for a case named the DOS way: the drive letter, the directory (up to 60
# bytes, ending in a backslash) and the name (1 to 8 bytes), the bytes the forms do not read blank.
setup_record() {
    local case_path=$1 drive directory name
    [[ $case_path =~ ^([A-Za-z]):\\(.*\\)?([^\\]+)$ ]] ||
        die "--case $case_path: give it as DRIVE:\\DIRECTORY\\NAME, e.g. C:\\CASES\\SMITH"
    drive=${BASH_REMATCH[1]^^}
    directory=${BASH_REMATCH[2]}
    name=${BASH_REMATCH[3]}
    [ ${#directory} -le 60 ] || die "--case $case_path: the directory is longer than 60 characters"
    [ ${#name} -le 8 ] || die "--case $case_path: the name is longer than 8 characters"
    [[ $case_path =~ [[:cntrl:]] ]] && die "--case: a control character is in the name"
    printf '%s%-60s%8s%-8s%14s' "$drive" "$directory" '' "$name" ''
}
record=
[ -n "$first_case" ] && record=$(setup_record "$first_case")

mkdir -p "$2"
desk=$(cd "$2" && pwd -P)
[ "$desk" != "$install_dir" ] || die "the desk cannot be the installed package itself"
[ "$desk" != "$store" ] || die "the desk cannot be the case store"

# Made beside its place and renamed over it, so that a desk in use never lacks the file.
replace_with_link() {
    local target=$1 name=$2
    ln -s "$target" "$desk/.$name.new"
    mv -Tf "$desk/.$name.new" "$desk/$name"
}

# The programs and the help files; what the office keeps in a package (SETUP.DAT, TRANSIT.DAT,
# cases) is not the install's to hand on.
for file in "$install_dir"/*; do
    name=$(basename "$file")
    case ${name^^} in
        *.DAT) continue ;;
        *.OVL) [ -f "$file" ] || continue ;;
        *) if [ ! -f "$file" ] || [ ! -x "$file" ]; then continue; fi ;;
    esac
    replace_with_link "$file" "$name"
done
# A link to what the install no longer has would start nothing.
for link in "$desk"/*; do
    if [ -L "$link" ] && [ ! -e "$link" ] && [[ $(readlink "$link") == "$install_dir"/* ]]; then
        rm -f "$link"
    fi
done

if [ ! -e "$desk/SETUP.DAT" ]; then
    printf '%s' "$record" >"$desk/SETUP.DAT.new"
    mv "$desk/SETUP.DAT.new" "$desk/SETUP.DAT"
fi

quoted() { printf "'%s'" "${1//\'/\'\\\'\'}"; }
cat >"$desk/start.sh.new" <<SCRIPT
#!/bin/sh
# Starts this desk: the launcher in the desk's directory, drive C at the office's case store.
cd $(quoted "$desk") || exit 1
CASEDESK_DRIVE_C=$(quoted "$store")
export CASEDESK_DRIVE_C
exec ./CASEDESK.EXE "\$@"
SCRIPT
chmod 755 "$desk/start.sh.new"
mv -f "$desk/start.sh.new" "$desk/start.sh"

echo "desk in $desk, cases in $store: $desk/start.sh"
