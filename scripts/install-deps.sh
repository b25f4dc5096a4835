#!/usr/bin/env bash
# Installs the Debian packages that building (with Qt 5 and with Qt 6),
# testing, the demo, the X-server tests (the accessibility test among them)
# and screenshots need (python3-junitparser reads the JUnit report of
# vkt_host --test back). Qt 6's UiTools, which the benchmarks use, needs
# libqt6opengl6-dev, which qt6-base-dev only recommends. The fuzz targets
# take the release's default clang and LLVM through Debian's unversioned
# packages (clang, llvm, libclang-rt-dev), so that the same list installs on
# every supported release. The Debian package's Depends come from
# dpkg-shlibdeps (dpkg-dev, with build-essential), which CPack runs only
# where the file program is. Idempotent: when
# everything is present it only asks dpkg and returns; apt-get update runs
# only when something is missing.
set -euo pipefail

packages=(
    build-essential cmake make pkg-config
    qtbase5-dev qttools5-dev qttools5-dev-tools qttranslations5-l10n
    qt6-base-dev qt6-tools-dev qt6-tools-dev-tools qt6-5compat-dev
    qt6-l10n-tools qt6-translations-l10n libqt6opengl6-dev
    libtinyxml2-dev tcl8.6-dev tcl8.6
    clang libclang-rt-dev llvm
    libbenchmark-dev googletest
    valgrind
    xvfb xdotool x11-utils imagemagick fonts-dejavu-core
    dbus at-spi2-core python3-pyatspi openbox orca
    binutils
    file
    libxml2-utils
    python3-junitparser
    time
    lintian
)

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
