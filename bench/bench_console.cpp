// SPDX-License-Identifier: BSD-3-Clause
// vkt_host's console under a flood of output: a command that writes 10,000
// lines with puts, from the command to the console shown with its last
// line (the event loop has laid out and painted it), against inserting the
// same text into a bare QPlainTextEdit in one go.

#include "apps/vkt_host/vkt_host_console.h"
#include "apps/vkt_host/vkt_host_tcl.h"
#include "bench/vkt_bench_support.h"

#include <QCoreApplication>
#include <QPlainTextEdit>

#include <benchmark/benchmark.h>

#include <memory>

using namespace vkt_bench;

namespace {

const char* const s_flood = "for {set i 0} {$i < %1} {incr i} {puts \"line $i of the output\"}";

void BM_console_puts_lines(benchmark::State& state)
{
    VKT_HOST_CONSOLE console;
    console.set_echo_to_stdout(false);
    console.resize(960, 400);
    console.show();
    VKT_HOST_TCL tcl(&console);
    const QString command = QString::fromLatin1(s_flood).arg(state.range(0));
    QCoreApplication::processEvents();
    for (auto _ : state) {
        measured([&] {
            tcl.run_command(command);
            QCoreApplication::processEvents();
        });
        state.PauseTiming();
        console.output_view()->clear();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_console_puts_lines)->Arg(10000)->Unit(benchmark::kMillisecond)->Apply(iterations_from_environment);

// The floor: the same lines inserted into a shown QPlainTextEdit at once.
void BM_plain_text_edit_lines(benchmark::State& state)
{
    QPlainTextEdit edit;
    edit.setReadOnly(true);
    edit.resize(960, 400);
    edit.show();
    QString text;
    for (int i = 0; i < state.range(0); ++i) {
        text += QStringLiteral("line %1 of the output\n").arg(i);
    }
    QCoreApplication::processEvents();
    for (auto _ : state) {
        measured([&] {
            edit.appendPlainText(text);
            QCoreApplication::processEvents();
        });
        state.PauseTiming();
        edit.clear();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_plain_text_edit_lines)->Arg(10000)->Unit(benchmark::kMillisecond)->Apply(iterations_from_environment);

}  // namespace

VKT_BENCH_MAIN();
