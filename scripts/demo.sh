#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# The host application's demo: configures and builds what vkt_host needs,
# then, without a display, runs the headless demo (apps/vkt_host/demo.tcl on
# the offscreen platform: commands and results on standard output, pictures
# in BUILD_DIR/screenshots) and, with a display, opens the tasks window.
# It installs only the packages that building and running vkt_host need
# (scripts/install-deps.sh --demo), none of those that only the tests need.
# With --pictures (or VKT_DEMO_PICTURES=1) it runs the headless demo even
# with a display and copies two of its pictures over the README's,
# docs/dialog_export.png (the Export Data dialog with its presets) and
# docs/vkt_host.png (the window after the demo), so that they show the
# dialogs as the code draws them now.
# Usage: scripts/demo.sh [--pictures] [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
pictures=${VKT_DEMO_PICTURES:-0}
if [ "${1:-}" = --pictures ]; then
    pictures=1
    shift
fi
bash scripts/install-deps.sh --demo
build=${1:-build}
jobs=$(nproc)

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$jobs" --target vkt_host
host="$build/bin/vkt_host"

if [ "$pictures" = 1 ] || { [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; }; then
    shots=$(cd "$build" && pwd)/screenshots
    mkdir -p "$shots"
    if [ "$pictures" = 1 ]; then
        echo "demo: refreshing the pictures; running the headless demo (pictures in $shots)"
    else
        echo "demo: no display; running the headless demo (pictures in $shots)"
    fi
    VKT_DEMO_FOLDER="$shots" QT_QPA_PLATFORM=offscreen \
        "$host" --script apps/vkt_host/demo.tcl --screenshot "$shots"
    if [ "$pictures" = 1 ]; then
        cp "$shots/demo_export.png" docs/dialog_export.png
        cp "$shots/demo_window.png" docs/vkt_host.png
        echo "demo: docs/dialog_export.png and docs/vkt_host.png refreshed"
    fi
else
    exec "$host"
fi
