// SPDX-License-Identifier: BSD-3-Clause
#include "bench/vkt_bench_support.h"

#include "tests/support/vkt_host_setup.h"

#include <QApplication>

#include <benchmark/benchmark.h>
#include <tcl.h>

#include <cstdio>
#include <cstdlib>
#include <string>

static void init_bench_resources()
{
    Q_INIT_RESOURCE(vkt_bench);
}

namespace vkt_bench {

namespace {

Tcl_Interp* s_interpreter = nullptr;

// The item commands of the benchmarks. vkt_bench_items returns a list
// built once, so that a run measures the refill rather than making the
// list; its argument (a linked field's text) is taken and ignored.
const char* const s_setup_script =
    "set ::vkt_bench_items {}\n"
    "for {set i 0} {$i < %d} {incr i} {lappend ::vkt_bench_items [format /project/block_%%04d $i]}\n"
    "proc vkt_bench_items {filter} {return $::vkt_bench_items}\n";

}  // namespace

Tcl_Interp* interpreter()
{
    return s_interpreter;
}

/*
 * run --
 *	The benchmark programs' main.
 *
 * Results:
 *	0 when the benchmarks ran, 1 when the host could not be set up or the
 *	command line was not understood.
 *
 * Side effects:
 *	Sets QT_QPA_PLATFORM to offscreen when it is not set, makes the
 *	QApplication, sets the host up (the throwing internal-error handler
 *	and the host's interpreter) and defines the item commands.
 */
int run(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    QApplication app(argc, argv);
    init_bench_resources();
    std::string error;
    s_interpreter = vkt_host_setup::set_up(&error);
    if (s_interpreter == nullptr) {
        std::fprintf(stderr, "cannot create the Tcl interpreter: %s\n", error.c_str());
        return 1;
    }
    char script[512];
    std::snprintf(script, sizeof script, s_setup_script, s_long_list_size);
    if (Tcl_Eval(s_interpreter, script) != TCL_OK) {
        std::fprintf(stderr, "cannot define the item commands: %s\n", Tcl_GetStringResult(s_interpreter));
        return 1;
    }
    // The report tells the Qt 5 and the Qt 6 figures apart by this.
    benchmark::AddCustomContext("qt_version", qVersion());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    vkt_host_setup::take_down(s_interpreter);
    s_interpreter = nullptr;
    return 0;
}

__attribute__((noinline)) void measured(const std::function<void()>& operation)
{
    operation();
}

void iterations_from_environment(benchmark::internal::Benchmark* benchmark)
{
    const char* text = std::getenv("VKT_BENCH_ITERATIONS");
    const long count = text != nullptr ? std::strtol(text, nullptr, 10) : 0;
    if (count > 0) {
        benchmark->Iterations(count)->Repetitions(1);
    }
}

}  // namespace vkt_bench
