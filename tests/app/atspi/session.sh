# SPDX-License-Identifier: BSD-3-Clause
# A private desktop session for the accessibility tests, sourced by them:
# Xvfb, a D-Bus session bus, the openbox window manager (which makes a
# shown dialog active, so that it has the keyboard focus), the
# accessibility bus and its registry.
#
# Qt 5 reads the accessibility bus's address from the root window's
# AT_SPI_BUS property while it starts; without it, it asks the session
# bus too late and never appears in the tree. Xvfb runs with -noreset, so
# that the property stays when its last client goes. Qt 5 ignores
# AT_SPI_BUS_ADDRESS; Qt 6.4 takes it first, connects to that bus while
# its bridge is still being built, before the bridge listens for the news
# that accessibility is on, and so never registers with the registry.
# Programs under test are therefore started without it (the registry and
# the reader keep it); Qt 6.4 then asks the session bus for the address
# and registers when the answer comes, root property or not.
#
# The sourcing script sets `needs` to the extra "program:package" pairs
# it needs, and `test_name`; then calls session_check_packages (which
# exits 77, skipping, only where a package cannot be installed) and
# session_start. $work is the session's folder, removed at exit with
# every process started, newest first, each by its own process id; the
# script adds its own processes to `pids`.

launcher=/usr/libexec/at-spi-bus-launcher
registry=/usr/libexec/at-spi2-registryd
python=/usr/bin/python3
# The readers import each other's modules: no byte code in the source tree.
export PYTHONDONTWRITEBYTECODE=1

session_check_packages() {
    local missing=() need package
    for need in Xvfb:xvfb xprop:x11-utils xdotool:xdotool dbus-daemon:dbus dbus-send:dbus openbox:openbox ${needs:-}; do
        command -v "${need%%:*}" >/dev/null || missing+=("${need#*:}")
    done
    [ -x "$launcher" ] && [ -x "$registry" ] || missing+=(at-spi2-core)
    "$python" -c 'import pyatspi' 2>/dev/null || missing+=(python3-pyatspi)
    if [ ${#missing[@]} -gt 0 ]; then
        missing=($(printf '%s\n' "${missing[@]}" | sort -u))
        for package in "${missing[@]}"; do
            if ! command -v apt-cache >/dev/null || ! apt-cache show "$package" >/dev/null 2>&1; then
                echo "SKIP: the package $package cannot be installed here (no apt, or apt does not know it);" \
                     "the $test_name needs ${missing[*]}"
                exit 77
            fi
        done
        echo "FAIL: ${missing[*]} missing; scripts/install-deps.sh installs them"
        exit 1
    fi
}

work=$(mktemp -d)
pids=()
session_cleanup() {
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill "${pids[i]}" 2>/dev/null
        wait "${pids[i]}" 2>/dev/null
    done
    rm -rf "$work"
}
trap session_cleanup EXIT

fail() {
    echo "FAIL: $*"
    for log in "$work"/*.log; do
        [ -s "$log" ] && { echo "--- $(basename "$log")"; cat "$log"; }
    done
    exit 1
}

# Waits up to $1 tenths of a second for the command after it to succeed.
wait_until() {
    local tenths=$1
    shift
    for _ in $(seq "$tenths"); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    return 1
}

session_start() {
    mkdir -m 0700 "$work/runtime"
    export XDG_RUNTIME_DIR=$work/runtime
    export GSETTINGS_BACKEND=memory
    export NO_AT_BRIDGE=0
    unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS WAYLAND_DISPLAY QT_QPA_PLATFORM

    Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
    pids+=($!)
    wait_until 100 test -s "$work/display" || fail "Xvfb did not start"
    export DISPLAY=:$(head -n 1 "$work/display")

    dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$work/bus" 2>"$work/dbus.log" &
    pids+=($!)
    wait_until 100 test -s "$work/bus" || fail "the session bus did not start"
    export DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/bus")

    openbox >"$work/openbox.log" 2>&1 &
    pids+=($!)
    wait_until 100 xprop -root _NET_SUPPORTING_WM_CHECK || fail "openbox did not start"
    xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' || wait_until 50 sh -c \
        "xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'" || fail "openbox did not take the screen"

    "$launcher" --launch-immediately --a11y=1 --screen-reader=1 >"$work/launcher.log" 2>&1 &
    pids+=($!)
    wait_until 100 sh -c "dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress" ||
        fail "the accessibility bus did not answer"
    local address
    address=$(dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress 2>/dev/null |
        sed -n 's/^ *\(unix:.*\)$/\1/p')
    [ -n "$address" ] || fail "the accessibility bus gave no address"
    xprop -root -f AT_SPI_BUS 8s -set AT_SPI_BUS "$address"
    export AT_SPI_BUS_ADDRESS=$address

    "$registry" >"$work/registry.log" 2>&1 &
    pids+=($!)
    wait_until 100 dbus-send --bus="$address" --print-reply --dest=org.a11y.atspi.Registry \
        /org/a11y/atspi/accessible/root org.freedesktop.DBus.Properties.Get \
        string:org.a11y.atspi.Accessible string:ChildCount || fail "the accessibility registry did not answer"
}
