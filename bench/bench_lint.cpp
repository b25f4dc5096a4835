// SPDX-License-Identifier: BSD-3-Clause
// Checking a tasks file against registering it: the definition checker
// reading the dialogs of the registration benchmark (parse included), next
// to the module's manager parsing and registering the same dialogs. The
// check runs on every save of an author's file, so it must cost a small
// part of what registering costs; BM_check_per_register gives the ratio.

#include "checker/vkt_lint_checker.h"
#include "bench/vkt_bench_forms.h"
#include "bench/vkt_bench_support.h"
#include "omba/vkt/vkt_manager.h"

#include <QCoreApplication>
#include <QWidget>

#include <benchmark/benchmark.h>
#include <tinyxml2.h>

#include <chrono>
#include <memory>
#include <string>

using namespace vkt_bench;

namespace {

// Components per dialog, as in the registration benchmark.
constexpr int s_dialog_size = 20;

// The registration benchmark's dialogs, once as vkt_host's tasks file (one
// subsystem) for the checker and once as the container that the manager
// is handed.
struct TASKS
{
    explicit TASKS(int count)
    {
        std::string dialogs;
        for (int i = 0; i < count; ++i) {
            dialogs += definition_xml(mixed_dialog(i, s_dialog_size));
        }
        file = QByteArray::fromStdString("<tasks><subsystem name=\"bench\">" + dialogs + "</subsystem></tasks>");
        container = "<tasks subsystem=\"bench\">" + dialogs + "</tasks>";
    }

    QByteArray file;
    std::string container;
};

// One check of the whole file; false when it found anything, which would
// mean the benchmark does not measure a clean file.
bool check(const TASKS& tasks)
{
    VKT_LINT_CHECKER checker;
    checker.check_text(QStringLiteral("bench.xml"), tasks.file);
    return checker.diagnostics().isEmpty();
}

// One registration, with the parse of the text, under `parent`.
void register_tasks(const TASKS& tasks, QWidget* parent)
{
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    document.Parse(tasks.container.c_str());
    VKT_MANAGER::get_vkt_manager()->add_dialogs_from_tasks_window(QStringLiteral("bench"), document.FirstChildElement(),
                                                                  parent);
}

void BM_check(benchmark::State& state)
{
    const TASKS tasks(static_cast<int>(state.range(0)));
    if (!check(tasks)) {
        state.SkipWithError("the benchmark's tasks do not check clean");
        return;
    }
    for (auto _ : state) {
        measured([&] { benchmark::DoNotOptimize(check(tasks)); });
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

/*
 * BM_check_one_dialog --
 *	Checks one dialog of N components of the registration benchmark's
 *	mix, as a single definition: the checks within a dialog must grow
 *	with its size, not with its square.
 */
void BM_check_one_dialog(benchmark::State& state)
{
    const QByteArray text = QByteArray::fromStdString(
        definition_xml(mixed_dialog(0, static_cast<int>(state.range(0)))));
    VKT_LINT_CHECKER first;
    first.check_text(QStringLiteral("dialog.xml"), text);
    if (!first.diagnostics().isEmpty()) {
        state.SkipWithError("the benchmark's dialog does not check clean");
        return;
    }
    for (auto _ : state) {
        measured([&] {
            VKT_LINT_CHECKER checker;
            checker.check_text(QStringLiteral("dialog.xml"), text);
            benchmark::DoNotOptimize(checker.diagnostics().size());
        });
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

/*
 * BM_register --
 *	Times one parse and registration per iteration, each under a fresh
 *	host widget; destroying the dialogs and the event loop that runs
 *	between registrations are not measured.
 */
void BM_register(benchmark::State& state)
{
    const TASKS tasks(static_cast<int>(state.range(0)));
    {
        auto warm = std::make_unique<QWidget>();
        register_tasks(TASKS(1), warm.get());
    }
    auto parent = std::make_unique<QWidget>();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        measured([&] { register_tasks(tasks, parent.get()); });
        state.PauseTiming();
        QCoreApplication::processEvents();
        parent = std::make_unique<QWidget>();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

/*
 * BM_check_per_register --
 *	Checks and registers the same tasks in turn, each round timed on the
 *	steady clock, and reports the counter check_per_register: the
 *	check's time over the registration's, summed over all rounds. The
 *	benchmark's own time is that of both together.
 */
void BM_check_per_register(benchmark::State& state)
{
    using clock = std::chrono::steady_clock;
    const TASKS tasks(static_cast<int>(state.range(0)));
    {
        auto warm = std::make_unique<QWidget>();
        register_tasks(TASKS(1), warm.get());
    }
    clock::duration checking{};
    clock::duration registering{};
    for (auto _ : state) {
        const clock::time_point start = clock::now();
        benchmark::DoNotOptimize(check(tasks));
        const clock::time_point checked = clock::now();
        auto parent = std::make_unique<QWidget>();
        const clock::time_point before_registering = clock::now();
        register_tasks(tasks, parent.get());
        const clock::time_point registered = clock::now();
        checking += checked - start;
        registering += registered - before_registering;
        state.PauseTiming();
        parent.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["check_per_register"] = std::chrono::duration<double>(checking).count()
                                           / std::chrono::duration<double>(registering).count();
}

}  // namespace

BENCHMARK(BM_check)->Arg(10)->Arg(1000)->Unit(benchmark::kMillisecond)->Apply(iterations_from_environment);
BENCHMARK(BM_check_one_dialog)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Apply(iterations_from_environment);
BENCHMARK(BM_register)->Arg(10)->Arg(1000)->Unit(benchmark::kMillisecond)->Apply(iterations_from_environment);
BENCHMARK(BM_check_per_register)->Arg(10)->Arg(1000)->Unit(benchmark::kMillisecond);

VKT_BENCH_MAIN()
