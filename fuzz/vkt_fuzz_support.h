// SPDX-License-Identifier: BSD-3-Clause
#pragma once

// What every fuzz target shares: the host set up once per process the way
// the host application sets it up (a QApplication on the offscreen platform,
// the throwing internal-error handler, the host's Tcl interpreter), and a
// guard that keeps the Tcl code of one input from harming the run.

#include <cstddef>
#include <cstdint>

struct Tcl_Interp;

namespace vkt_fuzz {

// Makes the QApplication, installs the throwing internal-error handler and
// creates the host's interpreter, once. When it makes the application (a
// fuzz run, not the replaying test), the module's warnings are silenced:
// skipped presets and item results that are no list are ordinary outcomes
// of fuzzed inputs, and writing them would take much of the run
// (QT_LOGGING_RULES="omba.vkt=true" shows them again). The interpreter is made safe (file,
// process, socket and exit commands hidden) so that an item command that
// the fuzzer writes cannot touch the machine or end the run.
void initialize(int* argc, char*** argv);

// The host's interpreter made by initialize.
Tcl_Interp* interpreter();

// Starts a run of one input: every Tcl evaluation from now on stops with
// an error after two seconds, so that an endless loop in an item command is
// an ordinary failed command rather than a hang of the fuzzer.
void begin_input();

// Ends a run of one input: processes the events it posted, deletes the
// objects it left for deleteLater and removes the global variables,
// commands and namespaces that its Tcl code added, so that nothing of it
// stays behind and libFuzzer keeps checking every input for leaks.
void end_input();

}  // namespace vkt_fuzz
