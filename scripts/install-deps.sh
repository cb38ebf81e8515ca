#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when they are missing.
# As root it runs apt-get; otherwise it prints the one line to run and fails.
set -euo pipefail

# ncurses-term holds the descriptions that ncurses-base lacks (putty-256color, st-256color,
# konsole, xterm-16color ...); screen runs one end-to-end test inside GNU screen.
packages=(cmake make g++ pkg-config libncurses-dev ncurses-term libgtest-dev tmux screen strace
    util-linux clang-format)
packages+=(libcairo2-dev fonts-dejavu-core nlohmann-json3-dev poppler-utils)  # CASEPRINT
packages+=(procps bsdutils)  # the fault tests: pgrep finds a form in its pane, script gives one a terminal
packages+=(clang-14 libclang-rt-14-dev)  # the fuzz targets and the sanitizer build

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
