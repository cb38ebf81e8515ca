#!/usr/bin/env bash
# The Debian package of this build, as `make package` makes it: built by CPack into a directory of
# its own and read back. The man pages render without a warning and describe every option their
# program's --help names; the package holds the package directory exactly as `cmake --install`
# lays it out, the man pages, the copyright file and a changelog of the package's version, takes
# its dependencies from the programs' libraries, and, where CASEWEB is built, its page and a unit
# that systemd reads without a complaint and that keeps its sandbox; lintian, where it is
# installed, finds no error or warning.
#
#   packaging/package_test.sh BUILD_DIR SOURCE_DIR FORM...
set -uo pipefail
export LC_ALL=C.UTF-8

build=$1
source=$2
shift 2
forms=("$@")

status=0
fail() {
    echo "FAIL: $*" >&2
    status=1
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The man pages: each option of the program's --help has its entry under OPTIONS.
for page in "$source"/man/*.[18]; do
    name=$(basename "$page")
    program=${name%.*}
    warnings=$(MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "$name: man warns: $warnings"
    [ -x "$build/bin/$program" ] || continue
    # The tag lines of OPTIONS: those after each .TP.
    entries=$(awk '/^\.SH /{options = ($2 == "OPTIONS"); next} options && tag {print; tag = 0}
        options && /^\.TP/ {tag = 1}' "$page" | sed 's/\\-/-/g')
    help=$("$build/bin/$program" --help) || fail "$program --help failed"
    for option in $(grep -o -- '--[a-z][a-z-]*' <<<"$help" | sort -u); do
        grep -qE -e "$option( |\"|,|$)" <<<"$entries" || fail "$name has no entry for $program's $option"
    done
done

if ! (cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1); then
    cat "$work/cpack.log" >&2
    fail "cpack -G DEB failed (it needs dpkg-dev for dpkg-shlibdeps)"
    exit 1
fi
debs=("$work"/out/*.deb)
[ ${#debs[@]} -eq 1 ] || { fail "cpack made ${#debs[@]} packages"; exit 1; }
deb=${debs[0]}
echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes"
field() { dpkg-deb --field "$deb" "$1"; }

[ "$(field Package)" = casedesk-forms ] || fail "the package is called $(field Package)"
dpkg-deb --extract "$deb" "$work/root" || { fail "dpkg-deb cannot extract it"; exit 1; }
(cd "$work/root" && find . ! -type d | sed 's/^\.//' | sort) >"$work/package.list"

prefix=/opt/casedesk
# A plain install lays out the package directory and nothing else; with the package's own part it
# is the package, file for file.
if DESTDIR="$work/stage" cmake --install "$build" >"$work/install.log" 2>&1; then
    outside=$(cd "$work/stage" && find . ! -type d | sed 's/^\.//' | grep -v "^$prefix/")
    [ -z "$outside" ] || fail "cmake --install puts files outside the package directory: $outside"
else
    fail "cmake --install failed: $(cat "$work/install.log")"
fi
if DESTDIR="$work/stage" cmake --install "$build" --component debian >>"$work/install.log" 2>&1
then
    (cd "$work/stage" && find . ! -type d | sed 's/^\.//' | sort) >"$work/install.list"
    diff -u "$work/install.list" "$work/package.list" >"$work/list.diff" ||
        fail "the package differs from cmake --install: $(cat "$work/list.diff")"
else
    fail "cmake --install failed: $(cat "$work/install.log")"
fi

expected=()
for form in "${forms[@]}"; do expected+=("$prefix/${form^^}"); done
expected+=("$prefix/CASEDESK.EXE" "$prefix/CASEPRINT" "$prefix/CASEFILL")
for help in "$build"/help/*.OVL; do expected+=("$prefix/$(basename "$help")"); done
expected+=(/usr/share/man/man1/CASEPRINT.1.gz /usr/share/man/man1/CASEFILL.1.gz
    /usr/share/doc/casedesk-forms/copyright /usr/share/doc/casedesk-forms/changelog.gz
    /usr/share/casedesk-forms/make-desk.sh)
web=false
if [ -x "$build/bin/CASEWEB" ]; then
    web=true
    expected+=("$prefix/CASEWEB" /usr/share/man/man8/CASEWEB.8.gz /lib/systemd/system/caseweb.service)
    # The page's terminal, wherever under the package directory the page keeps it.
    for file in xterm.js xterm.css addon-fit.js; do
        grep -qE "^$prefix/(.*/)?$file\$" "$work/package.list" || fail "the package lacks the page's $file"
    done
fi
for file in "${expected[@]}"; do
    grep -qxF "$file" "$work/package.list" || fail "the package lacks $file"
done
for program in "${expected[@]}"; do
    case $program in
        "$prefix"/*.OVL | "$prefix"/*.js | "$prefix"/*.css) ;;
        "$prefix"/*) [ -x "$work/root$program" ] || fail "$program is not executable" ;;
    esac
done

depends=$(field Depends)
for package in fonts-dejavu-core ncurses-term adduser libc6 libcairo2; do
    grep -qE "(^|, )$package( |,|$)" <<<"$depends" || fail "Depends lacks $package: $depends"
done

zcat "$work/root/usr/share/doc/casedesk-forms/changelog.gz" >"$work/changelog"
version=$(dpkg-parsechangelog -l "$work/changelog" -S Version 2>&1)
[ "$version" = "$(field Version)" ] ||
    fail "the changelog's last entry is $version, the package $(field Version)"

for page in "$source"/man/*.[18]; do
    grep -qE "^\.TH .* \"casedesk-forms $(field Version)\"" "$page" ||
        fail "$(basename "$page") is not of version $(field Version): $(grep '^\.TH' "$page")"
done

mkdir "$work/control"
dpkg-deb --ctrl-tarfile "$deb" | tar -x -C "$work/control"
for script in postinst prerm postrm; do
    [ -x "$work/control/$script" ] || fail "no executable $script"
    sh -n "$work/control/$script" || fail "$script is not a shell script"
done

if $web && command -v systemd-analyze >/dev/null; then
    unit="$work/root/lib/systemd/system/caseweb.service"
    program=$(sed -n 's/^ExecStart=\([^ ]*\).*/\1/p' "$unit")
    [ -x "$work/root$program" ] || fail "the unit starts $program, which the package does not have"
    # Verified where the package's files are, so that the program it starts is found.
    sed "s|^ExecStart=$program|ExecStart=$work/root$program|" "$unit" >"$work/caseweb.service"
    complaints=$(systemd-analyze verify --man=no "$work/caseweb.service" 2>&1)
    [ -z "$complaints" ] || fail "systemd-analyze verify: $complaints"
    # systemd's own score of the sandbox, 0 (shut in) to 10: a unit that loses its hardening fails.
    systemd-analyze security --offline=yes --threshold=25 --no-pager "$work/caseweb.service" \
        >"$work/security.log" 2>&1 || fail "the unit's sandbox: $(tail -1 "$work/security.log")"
fi

if command -v lintian >/dev/null; then
    lintian --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 ||
        fail "lintian: $(grep -E '^[EW]:' "$work/lintian.log")"
else
    echo "lintian is not installed: the package is not linted"
fi

[ $status -eq 0 ] && echo "the package is complete"
exit $status
