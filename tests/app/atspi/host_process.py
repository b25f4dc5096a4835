# SPDX-License-Identifier: BSD-3-Clause
"""vkt_host as the accessibility readers start and stop it: on the X
server of the session, with Qt's accessibility bridge on, its output in a
log of the work folder that a failure quotes."""

import os
import subprocess


def stop_process(process):
    """Asks `process` to end, and kills it after 10 seconds."""
    process.terminate()
    try:
        process.wait(10)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


class HostProcess:
    """A vkt_host with a tasks file and, optionally, a script to run."""

    def __init__(self, host, tasks_file, work, log_name, script=None):
        self.log_path = os.path.join(work, log_name)
        self.log = open(self.log_path, "w")
        environment = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_ACCESSIBILITY="1",
                           QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        # Qt 6.4 never registers when given the bus address (see session.sh).
        environment.pop("AT_SPI_BUS_ADDRESS", None)
        command = [host, "--tasks", tasks_file] + (["--script", script] if script else [])
        self.process = subprocess.Popen(command, stdout=self.log, stderr=subprocess.STDOUT, env=environment)

    @property
    def pid(self):
        return self.process.pid

    def stop(self):
        stop_process(self.process)
        self.log.close()

    def output(self):
        """What vkt_host wrote, once stopped."""
        with open(self.log_path) as log:
            return log.read()


def opening_script(work, subsystem, dialog):
    """A script that opens one dialog and says READY."""
    script = os.path.join(work, "open.tcl")
    with open(script, "w") as out:
        out.write("vkt_open_dialog -subsystem {%s} -name {%s}\nputs READY\n" % (subsystem, dialog))
    return script
