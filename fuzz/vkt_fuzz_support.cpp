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

#include <tcl.h>

#include <cstdio>
#include <cstdlib>

namespace vkt_fuzz {

namespace {

QApplication* s_application = nullptr;
Tcl_Interp* s_interpreter = nullptr;

// How long the Tcl code of one input may run, in seconds.
constexpr long s_tcl_seconds = 2;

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
}

Tcl_Interp* interpreter()
{
    return s_interpreter;
}

void begin_input()
{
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
}

}  // namespace vkt_fuzz
