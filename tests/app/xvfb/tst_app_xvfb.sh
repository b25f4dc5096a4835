#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# vkt_host under a real X server: xdotool clicks into the dialog's field,
# types into it key by key, and clicks OK. The combo box linked to the field
# must refill its items after every keystroke, and the console must show the
# emitted command with its result.
#
# With XFT_DPI the X server announces that resolution (Xft.dpi), as a
# desktop on a high-resolution screen does. Qt 6 then scales every window
# by XFT_DPI/96 on its own, fractions included; Qt 5 does not scale and
# draws larger fonts instead. Either way the dialog must work, and its
# minimum width of 600 is in Qt's pixels: at least 600 times Qt's scale
# in the X server's.
# Usage: tst_app_xvfb.sh VKT_HOST FIXTURE_DIR [XFT_DPI QT_MAJOR]
set -uo pipefail
host=$1
fixture=$2
xft_dpi=${3:-}
qt_major=${4:-5}
for tool in Xvfb xdotool xprop; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (scripts/install-deps.sh installs it)"; exit 1; }
done

work=$(mktemp -d)
xvfb_pid=
host_pid=
cleanup() {
    [ -n "$host_pid" ] && kill "$host_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*"
    echo "--- vkt_host output"
    cat "$work/out" 2>/dev/null
    exit 1
}

# Waits up to $2 tenths of a second for the fixed line $1 in the output.
wait_for_line() {
    for _ in $(seq "$2"); do
        grep -Fq -- "$1" "$work/out" 2>/dev/null && return 0
        sleep 0.1
    done
    return 1
}

# A display of its own: Xvfb picks a free number and writes it to fd 3.
# Without -noreset it would reset, dropping the resources set below, when
# xprop, its only client then, disconnects.
Xvfb -noreset -displayfd 3 -screen 0 1920x1440x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=:$(head -n 1 "$work/display")
unset WAYLAND_DISPLAY
if [ -n "$xft_dpi" ]; then
    xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "$(printf 'Xft.dpi:\t%s\n' "$xft_dpi")" ||
        fail "cannot set Xft.dpi"
fi

QT_QPA_PLATFORM=xcb "$host" --tasks "$fixture/tasks.xml" --script "$fixture/open.tcl" >"$work/out" 2>&1 &
host_pid=$!
wait_for_line "OK " 200 || fail "the dialog did not open"
read -r _ fx fy fw fh < <(grep '^FIELD ' "$work/out" | tail -n 1)
read -r _ ox oy ow oh < <(grep '^OK ' "$work/out" | tail -n 1)

window=$(xdotool search --sync --onlyvisible --name '^Pick a Colour$' | head -n 1)
[ -n "$window" ] || fail "no window \"Pick a Colour\""
xdotool windowfocus --sync "$window" 2>/dev/null || true

if [ -n "$xft_dpi" ]; then
    width=$(xdotool getwindowgeometry "$window" | sed -n 's/^ *Geometry: \([0-9]*\)x.*/\1/p')
    scale=1
    [ "$qt_major" = 6 ] && scale=$(awk -v dpi="$xft_dpi" 'BEGIN { print dpi / 96 }')
    echo "xvfb: Xft.dpi $xft_dpi, Qt $qt_major scales by $scale; the dialog is $width pixels wide"
    awk -v w="$width" -v s="$scale" 'BEGIN { exit !(w >= 600 * s && w < 1.5 * 600 * s) }' ||
        fail "the dialog is $width pixels wide, not about 600 times $scale"
fi

# The initial items, for the empty field, came when the dialog was built.
wait_for_line "ITEMS : red green grey blue brown black" 50 || fail "no items for the empty field"

xdotool mousemove --window "$window" $((fx + fw / 2)) $((fy + fh / 2)) click 1
sleep 0.3
xdotool type --delay 150 "gr"
wait_for_line "ITEMS g: green grey" 50 || fail "the items did not follow the keystroke g"
wait_for_line "ITEMS gr: green grey" 50 || fail "the items did not follow the keystroke r"
xdotool key --delay 150 BackSpace BackSpace b l
wait_for_line "ITEMS bl: blue black" 50 || fail "the items did not follow the keystrokes b l"

xdotool mousemove --window "$window" $((ox + ow / 2)) $((oy + oh / 2)) click 1
wait_for_line "=> painted blue for pattern bl" 50 || fail "no result of the emitted command"
grep -Fxq "% paint -pattern {bl} -colour blue" "$work/out" || fail "the emitted command was not echoed"

cat "$work/out"
echo "xvfb: the items followed the keystrokes and OK ran the command"
kill "$host_pid" 2>/dev/null
wait "$host_pid" 2>/dev/null
host_pid=

# Enter presses the focused button: on "..." it opens the name picker and
# runs nothing, on Cancel it closes the dialog and runs nothing; in the
# line it would press OK.
QT_QPA_PLATFORM=xcb "$host" --tasks "$fixture/tasks.xml" --script "$fixture/open_grant.tcl" >"$work/out" 2>&1 &
host_pid=$!
wait_for_line "READY" 200 || fail "the dialog \"Grant Access\" did not open"
window=$(xdotool search --sync --onlyvisible --name '^Grant Access$' | head -n 1)
[ -n "$window" ] || fail "no window \"Grant Access\""
xdotool windowfocus --sync "$window" 2>/dev/null || true
sleep 0.3
xdotool type --delay 100 "bob"
xdotool key --delay 100 Tab Return
picker=$(timeout 10 xdotool search --sync --onlyvisible --name '^Choose Names$' | head -n 1)
[ -n "$picker" ] || fail "Enter on \"...\" did not open the name picker"
grep -Fq "% grant_access" "$work/out" && fail "Enter on \"...\" ran the dialog's command"
xdotool windowfocus --sync "$picker" 2>/dev/null || true
xdotool key Escape
for _ in $(seq 50); do
    xdotool search --onlyvisible --name '^Choose Names$' >/dev/null 2>&1 || break
    sleep 0.1
done
xdotool windowfocus --sync "$window" 2>/dev/null || true
sleep 0.3
# From "...": Notify, the command line, OK, Cancel.
xdotool key --delay 100 Tab Tab Tab Tab Return
for _ in $(seq 50); do
    xdotool search --onlyvisible --name '^Grant Access$' >/dev/null 2>&1 || break
    sleep 0.1
done
xdotool search --onlyvisible --name '^Grant Access$' >/dev/null 2>&1 && fail "Enter on Cancel did not close the dialog"
grep -Fq "% grant_access" "$work/out" && fail "Enter on Cancel ran the dialog's command"
echo "xvfb: Enter on \"...\" opened the picker and Enter on Cancel closed the dialog, neither ran the command"
exit 0
