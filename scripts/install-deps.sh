#!/usr/bin/env bash
# Installs the Debian packages that are missing for what is asked:
#   scripts/install-deps.sh run    building the programs and running the sample package
#   scripts/install-deps.sh test   that, and everything the tests, the fuzz targets and the
#                                  sanitizer build need (the default)
# As root it runs apt-get; otherwise it prints the one line to run and fails.
set -euo pipefail

purpose=${1:-test}
# ncurses-term holds the descriptions that ncurses-base lacks (putty-256color, st-256color,
# konsole, xterm-16color ...); CASEPRINT draws PDFs with cairo in DejaVu Sans Mono.
packages=(cmake make g++ pkg-config libncurses-dev ncurses-term libcairo2-dev fonts-dejavu-core
    nlohmann-json3-dev)
# CASEWEB: Boost.Beast and Asio (header-only), OpenSSL for TLS, libxcrypt for yescrypt, and
# Node.js with npm to fetch xterm.js (npm ci in caseweb/).
packages+=(libboost-dev libssl-dev libcrypt-dev nodejs)
# A Node.js from elsewhere brings its own npm, which Debian's npm package would conflict with.
command -v npm >/dev/null 2>&1 || packages+=(npm)
case $purpose in
    run) ;;
    test)
        # screen runs one end-to-end test inside GNU screen; the format check is clang-format 14's.
        packages+=(libgtest-dev tmux screen strace util-linux clang-format-14 poppler-utils)
        packages+=(procps bsdutils)  # the fault tests: pgrep finds a form in its pane, script gives one a terminal
        packages+=(clang-14 libclang-rt-14-dev)  # the fuzz targets and the sanitizer build
        packages+=(chromium)  # CASEWEB's browser tests (Playwright drives Debian's Chromium)
        packages+=(dpkg-dev)  # the package's test: dpkg-shlibdeps finds what it depends on
        ;;
    *)
        echo "usage: $0 [run|test]" >&2
        exit 2
        ;;
esac

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
    echo "Missing packages: ${missing[*]}. Install them with:" >&2
    echo "  sudo apt-get install -y ${missing[*]}" >&2
    exit 1
fi
