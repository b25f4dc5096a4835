#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# Runs a test program under an X server of its own: Xvfb with one screen
# of SIZE (WIDTHxHEIGHT, 24 bits), for suites that need a larger screen
# than the offscreen platform's 800 x 600, for example at scale factor 2.
# The program's exit status is the script's. With VKT_XVFB_WINDOW_MANAGER
# set (to openbox), that window manager runs on the screen too, for suites
# whose windows a window manager minimizes and restores.
# Usage: run_under_xvfb.sh SIZE PROGRAM [ARGUMENT...]
set -uo pipefail
size=$1
shift
command -v Xvfb >/dev/null || { echo "FAIL: Xvfb is missing (scripts/install-deps.sh installs it)"; exit 1; }

work=$(mktemp -d)
xvfb_pid=
wm_pid=
cleanup() {
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display number and writes it to fd 3.
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
[ -s "$work/display" ] || { echo "FAIL: Xvfb did not start: $(cat "$work/xvfb.log")"; exit 1; }
export DISPLAY=:$(head -n 1 "$work/display")
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb
if [ -n "${VKT_XVFB_WINDOW_MANAGER:-}" ]; then
    for tool in "$VKT_XVFB_WINDOW_MANAGER" xprop; do
        command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (scripts/install-deps.sh installs it)"; exit 1; }
    done
    "$VKT_XVFB_WINDOW_MANAGER" >"$work/wm.log" 2>&1 &
    wm_pid=$!
    # Running once it names its check window on the root window.
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        sleep 0.1
    done
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' ||
        { echo "FAIL: $VKT_XVFB_WINDOW_MANAGER did not start: $(cat "$work/wm.log")"; exit 1; }
fi
# Nothing here draws with OpenGL, and no session bus is wanted: without an
# address that leads nowhere, D-Bus would start a bus daemon for the
# display by itself.
export QT_XCB_GL_INTEGRATION=none
export DBUS_SESSION_BUS_ADDRESS=unix:path=$work/no-session-bus
"$@"
