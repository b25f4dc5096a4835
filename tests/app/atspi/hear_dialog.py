#!/usr/bin/python3
# SPDX-License-Identifier: BSD-3-Clause
"""Hears a dialog of vkt_host as a blind person would, through Orca.

Starts the screen reader Orca (headless: it writes every utterance into its
debug output, and nothing needs to sound), then vkt_host with a script that
opens one dialog, and presses keys with xdotool. After each key it waits
until Orca has said every text that a person must hear then, or reports
what Orca said instead.

Orca writes its debug output through a buffered file; given a terminal, it
writes each line as it comes. So the debug output goes to a pseudo
terminal that this program reads.

Runs inside the session that tst_app_orca.sh sets up (X server, window
manager, D-Bus, the accessibility bus and its registry).

Usage: hear_dialog.py VKT_HOST TASKS_FILE WORK_FOLDER [KEY...]
With keys, only presses them and prints what Orca said after each.
Exit status: 0 when Orca said what it must, 1 otherwise.
"""

import os
import pty
import re
import subprocess
import sys
import threading
import time
import tty

from host_process import HostProcess, opening_script, stop_process

# An utterance of Orca's debug output: its text, then, after an optional
# voice, its voice settings.
SPEECH = re.compile(r"SPEECH OUTPUT: '(.*?)'(?: voice=\w+)? ?[\[{]")


class Orca:
    """The screen reader, and what it said, in order."""

    def __init__(self, work):
        master, slave = pty.openpty()
        tty.setraw(slave)
        self.lines = []
        self.lock = threading.Lock()
        self.log = open(os.path.join(work, "orca-debug.log"), "w")
        home = os.path.join(work, "orca-home")
        os.makedirs(home, exist_ok=True)
        self.process = subprocess.Popen(["orca", "--replace", "--debug-file", os.ttyname(slave)],
                                        env=dict(os.environ, HOME=home),
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # Kept open here: while no one has the terminal open, reading it fails.
        self.slave = slave
        self.master = master
        self.reader = threading.Thread(target=self.read, daemon=True)
        self.reader.start()

    def read(self):
        pending = b""
        while True:
            try:
                chunk = os.read(self.master, 65536)
            except OSError:
                return
            if not chunk:
                return
            pending += chunk
            *complete, pending = pending.split(b"\n")
            with self.lock:
                for line in complete:
                    text = line.decode("utf-8", "replace").rstrip("\r")
                    self.log.write(text + "\n")
                    match = SPEECH.search(text)
                    if match:
                        self.lines.append(match.group(1))
            self.log.flush()

    def said(self):
        with self.lock:
            return list(self.lines)

    def stop(self):
        stop_process(self.process)
        self.log.close()


def wait_for(probe, seconds):
    deadline = time.monotonic() + seconds
    while True:
        value = probe()
        if value or time.monotonic() > deadline:
            return value
        time.sleep(0.1)


def start_host(host, tasks_file, work, subsystem, dialog):
    return HostProcess(host, tasks_file, work, "vkt_host.log", opening_script(work, subsystem, dialog))


def press(key):
    if key.startswith("type:"):
        subprocess.run(["xdotool", "type", "--delay", "150", key[5:]], check=True)
    else:
        subprocess.run(["xdotool", "key", key], check=True)


def explore(host, tasks_file, work, keys):
    orca = Orca(work)
    host_process = None
    try:
        if not wait_for(lambda: orca.said(), 60):
            print("Orca said nothing")
            return 1
        host_process = start_host(host, tasks_file, work, "data", "export")
        time.sleep(6)
        print("== open:", orca.said())
        for key in keys:
            before = len(orca.said())
            press(key)
            time.sleep(2.5)
            print("==", key, orca.said()[before:])
    finally:
        if host_process:
            host_process.stop()
        orca.stop()
    return 0


# The walk through the example "Export Data": each key and what a person
# must hear after it (every text in order, each a part of one utterance).
COMMAND = 'Tcl command: export_data -file "%s"%s -format %s'
STEPS = [
    ("open", None, ["Export Data dialog", "File text."]),
    ("type", "ab", [COMMAND % ("ab", "", "csv")]),
    ("Tab", None, ["Overwrite check box not checked."]),
    ("space", None, ["checked", COMMAND % ("ab", " -force", "csv")]),
    ("Tab", None, ["Format", "combo box"]),
    ("Down", None, ["text. " + COMMAND % ("ab", " -force", "text")]),
    ("alt+k", None, ["Keep Open: pinned"]),
    ("alt+k", None, ["Keep Open: not pinned"]),
    ("F6", None, ["Tcl command", "F6 moves here and back to the form."]),
]


def heard_in_order(said, expected):
    """Whether each expected text is part of an utterance, in order."""
    position = 0
    for text in expected:
        while position < len(said) and text not in said[position]:
            position += 1
        if position == len(said):
            return False
    return True


def check(host, tasks_file, work):
    orca = Orca(work)
    host_process = None
    failures = []
    try:
        if not wait_for(lambda: orca.said(), 90):
            return ["Orca said nothing within 90 seconds"]
        for key, text, expected in STEPS:
            before = len(orca.said())
            if key == "open":
                host_process = start_host(host, tasks_file, work, "data", "export")
            elif key == "type":
                press("type:" + text)
            else:
                press(key)
            # Enough for the pause after typing and for a loaded machine.
            if not wait_for(lambda: heard_in_order(orca.said()[before:], expected), 20):
                failures.append("after %s Orca said %s, not %s"
                                % (text or key, orca.said()[before:], expected))
                break
            print("ok: %s: %s" % (text or key, " / ".join(orca.said()[before:])))
    finally:
        if host_process:
            host_process.stop()
        orca.stop()
    if failures and host_process:
        failures.append("vkt_host said:\n" + host_process.output())
    return failures


def main():
    host, tasks_file, work = sys.argv[1:4]
    if len(sys.argv) > 4:
        return explore(host, tasks_file, work, sys.argv[4:])
    failures = check(host, tasks_file, work)
    if failures:
        print("FAIL: " + "\n  ".join(failures))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
