#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# Tries the Debian packages as a user of a fresh Debian 12 would: makes a
# minimal Debian 12 root with mmdebstrap (essential packages and apt, as
# scripts/fresh-machine-test.sh does), and inside it, with chroot, as root:
#  1. installs the Qt 5 runtime and tools packages with `apt-get install ./...`,
#     apt resolving their dependencies, and runs `vkt_host --version`,
#     `vkt_lint` on the example tasks file and `package require
#     ::morvane::vkt` in the root's own tclsh8.6;
#  2. installs the -dev package (with what it recommends) and a compiler and
#     builds the example host against /usr with CMake and with pkg-config,
#     and runs both;
#  3. installs the Qt 6 packages beside the Qt 5 ones, builds the example
#     host of Qt 6 the same ways, and checks that `vkt_host --dynamic` and
#     `vkt_host_qt6 --dynamic` each load the module of their own Qt;
#  4. removes all packages (apt-get purge) and finds none of their files
#     left and no entry of their libraries in ld.so.cache.
#
# Run by hand, as root, on a Debian machine: it downloads a root and Qt (about
# 700 MB), so the test run does not call it. The root uses this machine's apt
# sources. The packages are made with `cpack -G DEB` in the two build folders.
#
# Usage: scripts/fresh-root-package-test.sh [QT5_BUILD [QT6_BUILD [WORK_DIR]]]
#          (defaults: build, build-qt6, /tmp/vkt-fresh-packages)
#   VKT_FRESH_KEEP=1   keep the root afterwards (default: removed)
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
build5=$(cd "${1:-$repo/build}" && pwd)
build6=$(cd "${2:-$repo/build-qt6}" && pwd)
work=${3:-/tmp/vkt-fresh-packages}
root=$work/root

fresh_name=fresh-root-package-test
source "$repo/scripts/lib/fresh_root.sh"
fresh_root_check
fresh_root_find_sources
fresh_root_start

echo "== fresh-root-package-test: the packages of $build5 and $build6"
for build in "$build5" "$build6"; do
    cpack -G DEB -B "$work/cpack" --config "$build/CPackConfig.cmake" >/dev/null
done
mkdir -p "$work/debs"
cp "$work"/cpack/*.deb "$work/debs/"
(cd "$work/debs" && ls -1)

echo "== fresh-root-package-test: making a minimal Debian 12 root in $root (sources: $fresh_sources)"
fresh_root_make bookworm "$fresh_sources"
cp -r "$work/debs" "$root/root/debs"
fresh_root_mount

# The steps run in the root by one bash script, so that its output reads as
# a log.
cat >"$root/root/steps.sh" <<'STEPS'
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive QT_QPA_PLATFORM=offscreen
cd /root/debs
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null || echo x86_64-linux-gnu)
install() { apt-get install -y -q "$@" >/root/apt.log 2>&1 || { cat /root/apt.log; return 1; }; }
step() { echo "-- $*"; }
expected_host='% export_data -file "report.csv" -force -format csv
=> exported to report.csv'
apt-get update -q >/dev/null

echo "== 1. runtime and tools (Qt 5)"
install ./libomba-vkt1_*.deb ./omba-vkt-tools_*.deb
step "installed: $(dpkg-query -W -f='${Package} ${Version}, ' 'libomba-vkt1' 'omba-vkt-tools')"
step "vkt_host --version"; vkt_host --version
step "vkt_lint /usr/share/omba_vkt/examples/tasks.xml"; vkt_lint /usr/share/omba_vkt/examples/tasks.xml
step "tclsh8.6: package require ::morvane::vkt"
echo 'puts "[package require ::morvane::vkt] [lindex [info loaded] 0 0]"' | tclsh8.6

# build_example SUFFIX PACKAGE: the example host of a major, with CMake and
# with pkg-config, against /usr.
build_example() {
    local suffix=$1 package=$2 output
    rm -rf "/root/example$suffix"
    cmake -S "/usr/share/$package/examples/host" -B "/root/example$suffix" -DVKT_PACKAGE="$package" >/dev/null
    cmake --build "/root/example$suffix" >/dev/null
    output=$("/root/example$suffix/vkt_example_host")
    step "example host$suffix, CMake:"; echo "$output"
    [ "$output" = "$expected_host" ]
    # No run path: the libraries lie where the dynamic linker looks.
    c++ -std=c++17 -o "/root/example$suffix/pkg_config_host" "/usr/share/$package/examples/host/main.cpp" \
        $(pkg-config --cflags --libs "$package")
    if readelf -d "/root/example$suffix/pkg_config_host" | grep -qE 'RPATH|RUNPATH'; then
        echo "the pkg-config build has a run path"; return 1
    fi
    output=$("/root/example$suffix/pkg_config_host")
    step "example host$suffix, pkg-config:"; echo "$output"
    [ "$output" = "$expected_host" ]
}

echo "== 2. the -dev package (Qt 5) and a host built against /usr"
install ./libomba-vkt-dev_*.deb g++
build_example "" omba_vkt

echo "== 3. the Qt 6 packages beside the Qt 5 ones"
install ./libomba-vkt-qt6-1_*.deb ./libomba-vkt-qt6-dev_*.deb ./omba-vkt-qt6-tools_*.deb
step "installed: $(dpkg-query -W -f='${Package} ' 'libomba-vkt*' 'omba-vkt*')"
vkt_host_qt6 --version
build_example _qt6 omba_vkt_qt6
printf '%s\n' 'puts "LOADED [lindex [info loaded] 0 0]"' 'exit 0' >/root/loaded.tcl
echo '<tasks/>' >/root/tasks.xml
for suffix in "" _qt6; do
    output=$("vkt_host$suffix" --dynamic --tasks /root/tasks.xml --script /root/loaded.tcl 2>&1)
    loaded=$(grep '^LOADED' <<<"$output" || echo "$output")
    step "vkt_host$suffix --dynamic: $loaded"
    [ "$loaded" = "LOADED /usr/lib/$multiarch/libomba_vkt$suffix.so.1" ]
done
step "tclsh8.6 with both installed: $(echo 'package require ::morvane::vkt; puts [lindex [info loaded] 0 0]' | tclsh8.6)"

echo "== 4. removal"
packages=$(dpkg-query -W -f='${Package}\n' 'libomba-vkt*' 'omba-vkt*')
files=$(for p in $packages; do dpkg -L "$p"; done | sort -u)
apt-get purge -y -q $packages >/root/apt.log 2>&1 || { cat /root/apt.log; exit 1; }
step "purged: $(echo $packages)"
left=$(while read -r f; do [ -f "$f" ] || [ -L "$f" ] && echo "$f"; done <<<"$files" || true)
left+=$(find /usr /etc /var/lib/dpkg/info \( -name '*omba_vkt*' -o -name '*omba-vkt*' -o -name '*host_platform*' \
             -o -name '*lom_stev*' -o -name '*vkt_host*' \) -print 2>/dev/null || true)
if [ -n "$left" ]; then echo "left after removal:"; echo "$left"; exit 1; fi
step "no file of the packages left"
cache=$(ldconfig -p | grep -E 'omba_vkt|host_platform|lom_stev|vkt_host_bridge' || true)
if [ -n "$cache" ]; then echo "left in ld.so.cache:"; echo "$cache"; exit 1; fi
step "no entry left in ld.so.cache"
STEPS

start=$(date +%s)
fresh_root_run /bin/bash /root/steps.sh
echo "== fresh-root-package-test: passed in $(( $(date +%s) - start )) s ($(date -u '+%Y-%m-%d %H:%M UTC'))"
