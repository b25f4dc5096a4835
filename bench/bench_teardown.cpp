// SPDX-License-Identifier: BSD-3-Clause
// Registering and destroying dialogs as a host does that registers its
// tasks before its event loop runs and quits before the loop turns: N
// dialogs registered under a fresh host widget, then the widget destroyed
// with them, and no posted event processed anywhere. If registering left
// its requests queued, every layout request posted and every object
// destroyed would search a queue that grows with N, and the whole would
// grow with the square of N; the ratios between the sizes show whether it
// grows linearly. The module against the hand-built floor.

#include "bench/vkt_bench_floor_dialog.h"
#include "bench/vkt_bench_forms.h"
#include "bench/vkt_bench_support.h"
#include "omba/vkt/vkt_manager.h"

#include <QElapsedTimer>
#include <QWidget>

#include <benchmark/benchmark.h>
#include <tinyxml2.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace vkt_bench;

namespace {

// Components per dialog, as in the registration benchmarks.
constexpr int s_dialog_size = 20;

/*
 * measure_teardown --
 *	Times, per iteration, registering state.range(0) dialogs with
 *	`do_register` under a new host widget and destroying that widget.
 *	Reports the share of the destruction as the counter destroy_share.
 *
 * Side effects:
 *	Processes no posted event, before, between or after the iterations.
 */
void measure_teardown(benchmark::State& state, const std::function<void(int, QWidget*)>& do_register)
{
    const int count = static_cast<int>(state.range(0));
    {
        // First uses (fonts, styles, the Tcl commands' byte code) are not
        // part of a registration.
        QWidget warm;
        do_register(1, &warm);
    }
    double registering = 0;
    double destroying = 0;
    for (auto _ : state) {
        measured([&] {
            QElapsedTimer timer;
            timer.start();
            auto* parent = new QWidget();
            do_register(count, parent);
            const qint64 registered = timer.nsecsElapsed();
            delete parent;
            registering += registered;
            destroying += timer.nsecsElapsed() - registered;
        });
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["destroy_share"] = registering + destroying > 0 ? destroying / (registering + destroying) : 0;
}

void BM_teardown_module(benchmark::State& state)
{
    // The host's document, parsed before anything is measured; the largest
    // size is made once and its first `count` dialogs registered.
    struct TASKS
    {
        explicit TASKS(int count)
            : document(true, tinyxml2::PRESERVE_WHITESPACE)
        {
            document.Parse(tasks_window_xml(count, s_dialog_size).c_str());
        }
        tinyxml2::XMLDocument document;
    };
    TASKS warm(1);
    TASKS tasks(static_cast<int>(state.range(0)));
    measure_teardown(state, [&](int count, QWidget* parent) {
        TASKS& which = count == 1 ? warm : tasks;
        VKT_MANAGER::get_vkt_manager()->add_dialogs_from_tasks_window(QStringLiteral("teardown"),
                                                                      which.document.FirstChildElement(), parent);
    });
}

void BM_teardown_floor(benchmark::State& state)
{
    std::vector<DIALOG> dialogs;
    for (int i = 0; i < state.range(0); ++i) {
        dialogs.push_back(mixed_dialog(i, s_dialog_size));
    }
    measure_teardown(state, [&](int count, QWidget* parent) {
        for (int i = 0; i < count; ++i) {
            new VKT_BENCH_FLOOR_DIALOG(dialogs[i], parent);
        }
    });
}

// At least two seconds a figure, so that 100 dialogs are registered and
// destroyed several times; the counted runs keep their fixed number.
void at_least_two_seconds(benchmark::internal::Benchmark* benchmark)
{
    if (std::getenv("VKT_BENCH_ITERATIONS") != nullptr) {
        iterations_from_environment(benchmark);
    } else {
        benchmark->MinTime(2.0);
    }
}

}  // namespace

BENCHMARK(BM_teardown_module)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->Apply(at_least_two_seconds);
BENCHMARK(BM_teardown_floor)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->Apply(at_least_two_seconds);

VKT_BENCH_MAIN()
