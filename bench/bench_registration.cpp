// SPDX-License-Identifier: BSD-3-Clause
// Registering a tasks window: the module's manager building dialogs from
// their definitions, against the same dialogs built by hand (the floor; and
// the floor with the module's whole widget tree, which tells the cost of
// the tree from the cost of the module's own work) and loaded from .ui
// texts by QUiLoader (the alternative that Qt offers); and the heap that
// each registered dialog keeps.

#include "bench/vkt_bench_floor_dialog.h"
#include "bench/vkt_bench_forms.h"
#include "bench/vkt_bench_support.h"
#include "omba/vkt/vkt_manager.h"
#include "tests/support/vkt_host_setup.h"

#include <QBuffer>
#include <QComboBox>
#include <QCoreApplication>
#include <QPushButton>
#include <QUiLoader>
#include <QWidget>

#include <benchmark/benchmark.h>
#include <tinyxml2.h>

#include <functional>
#include <memory>
#include <vector>

using namespace vkt_bench;

namespace {

// Components per dialog in the registration mix.
constexpr int s_dialog_size = 20;

// A way of registering `count` dialogs as Qt children of `parent`.
using REGISTER = std::function<void(QWidget* parent)>;

// The host's own document with the tasks window's container, parsed as the
// host parses its documents; the module reads it in place.
struct TASKS_WINDOW
{
    explicit TASKS_WINDOW(int count)
        : document(true, tinyxml2::PRESERVE_WHITESPACE)
        , text(tasks_window_xml(count, s_dialog_size))
    {
        document.Parse(text.c_str());
    }
    tinyxml2::XMLElement* container() { return document.FirstChildElement(); }

    tinyxml2::XMLDocument document;
    std::string text;
};

std::vector<DIALOG> descriptions(int count)
{
    std::vector<DIALOG> dialogs;
    for (int i = 0; i < count; ++i) {
        dialogs.push_back(mixed_dialog(i, s_dialog_size));
    }
    return dialogs;
}

/*
 * load_ui_dialog --
 *	Loads one dialog from its .ui text and finishes it as a host would:
 *	fills the combo boxes from their commands, hides the pushpin, sizes it.
 *
 * Side effects:
 *	Runs the combo boxes' commands in the host's interpreter.
 */
void load_ui_dialog(QUiLoader& loader, QByteArray& form, const DIALOG& dialog, QWidget* parent)
{
    QBuffer buffer(&form);
    buffer.open(QIODevice::ReadOnly);
    QWidget* widget = loader.load(&buffer, parent);
    for (const COMPONENT& c : dialog.components) {
        if (c.kind == COMPONENT::COMBOBOX) {
            VKT_BENCH_FLOOR_DIALOG::fill_items(widget->findChild<QComboBox*>(c.name), c.cmd);
        }
    }
    widget->findChild<QPushButton*>(QStringLiteral("pushpin"))->hide();
    widget->resize(widget->findChild<QWidget*>(QStringLiteral("main_scroll_area_contents"))->sizeHint());
    widget->setMinimumWidth(600);
}

// The ways, each for `count` dialogs. The inputs (documents,
// descriptions, .ui texts) are made here, before anything is measured.
REGISTER module_register(int count, bool parse)
{
    auto window = std::make_shared<TASKS_WINDOW>(count);
    if (parse) {
        return [window](QWidget* parent) {
            tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
            document.Parse(window->text.c_str());
            VKT_MANAGER::get_vkt_manager()->add_dialogs_from_tasks_window(QStringLiteral("bench"),
                                                                          document.FirstChildElement(), parent);
        };
    }
    return [window](QWidget* parent) {
        VKT_MANAGER::get_vkt_manager()->add_dialogs_from_tasks_window(QStringLiteral("bench"), window->container(),
                                                                      parent);
    };
}

// The registration of a host that has the manager build each dialog on
// first use: only the definitions' texts are kept.
REGISTER module_register_on_first_use(int count)
{
    auto window = std::make_shared<TASKS_WINDOW>(count);
    return [window](QWidget* parent) {
        VKT_MANAGER* manager = VKT_MANAGER::get_vkt_manager();
        manager->set_build_on_first_use(true);
        manager->add_dialogs_from_tasks_window(QStringLiteral("bench"), window->container(), parent);
        // Replaced by an empty subsystem, so that switching off builds nothing.
        static tinyxml2::XMLDocument empty;
        if (empty.FirstChildElement() == nullptr) {
            empty.Parse("<tasks/>");
        }
        manager->add_dialogs_from_tasks_window(QStringLiteral("bench"), empty.FirstChildElement(), nullptr);
        manager->set_build_on_first_use(false);
    };
}

REGISTER floor_register(int count, VKT_BENCH_FLOOR_DIALOG::TREE tree)
{
    auto dialogs = std::make_shared<std::vector<DIALOG>>(descriptions(count));
    return [dialogs, tree](QWidget* parent) {
        for (const DIALOG& d : *dialogs) {
            new VKT_BENCH_FLOOR_DIALOG(d, parent, tree);
        }
    };
}

REGISTER uiloader_register(int count)
{
    struct FORMS
    {
        QUiLoader loader;
        std::vector<DIALOG> dialogs;
        std::vector<QByteArray> texts;
    };
    auto forms = std::make_shared<FORMS>();
    forms->dialogs = descriptions(count);
    for (const DIALOG& d : forms->dialogs) {
        forms->texts.push_back(ui_xml(d));
    }
    return [forms](QWidget* parent) {
        for (std::size_t i = 0; i < forms->dialogs.size(); ++i) {
            load_ui_dialog(forms->loader, forms->texts[i], forms->dialogs[i], parent);
        }
    };
}

REGISTER make_register(int way, int count)
{
    switch (way) {
    case 0: return module_register(count, false);
    case 1: return module_register(count, true);
    case 2: return floor_register(count, VKT_BENCH_FLOOR_DIALOG::ROWS_ONLY);
    case 3: return uiloader_register(count);
    case 5: return module_register_on_first_use(count);
    default: return floor_register(count, VKT_BENCH_FLOOR_DIALOG::MODULE_TREE);
    }
}

/*
 * measure_registration --
 *	Times one registration of state.range(0) dialogs per iteration. Each
 *	iteration registers under a fresh host widget; destroying it, which
 *	takes the dialogs with it, is not measured.
 */
void measure_registration(benchmark::State& state, int way)
{
    const int count = static_cast<int>(state.range(0));
    {
        // First uses (fonts, styles, the Tcl commands' byte code) are not
        // part of a registration.
        auto warm = std::make_unique<QWidget>();
        make_register(way, 1)(warm.get());
    }
    REGISTER do_register = make_register(way, count);
    auto parent = std::make_unique<QWidget>();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        measured([&] { do_register(parent.get()); });
        state.PauseTiming();
        // The host's event loop runs between registrations; without it the
        // events that widgets post pile up and slow every later iteration.
        QCoreApplication::processEvents();
        parent = std::make_unique<QWidget>();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_register_module(benchmark::State& state)
{
    measure_registration(state, 0);
}
void BM_register_module_parse(benchmark::State& state)
{
    measure_registration(state, 1);
}
void BM_register_floor(benchmark::State& state)
{
    measure_registration(state, 2);
}
void BM_register_uiloader(benchmark::State& state)
{
    measure_registration(state, 3);
}
void BM_register_floor_tree(benchmark::State& state)
{
    measure_registration(state, 4);
}
void BM_register_module_on_first_use(benchmark::State& state)
{
    measure_registration(state, 5);
}

/*
 * measure_opening --
 *	Times a request that shows the first dialog of the registration mix,
 *	from the request to the shown dialog: with `on_first_use` the
 *	registration only keeps the definitions, and the first request builds
 *	the dialog; otherwise the registration builds it, and for the first
 *	opening its building (registration of that one dialog) is measured
 *	with the request. With `second`, the dialog has been opened and hidden
 *	once before, and only the request is measured. Each iteration uses a
 *	fresh host widget.
 */
void measure_opening(benchmark::State& state, bool on_first_use, bool second)
{
    TASKS_WINDOW window(1);
    VKT_MANAGER* manager = VKT_MANAGER::get_vkt_manager();
    const QString subsystem = QStringLiteral("opening");
    const QString id = QStringLiteral("dialog_0");
    auto parent = std::make_unique<QWidget>();
    // The mode stays on until the end: switching it off would build the
    // kept dialog.
    const auto register_dialog = [&]() {
        manager->set_build_on_first_use(on_first_use);
        manager->add_dialogs_from_tasks_window(subsystem, window.container(), parent.get());
    };
    {
        // First uses (fonts, styles, the Tcl commands' byte code, the
        // platform's first window) are not part of an opening.
        register_dialog();
        manager->show_dialog(subsystem, id, true);
        QCoreApplication::processEvents();
        parent = std::make_unique<QWidget>();
    }
    for (auto _ : state) {
        state.PauseTiming();
        QCoreApplication::processEvents();
        parent = std::make_unique<QWidget>();
        QCoreApplication::processEvents();
        if (on_first_use || second) {
            register_dialog();
        }
        if (second) {
            manager->show_dialog(subsystem, id, true);
            QCoreApplication::processEvents();
            for (QWidget* dialog : parent->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
                dialog->hide();
            }
            QCoreApplication::processEvents();
        }
        state.ResumeTiming();
        measured([&] {
            if (!on_first_use && !second) {
                register_dialog();
            }
            manager->show_dialog(subsystem, id, true);
        });
    }
    tinyxml2::XMLDocument empty;
    empty.Parse("<tasks/>");
    manager->add_dialogs_from_tasks_window(subsystem, empty.FirstChildElement(), nullptr);
    manager->set_build_on_first_use(false);
    parent.reset();
    QCoreApplication::processEvents();
}
void BM_open_first_eager(benchmark::State& state)
{
    measure_opening(state, false, false);
}
void BM_open_first_on_first_use(benchmark::State& state)
{
    measure_opening(state, true, false);
}
void BM_open_second_eager(benchmark::State& state)
{
    measure_opening(state, false, true);
}
void BM_open_second_on_first_use(benchmark::State& state)
{
    measure_opening(state, true, true);
}

/*
 * measure_memory --
 *	Registers state.range(0) dialogs once and reports the heap that they
 *	keep, per dialog, as the counter bytes_per_dialog. A first small
 *	registration, not counted, fills the caches that Qt, Tcl and the
 *	module make on first use.
 */
void measure_memory(benchmark::State& state, int way)
{
    const int count = static_cast<int>(state.range(0));
    {
        auto warm = std::make_unique<QWidget>();
        make_register(way, 10)(warm.get());
        QCoreApplication::processEvents();
    }
    QCoreApplication::processEvents();
    REGISTER do_register = make_register(way, count);
    double bytes = 0;
    for (auto _ : state) {
        auto parent = std::make_unique<QWidget>();
        const std::size_t before = vkt_host_setup::heap_in_use();
        do_register(parent.get());
        const std::size_t after = vkt_host_setup::heap_in_use();
        bytes = (static_cast<double>(after) - static_cast<double>(before)) / count;
        state.PauseTiming();
        parent.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["bytes_per_dialog"] = bytes;
}

void BM_memory_module(benchmark::State& state)
{
    measure_memory(state, 0);
}
void BM_memory_floor(benchmark::State& state)
{
    measure_memory(state, 2);
}
void BM_memory_uiloader(benchmark::State& state)
{
    measure_memory(state, 3);
}
void BM_memory_floor_tree(benchmark::State& state)
{
    measure_memory(state, 4);
}

/*
 * BM_register_fields --
 *	Registers one dialog of state.range(0) fields with the module's
 *	manager and opens it, as a host does: the cost of one large dialog,
 *	which grows with its number of components. Each iteration registers
 *	under a fresh host widget; destroying it is not measured.
 */
void BM_register_fields(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    std::string text = "<tasks><dialog id='fields'>";
    for (int i = 0; i < count; ++i) {
        text += "<field value='-f" + std::to_string(i) + "' default='v'>f" + std::to_string(i) + "</field>";
    }
    text += "<tcl>run %1</tcl></dialog></tasks>";
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    document.Parse(text.c_str());
    VKT_MANAGER* manager = VKT_MANAGER::get_vkt_manager();
    auto parent = std::make_unique<QWidget>();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        measured([&] {
            manager->add_dialogs_from_tasks_window(QStringLiteral("bench_fields"), document.FirstChildElement(),
                                                   parent.get());
            manager->show_dialog(QStringLiteral("bench_fields"), QStringLiteral("fields"), false);
            QCoreApplication::processEvents();
        });
        state.PauseTiming();
        parent = std::make_unique<QWidget>();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}

}  // namespace

// Module, module with the parse of the tasks window's text, floor,
// QUiLoader, the floor with the module's widget tree, each for the same
// sizes, next to each other.
BENCHMARK(BM_register_module)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Apply(iterations_from_environment);
BENCHMARK(BM_register_module_parse)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Apply(iterations_from_environment);
BENCHMARK(BM_register_floor)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Apply(iterations_from_environment);
BENCHMARK(BM_register_uiloader)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Apply(iterations_from_environment);
BENCHMARK(BM_register_floor_tree)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Apply(iterations_from_environment);
BENCHMARK(BM_register_module_on_first_use)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Apply(iterations_from_environment);
BENCHMARK(BM_open_first_eager)->Unit(benchmark::kMicrosecond)->Apply(iterations_from_environment);
BENCHMARK(BM_open_first_on_first_use)->Unit(benchmark::kMicrosecond)->Apply(iterations_from_environment);
BENCHMARK(BM_open_second_eager)->Unit(benchmark::kMicrosecond)->Apply(iterations_from_environment);
BENCHMARK(BM_open_second_on_first_use)->Unit(benchmark::kMicrosecond)->Apply(iterations_from_environment);

// One dialog of many fields, registered and opened: the growth with the
// components of a dialog.
BENCHMARK(BM_register_fields)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Apply(iterations_from_environment);

BENCHMARK(BM_memory_module)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_memory_floor)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_memory_uiloader)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_memory_floor_tree)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);

VKT_BENCH_MAIN()
