#!/usr/bin/env bash
# The host application's demo: configures and builds what vkt_host needs,
# then, without a display, runs the headless demo (apps/vkt_host/demo.tcl on
# the offscreen platform: commands and results on standard output, pictures
# in BUILD_DIR/screenshots) and, with a display, opens the tasks window.
# It installs only the packages that building and running vkt_host need
# (scripts/install-deps.sh --demo), none of those that only the tests need.
# Usage: scripts/demo.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh --demo
build=${1:-build}
jobs=$(nproc)

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$jobs" --target vkt_host
host="$build/bin/vkt_host"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    shots=$(cd "$build" && pwd)/screenshots
    mkdir -p "$shots"
    echo "demo: no display; running the headless demo (pictures in $shots)"
    VKT_DEMO_FOLDER="$shots" QT_QPA_PLATFORM=offscreen \
        "$host" --script apps/vkt_host/demo.tcl --screenshot "$shots"
else
    exec "$host"
fi
