#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# Installs the Debian packages that the project needs, in two lists:
#   the demo's: building with Qt 5 and running vkt_host, its screenshots
#     included (fonts-dejavu-core gives them text; qttranslations5-l10n
#     gives --lang Qt's own texts);
#   the tests': building with Qt 6 (Qt 6's UiTools, which the benchmarks
#     use, needs libqt6opengl6-dev, which qt6-base-dev only recommends),
#     the benchmarks, the fuzz targets, valgrind, the X-server tests (the
#     accessibility test among them), the installed-package tests
#     (pkg-config, man-db for the manual pages, lintian) and the readers of
#     vkt_host --test's JUnit report (python3-junitparser).
# The fuzz targets take the release's default clang and LLVM through
# Debian's unversioned packages (clang, llvm, libclang-rt-dev), so that the
# same list installs on every supported release. The Debian package's
# Depends come from dpkg-shlibdeps (dpkg-dev, with build-essential), which
# CPack runs only where the file program is.
#
# Usage: scripts/install-deps.sh [--demo | --tests] [--print]
#   (none)   both lists: what scripts/test.sh needs
#   --demo   the demo's list alone: what scripts/demo.sh needs
#   --tests  the tests' list alone (the packages that only the tests need)
#   --print  print the chosen list, one name a line, and install nothing
# Idempotent: when everything is present it only asks dpkg and returns;
# apt-get update runs only when something is missing.
set -euo pipefail

demo_packages=(
    build-essential cmake make
    qtbase5-dev qttools5-dev qttools5-dev-tools qttranslations5-l10n
    libtinyxml2-dev tcl8.6-dev tcl8.6
    fonts-dejavu-core
)
test_packages=(
    pkg-config
    qt6-base-dev qt6-tools-dev qt6-tools-dev-tools qt6-5compat-dev
    qt6-l10n-tools qt6-translations-l10n libqt6opengl6-dev
    clang libclang-rt-dev llvm
    libbenchmark-dev googletest
    valgrind
    xvfb xdotool x11-utils imagemagick
    dbus at-spi2-core python3-pyatspi openbox orca
    binutils
    file
    libxml2-utils
    python3-junitparser
    time
    lintian
    man-db
)

packages=("${demo_packages[@]}" "${test_packages[@]}")
print=0
for argument in "$@"; do
    case $argument in
        --demo) packages=("${demo_packages[@]}") ;;
        --tests) packages=("${test_packages[@]}") ;;
        --print) print=1 ;;
        *)
            echo "install-deps: unknown argument '$argument' (--demo, --tests, --print)" >&2
            exit 2
            ;;
    esac
done

if [ "$print" = 1 ]; then
    printf '%s\n' "${packages[@]}"
    exit 0
fi

missing=()
for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [ "$status" = "install ok installed" ] || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
    SUDO=sudo
else
    SUDO=
fi

echo "install-deps: installing ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
