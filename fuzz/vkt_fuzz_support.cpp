// SPDX-License-Identifier: BSD-3-Clause
#include "fuzz/vkt_fuzz_support.h"

#include "tests/support/vkt_host_setup.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QCoreApplication>
#include <QEvent>
#include <QSet>
#include <QString>
#include <QStringList>

#include <tcl.h>

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <vector>

namespace vkt_fuzz {

namespace {

QApplication* s_application = nullptr;
Tcl_Interp* s_interpreter = nullptr;

// How long the Tcl code of one input may run, in seconds.
constexpr long s_tcl_seconds = 2;

// What the interpreter holds before the first input: its global variables,
// its commands in the global namespace and its namespaces.
struct TCL_NAMES
{
    QSet<QString> globals;
    QSet<QString> commands;
    QSet<QString> namespaces;
};
TCL_NAMES s_tcl_names;

// The words of the list that `script` returns in the interpreter; none
// when it fails.
QStringList tcl_list(const char* script)
{
    QStringList words;
    if (Tcl_Eval(s_interpreter, script) != TCL_OK) {
        return words;
    }
    Tcl_Obj* result = Tcl_GetObjResult(s_interpreter);
    Tcl_IncrRefCount(result);
    int count = 0;
    Tcl_Obj** elements = nullptr;
    if (Tcl_ListObjGetElements(s_interpreter, result, &count, &elements) == TCL_OK) {
        for (int i = 0; i < count; ++i) {
            words.append(QString::fromUtf8(Tcl_GetString(elements[i])));
        }
    }
    Tcl_DecrRefCount(result);
    return words;
}

TCL_NAMES tcl_names()
{
    TCL_NAMES names;
    for (const QString& name : tcl_list("info globals")) {
        names.globals.insert(name);
    }
    for (const QString& name : tcl_list("info commands ::*")) {
        names.commands.insert(name);
    }
    for (const QString& name : tcl_list("namespace children ::")) {
        names.namespaces.insert(name);
    }
    return names;
}

// Runs the command of the words `words`, its result dropped.
void tcl_run(std::initializer_list<QString> words)
{
    std::vector<Tcl_Obj*> objects;
    for (const QString& word : words) {
        const QByteArray utf8 = word.toUtf8();
        objects.push_back(Tcl_NewStringObj(utf8.constData(), utf8.size()));
        Tcl_IncrRefCount(objects.back());
    }
    (void)Tcl_EvalObjv(s_interpreter, static_cast<int>(objects.size()), objects.data(), TCL_EVAL_GLOBAL);
    for (Tcl_Obj* object : objects) {
        Tcl_DecrRefCount(object);
    }
}

/*
 * forget_tcl_state --
 *	Removes what the Tcl code of an input added to the interpreter:
 *	global variables, commands of the global namespace and namespaces
 *	that were not there before the first input.
 *
 * Side effects:
 *	Without it an input whose item command appends to a global variable
 *	or defines a procedure would leave more behind on every run, and
 *	libFuzzer, which cannot tell such state from a leak, would stop
 *	checking each input for leaks.
 */
void forget_tcl_state()
{
    const TCL_NAMES now = tcl_names();
    for (const QString& name : now.globals) {
        if (!s_tcl_names.globals.contains(name)) {
            tcl_run({QStringLiteral("unset"), QStringLiteral("-nocomplain"), QStringLiteral("::") + name});
        }
    }
    for (const QString& name : now.commands) {
        if (!s_tcl_names.commands.contains(name)) {
            tcl_run({QStringLiteral("rename"), name, QString()});
        }
    }
    for (const QString& name : now.namespaces) {
        if (!s_tcl_names.namespaces.contains(name)) {
            tcl_run({QStringLiteral("namespace"), QStringLiteral("delete"), name});
        }
    }
    Tcl_ResetResult(s_interpreter);
}

/*
 *----------------------------------------------------------------------
 *
 * warm_up --
 *
 *	Lays out and shows, once, a window with the widgets that dialogs use,
 *	so that the fonts, style and platform window caches that Qt and
 *	fontconfig fill on first use (and keep) are full before the first
 *	input; libFuzzer would count them as a leak of that input.
 *
 *----------------------------------------------------------------------
 */

void warm_up()
{
    QDialog window;
    auto* form = new QFormLayout(&window);
    auto* label = new QLabel(QStringLiteral("Warm-up text \u00e9\u4e2d"), &window);
    label->setWordWrap(true);
    form->addRow(label);
    form->addRow(new QLabel(QStringLiteral("Field:")), new QLineEdit(QStringLiteral("text"), &window));
    auto* combo = new QComboBox(&window);
    combo->addItems({QStringLiteral("a"), QStringLiteral("b")});
    form->addRow(new QLabel(QStringLiteral("Combo:")), combo);
    form->addRow(new QToolButton(&window));
    window.adjustSize();
    window.show();
    QCoreApplication::processEvents();
    (void)window.grab();
    window.hide();
    QCoreApplication::processEvents();
}

}  // namespace

/*
 *----------------------------------------------------------------------
 *
 * initialize --
 *
 *	Sets up the host once per process: QApplication (offscreen), then
 *	the host set-up of tests/support (the throwing internal-error handler
 *	and the host's interpreter), and makes that interpreter safe.
 *
 * Results:
 *	None. Exits the process when the interpreter cannot be made.
 *
 * Side effects:
 *	Without an application object, sets QT_QPA_PLATFORM to "offscreen"
 *	unless it is set and makes one; the objects made here live until the
 *	process ends.
 *
 *----------------------------------------------------------------------
 */

void initialize(int* argc, char*** argv)
{
    if (s_interpreter != nullptr) {
        return;
    }
    // The replaying test has its own application object already.
    if (QApplication::instance() == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        s_application = new QApplication(*argc, *argv);
        // In a fuzz run only, not in the replaying test.
        QLoggingCategory::setFilterRules(QStringLiteral("omba.vkt=false"));
    }
    std::string error;
    s_interpreter = vkt_host_setup::set_up(&error);
    if (s_interpreter == nullptr) {
        std::fprintf(stderr, "cannot create the Tcl interpreter: %s\n", error.c_str());
        std::exit(1);
    }
    if (Tcl_MakeSafe(s_interpreter) != TCL_OK) {
        std::fprintf(stderr, "cannot make the Tcl interpreter safe: %s\n", Tcl_GetStringResult(s_interpreter));
        std::exit(1);
    }
    // A safe interpreter still has "after"; a long sleep would stall the run.
    Tcl_HideCommand(s_interpreter, "after", "after");
    Tcl_HideCommand(s_interpreter, "vwait", "vwait");
    Tcl_HideCommand(s_interpreter, "update", "update");
    Tcl_LimitTypeSet(s_interpreter, TCL_LIMIT_TIME);
    warm_up();
    s_tcl_names = tcl_names();
}

Tcl_Interp* interpreter()
{
    return s_interpreter;
}

void begin_input()
{
    Tcl_LimitTypeSet(s_interpreter, TCL_LIMIT_TIME);
    Tcl_Time deadline;
    Tcl_GetTime(&deadline);
    deadline.sec += s_tcl_seconds;
    Tcl_LimitSetTime(s_interpreter, &deadline);
    Tcl_LimitSetGranularity(s_interpreter, TCL_LIMIT_TIME, 1);
    Tcl_ResetResult(s_interpreter);
}

void end_input()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    // The time limit of the input may be over; the clean-up is not limited.
    Tcl_LimitTypeReset(s_interpreter, TCL_LIMIT_TIME);
    forget_tcl_state();
}

}  // namespace vkt_fuzz
