// SPDX-License-Identifier: BSD-3-Clause
// One keystroke: in a field of a 20- and a 100-component dialog (the text
// changes, the preview is rebuilt), against a bare QLineEdit::setText and
// the hand-built dialog; and in a field linked to a combo box whose
// command returns a long list, against evaluating that command directly
// and setting the items with one addItems.

#include "bench/vkt_bench_floor_dialog.h"
#include "bench/vkt_bench_forms.h"
#include "bench/vkt_bench_support.h"
#include "host/wexl.h"
#include "omba/vkt/vkt_dialog_box.h"
#include "omba/vkt/vkt_field.h"

#include <QComboBox>
#include <QLineEdit>
#include <QWidget>

#include <benchmark/benchmark.h>
#include <tcl.h>
#include <tinyxml2.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

using namespace vkt_bench;

namespace {

// The item command of the linked combo box; %1 is the field's text.
const char* const s_long_list_command = "vkt_bench_items %1";

// Two texts that a keystroke alternates between, so that every setText is a change.
const QString s_texts[2] = {QStringLiteral("a"), QStringLiteral("ab")};

std::unique_ptr<VKT_DIALOG_BOX> module_dialog(const DIALOG& description)
{
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    document.Parse(definition_xml(description).c_str());
    auto dialog = std::make_unique<VKT_DIALOG_BOX>();
    dialog->setup_dialog_box(document.FirstChildElement());
    dialog->setMinimumWidth(600);
    return dialog;
}

// The line edit of the module's field `name`.
QLineEdit* module_line_edit(VKT_DIALOG_BOX& dialog, const QString& name)
{
    VKT_FIELD* field = qobject_cast<VKT_FIELD*>(dialog.get_component(name));
    if (field == nullptr) {
        throw std::runtime_error("the dialog has no field " + name.toStdString());
    }
    return field->get_line_edit();
}

// The name of the first field of a description.
QString first_field(const DIALOG& description)
{
    for (const COMPONENT& c : description.components) {
        if (c.kind == COMPONENT::FIELD) {
            return c.name;
        }
    }
    throw std::runtime_error("the dialog has no field");
}

// Alternates the line's text; the first change, not measured, makes the
// line's and the preview's first layouts.
void type_into(benchmark::State& state, QLineEdit* line)
{
    line->setText(s_texts[1]);
    int i = 0;
    for (auto _ : state) {
        measured([&] { line->setText(s_texts[i]); });
        i ^= 1;
    }
}

void BM_keystroke_bare_settext(benchmark::State& state)
{
    QWidget parent;
    QLineEdit* line = new QLineEdit(&parent);
    type_into(state, line);
}

void BM_keystroke_floor(benchmark::State& state)
{
    VKT_BENCH_FLOOR_DIALOG dialog(mixed_dialog(0, static_cast<int>(state.range(0))), nullptr);
    type_into(state, dialog.field(0));
}

// The comparison holds only while both dialogs make the same command; a
// difference is shown as the benchmark's label and on standard error.
void check_same_preview(benchmark::State& state, const VKT_DIALOG_BOX& module, const DIALOG& description)
{
    const VKT_BENCH_FLOOR_DIALOG floor(description, nullptr);
    static bool s_told = false;
    if (module.get_tcl_command() != floor.command()) {
        state.SetLabel("the preview differs from the hand-built dialog's");
        if (s_told) {
            return;
        }
        s_told = true;
        std::fprintf(stderr, "module: %s\nhand-built: %s\n", qPrintable(module.get_tcl_command()),
                     qPrintable(floor.command()));
    }
}

void BM_keystroke_module(benchmark::State& state)
{
    const DIALOG description = mixed_dialog(0, static_cast<int>(state.range(0)));
    std::unique_ptr<VKT_DIALOG_BOX> dialog = module_dialog(description);
    check_same_preview(state, *dialog, description);
    type_into(state, module_line_edit(*dialog, first_field(description)));
}

// The linked field of the module's dialog: each keystroke runs the command
// and refills the combo box.
void BM_linked_refill_module(benchmark::State& state)
{
    const DIALOG description = linked_dialog(QString::fromLatin1(s_long_list_command));
    std::unique_ptr<VKT_DIALOG_BOX> dialog = module_dialog(description);
    check_same_preview(state, *dialog, description);
    type_into(state, module_line_edit(*dialog, QStringLiteral("filter")));
}

// The same keystroke in the hand-built dialog.
void BM_linked_refill_floor_dialog(benchmark::State& state)
{
    VKT_BENCH_FLOOR_DIALOG dialog(linked_dialog(QString::fromLatin1(s_long_list_command)), nullptr);
    type_into(state, dialog.field(0));
}

/*
 * measure_refills --
 *	Runs `refill` once, not measured, then once per iteration, measured,
 *	with the two texts of a keystroke in turn, as the linked field's text
 *	would give them.
 *
 * Side effects:
 *	A refill that fails (its command returned an error) ends the run with
 *	an error.
 */
void measure_refills(benchmark::State& state, const std::function<bool(const QString& text)>& refill)
{
    int i = 0;
    refill(s_texts[i]);
    for (auto _ : state) {
        i ^= 1;
        bool ok = false;
        measured([&] { ok = refill(s_texts[i]); });
        if (!ok) {
            state.SkipWithError("the item command failed");
            break;
        }
    }
}

/*
 * BM_linked_refill_direct --
 *	The floor of a refill: the command evaluated directly in the
 *	interpreter, its list taken as Tcl objects and set with one addItems.
 */
void BM_linked_refill_direct(benchmark::State& state)
{
    QWidget parent;
    QComboBox* combo = new QComboBox(&parent);
    Tcl_Interp* interp = interpreter();
    measure_refills(state, [&](const QString& text) {
        const QByteArray command = QString::fromLatin1(s_long_list_command).arg(text).toLocal8Bit();
        if (Tcl_EvalEx(interp, command.constData(), -1, TCL_EVAL_GLOBAL) != TCL_OK) {
            return false;
        }
        int count = 0;
        Tcl_Obj** elements = nullptr;
        Tcl_ListObjGetElements(nullptr, Tcl_GetObjResult(interp), &count, &elements);
        QStringList items;
        items.reserve(count);
        for (int k = 0; k < count; ++k) {
            items.append(QString::fromUtf8(Tcl_GetString(elements[k])));
        }
        combo->clear();
        combo->addItems(items);
        return true;
    });
}

// What the host's layer allows: wexl_post, the result split as a text
// with Tcl_SplitList, one addItems.
void BM_linked_refill_post_additems(benchmark::State& state)
{
    QWidget parent;
    QComboBox* combo = new QComboBox(&parent);
    measure_refills(state, [&](const QString& text) {
        VKT_BENCH_FLOOR_DIALOG::fill_items(combo, QString::fromLatin1(s_long_list_command).arg(text));
        return true;
    });
}

// The same, with the items inserted one by one at the end.
void BM_linked_refill_post_insertitem(benchmark::State& state)
{
    QWidget parent;
    QComboBox* combo = new QComboBox(&parent);
    measure_refills(state, [&](const QString& text) {
        const QString command = QString::fromLatin1(s_long_list_command).arg(text);
        std::string result;
        if (wexl_post(command.toLocal8Bit().constData(), true, &result) != TCL_OK) {
            return false;
        }
        int count = 0;
        const char** elements = nullptr;
        Tcl_SplitList(nullptr, result.c_str(), &count, &elements);
        combo->clear();
        for (int k = 0; k < count; ++k) {
            combo->insertItem(combo->count(), QString::fromUtf8(elements[k]));
        }
        Tcl_Free(reinterpret_cast<char*>(elements));
        return true;
    });
}

}  // namespace

BENCHMARK(BM_keystroke_bare_settext)->Apply(iterations_from_environment);
BENCHMARK(BM_keystroke_floor)->Arg(20)->Arg(100)->Apply(iterations_from_environment);
BENCHMARK(BM_keystroke_module)->Arg(20)->Arg(100)->Apply(iterations_from_environment);

BENCHMARK(BM_linked_refill_direct)->Unit(benchmark::kMicrosecond)->Apply(iterations_from_environment);
BENCHMARK(BM_linked_refill_post_additems)->Unit(benchmark::kMicrosecond)->Apply(iterations_from_environment);
BENCHMARK(BM_linked_refill_post_insertitem)->Unit(benchmark::kMicrosecond)->Apply(iterations_from_environment);
BENCHMARK(BM_linked_refill_floor_dialog)->Unit(benchmark::kMicrosecond)->Apply(iterations_from_environment);
BENCHMARK(BM_linked_refill_module)->Unit(benchmark::kMicrosecond)->Apply(iterations_from_environment);

VKT_BENCH_MAIN()
