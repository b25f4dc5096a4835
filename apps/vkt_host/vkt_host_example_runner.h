// SPDX-License-Identifier: BSD-3-Clause
#pragma once

// vkt_host --test: runs the <example> elements of the tasks files as
// tests, without a window. The files are registered as a run of vkt_host
// registers them (checked, their Tcl files sourced); then every example
// opens its dialog with vkt_open_dialog and its presets, chooses its combo
// box items and compares the preview with the command it states. A
// failure is one line in the checker's form at the example:
//
//   tasks.xml:42:7: error: example "overwrite" of dialog "export": expected "…"; the dialog emits "…"; they differ from column 19 [example]
//
// What the registration reports goes to standard error, as does the
// summary. A JUnit XML report, one test case per example grouped by
// subsystem and dialog, can be written too.

#include <QString>
#include <QStringList>

#include <cstdio>

class VKT_HOST_MODULE;

struct VKT_HOST_EXAMPLE_RUN
{
    QStringList files;   // the tasks files, in the order in which they register
    QString junit_file;  // where the JUnit report goes; empty: none
};

// Runs the examples of run.files with `module`, which must be loaded: reads
// the tasks files, registers them with a hidden main window, and runs every
// example of every dialog, file by file in document order. The failure lines
// go to `out`; the registration's diagnostics and errors and a summary to
// `errors`; the JUnit report to run.junit_file when set. Returns 0 when every
// example passed and the files registered without an error, 1 otherwise,
// and 2 when a file cannot be read or the report cannot be written.
int vkt_host_run_examples(VKT_HOST_MODULE* module, const VKT_HOST_EXAMPLE_RUN& run, std::FILE* out, std::FILE* errors);
