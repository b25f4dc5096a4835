#!/usr/bin/python3
# SPDX-License-Identifier: BSD-3-Clause
"""Reads the dialogs of a tasks file in vkt_host as a screen reader does.

For each dialog, starts vkt_host with a script that opens it, finds the
dialog in the accessibility tree (AT-SPI), and checks that every input
has a name, that the focus is on the first input after opening, and that
Tab runs through the rows in order, then the command line, OK, Cancel and
Help, and back to the first input. Where the definition shows the
pushpin, it must be named "Keep Open", tell Alt+K as the key binding of its
action, and Alt+K must pin it. On Linux Qt names a combo box by its
current item and tells its caption through the "labelled by" relation: a
combo box must be labelled by its caption, the component's name and a
colon, and is known by that name here.

Runs inside the session that tst_app_atspi.sh sets up (X server, window
manager, D-Bus, the accessibility bus and its registry).

Usage: read_dialogs.py VKT_HOST TASKS_FILE WORK_FOLDER
Exit status: 0 when every dialog passes, 1 otherwise.
"""

import subprocess
import sys
import time
import xml.etree.ElementTree as ElementTree

import pyatspi

from host_process import HostProcess, opening_script

INPUT_ROLES = {
    pyatspi.ROLE_TEXT: "text",
    pyatspi.ROLE_ENTRY: "entry",
    pyatspi.ROLE_COMBO_BOX: "combo box",
    pyatspi.ROLE_CHECK_BOX: "check box",
    pyatspi.ROLE_PUSH_BUTTON: "push button",
    pyatspi.ROLE_TOGGLE_BUTTON: "toggle button",
}


class Dialog:
    """What the definition says a screen reader should meet."""

    def __init__(self, subsystem, element):
        self.subsystem = subsystem
        self.id = element.get("id", "")
        self.title = element.findtext("title") or "Run Tcl Command"
        self.pushpin = element.get("pushpin") == "true"
        # The rows that take the focus, in order, by the names they must
        # carry; a combo box also by its component name.
        self.rows = []
        self.combo_boxes = []
        for child in element:
            name = child.text or ""
            if child.tag in ("checkbox", "field", "combobox"):
                self.rows.append(name)
            if child.tag == "field" and child.get("show_name_picker") == "true":
                self.rows.append("Choose names")
            if child.tag == "combobox":
                self.combo_boxes.append(name)

    def tab_cycle(self):
        return self.rows + ["Tcl command", "OK", "Cancel", "Help"]

    def __str__(self):
        return "%s/%s" % (self.subsystem, self.id)


def dialogs_of(tasks_file):
    root = ElementTree.parse(tasks_file).getroot()
    return [Dialog(subsystem.get("name"), element)
            for subsystem in root.findall("subsystem")
            for element in subsystem.findall("dialog")]


def wait_for(what, probe, seconds):
    """Calls probe until it gives something true, for at most `seconds`."""
    deadline = time.monotonic() + seconds
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError("timed out waiting for " + what)
        time.sleep(0.1)


def application(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except Exception:
            pass
    return None


def window(app, title):
    for i in range(app.childCount):
        child = app.getChildAtIndex(i)
        if child is not None and child.name == title \
                and child.getState().contains(pyatspi.STATE_SHOWING):
            return child
    return None


def descendants(node):
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is None:
            continue
        yield child
        yield from descendants(child)


def shown_descendants(node):
    """The descendants that are showing, below showing parents only."""
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is None or not child.getState().contains(pyatspi.STATE_SHOWING):
            continue
        yield child
        yield from shown_descendants(child)


def focused_objects(node):
    """The objects below `node` that say they have the focus, among those
    shown, as a screen reader finds them. Qt 6.8 puts a combo box's closed
    list in the tree, not showing, and its current item there claims the
    focus (and to be showing) whatever has the keyboard focus; the keys go
    to the input that the rest of the tree names, so the closed list is
    passed over."""
    return [n for n in shown_descendants(node) if n.getState().contains(pyatspi.STATE_FOCUSED)]


def focused(dialog_node):
    """The first object with the focus in `dialog_node`, or None."""
    return next(iter(focused_objects(dialog_node)), None)


def labelled_by(node):
    """The names of the objects that label `node`."""
    names = []
    for relation in node.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            names += [relation.getTarget(i).name for i in range(relation.getNTargets())]
    return names


def identity(node):
    """The name a user hears for `node`: for a combo box, its caption's
    without the colon; for anything else, its own."""
    if node is None:
        return None
    if node.getRole() == pyatspi.ROLE_COMBO_BOX:
        captions = [name[:-1] for name in labelled_by(node) if name.endswith(":")]
        return captions[0] if len(captions) == 1 else None
    return node.name


def describe(node):
    if node is None:
        return "<nothing>"
    text = "%s \"%s\"" % (node.getRoleName(), node.name)
    if node.getRole() == pyatspi.ROLE_COMBO_BOX:
        text += " labelled by %s" % labelled_by(node)
    return text


def check(dialog, host, tasks_file, work):
    """Opens `dialog` in a vkt_host of its own and reads it."""
    process = HostProcess(host, tasks_file, work, "vkt_host.log",
                          opening_script(work, dialog.subsystem, dialog.id))
    failures = []
    try:
        app = wait_for("vkt_host in the accessibility tree", lambda: application(process.pid), 20)
        node = wait_for("the window \"%s\"" % dialog.title, lambda: window(app, dialog.title), 20)

        unnamed = [describe(n) for n in descendants(node)
                   if n.getRole() in INPUT_ROLES and n.getState().contains(pyatspi.STATE_SHOWING)
                   and not n.name]
        if unnamed:
            failures.append("inputs without a name: " + ", ".join(unnamed))
        combo_boxes = [n for n in descendants(node) if n.getRole() == pyatspi.ROLE_COMBO_BOX]
        if [identity(n) for n in combo_boxes] != dialog.combo_boxes:
            failures.append("combo boxes %s, not labelled by the captions of %s"
                            % (", ".join(describe(n) for n in combo_boxes), dialog.combo_boxes))

        cycle = dialog.tab_cycle()
        try:
            wait_for("the focus on \"%s\"" % cycle[0],
                     lambda: identity(focused(node)) == cycle[0], 10)
        except AssertionError:
            failures.append("after opening the focus is on %s, not on \"%s\"" % (describe(focused(node)), cycle[0]))
        else:
            seen = [cycle[0]]
            for expected in cycle[1:] + cycle[:1]:
                subprocess.run(["xdotool", "key", "Tab"], check=True)
                try:
                    wait_for("the focus on \"%s\"" % expected,
                             lambda: identity(focused(node)) == expected, 5)
                    seen.append(expected)
                except AssertionError:
                    failures.append("Tab after %s reaches %s, not \"%s\""
                                    % (" -> ".join(seen), describe(focused(node)), expected))
                    break

        pins = [n for n in descendants(node) if n.name == "Keep Open"
                and n.getState().contains(pyatspi.STATE_SHOWING)]
        if len(pins) != (1 if dialog.pushpin else 0):
            failures.append("%d shown objects named \"Keep Open\"" % len(pins))
        elif pins:
            # Out of the Tab order, the pushpin tells its key as the key
            # binding of its action.
            try:
                action = pins[0].queryAction()
                bindings = [action.getKeyBinding(i) for i in range(action.nActions)]
            except NotImplementedError:
                bindings = []
            if "Alt+K" not in bindings:
                failures.append("the pushpin's key bindings are %r, without Alt+K" % (bindings,))
            subprocess.run(["xdotool", "key", "alt+k"], check=True)
            try:
                wait_for("the pushpin pinned", lambda: pins[0].getState().contains(pyatspi.STATE_CHECKED), 5)
            except AssertionError:
                failures.append("Alt+K did not pin the pushpin")
    except AssertionError as error:
        failures.append(str(error))
    finally:
        process.stop()
    if failures:
        failures.append("vkt_host said:\n" + process.output())
    return failures


def main():
    host, tasks_file, work = sys.argv[1:4]
    dialogs = dialogs_of(tasks_file)
    if not dialogs:
        print("FAIL: no dialog in " + tasks_file)
        return 1
    failed = 0
    for dialog in dialogs:
        failures = check(dialog, host, tasks_file, work)
        if failures:
            failed += 1
            print("FAIL: %s: %s" % (dialog, "\n  ".join(failures)))
        else:
            print("ok: %s: named inputs, focus on \"%s\", Tab order %s%s"
                  % (dialog, dialog.rows[0] if dialog.rows else "Tcl command",
                     " -> ".join(dialog.tab_cycle()), ", Alt+K pins and is its key binding" if dialog.pushpin else ""))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
