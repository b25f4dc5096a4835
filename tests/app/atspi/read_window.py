#!/usr/bin/python3
# SPDX-License-Identifier: BSD-3-Clause
"""Follows the keyboard focus through vkt_host's main window as a screen
reader does.

Starts vkt_host with a tasks file, finds its window in the accessibility
tree (AT-SPI) and moves the focus with real keys: Tab from the tasks tree
to the console's output, to its input and back to the tree, then Enter on
a dialog's row, which opens the dialog, and Escape, which closes it. After
each key exactly one object of the whole application may say that it has
the focus, and it must be the one the key moved the focus to: a tree row
that keeps its focused state after the focus has left would make a screen
reader announce, and a reader's user believe, that the focus is in two
places.

Runs inside the session that tst_app_atspi.sh sets up (X server, window
manager, D-Bus, the accessibility bus and its registry).

Usage: read_window.py VKT_HOST TASKS_FILE WORK_FOLDER
Exit status: 0 when the focus is always in one place, 1 otherwise.
"""

import subprocess
import sys

from host_process import HostProcess
from read_dialogs import application, describe, dialogs_of, focused_objects, wait_for, window


def check(host, tasks_file, work):
    first = dialogs_of(tasks_file)[0]
    process = HostProcess(host, tasks_file, work, "vkt_host_window.log")
    failures = []
    seen = []

    def expect(key, name, container=None):
        """After `key` (None: none pressed) the focus is on the object
        named `name`, and on it alone; or also on its parent, named
        `container`, where Qt marks a view that has the focus as focused
        beside its current row (Qt 6)."""
        if key is not None:
            subprocess.run(["xdotool", "key", key], check=True)
        step = "%s: " % (key or "at start")
        allowed = [[name]] + ([[container, name]] if container else [])
        try:
            wait_for("the focus on \"%s\"" % name,
                     lambda: [n.name for n in focused_objects(app)] in allowed, 10)
            seen.append("%s%s" % (step, name))
        except AssertionError:
            failures.append("%sthe focus is claimed by %s, not by \"%s\" alone (after %s)"
                            % (step, ", ".join(describe(n) for n in focused_objects(app)) or "nothing", name,
                               " -> ".join(seen) or "nothing"))

    try:
        app = wait_for("vkt_host in the accessibility tree", lambda: application(process.pid), 20)
        wait_for("the window \"vkt_host\"", lambda: window(app, "vkt_host"), 20)
        # The tree starts with the focus on its first dialog's row.
        expect(None, first.id, "Tasks")
        expect("Tab", "Console output")
        expect("Tab", "Console input")
        expect("Tab", first.id, "Tasks")
        first_input = first.rows[0] if first.rows else "Tcl command"
        expect("Return", first_input)
        expect("Escape", first.id, "Tasks")
    except AssertionError as error:
        failures.append(str(error))
    finally:
        process.stop()
    if failures:
        failures.append("vkt_host said:\n" + process.output())
    return failures, seen


def main():
    host, tasks_file, work = sys.argv[1:4]
    failures, seen = check(host, tasks_file, work)
    if failures:
        print("FAIL: the main window: " + "\n  ".join(failures))
        return 1
    print("ok: the main window: the focus in one place at a time: " + " -> ".join(seen))
    return 0


if __name__ == "__main__":
    sys.exit(main())
