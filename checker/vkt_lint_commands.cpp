#include "checker/vkt_lint_commands.h"

#include <tcl.h>

namespace {

// Run in the checker's interpreter before anything else: standard output
// is redirected to standard error, and exit cannot end the checker.
const char s_setup_script[] = R"tcl(
namespace eval ::vkt_lint {}
rename ::puts ::vkt_lint::puts
proc ::puts {args} {
    set n [llength $args]
    if {$n == 1 || ($n == 2 && [lindex $args 0] eq "-nonewline")} {
        set args [linsert $args end-1 stderr]
    } elseif {$n >= 2 && [lindex $args end-1] eq "stdout"} {
        lset args end-1 stderr
    }
    tailcall ::vkt_lint::puts {*}$args
}
proc ::exit {args} {
    return -code error "exit is not run while definitions are checked"
}
)tcl";

}  // namespace

/*
 *----------------------------------------------------------------------
 *
 * VKT_LINT_COMMANDS::VKT_LINT_COMMANDS --
 *
 *	Makes the interpreter: Tcl_CreateInterp and Tcl_Init, as a host
 *	makes its own, then the redirection of standard output and exit.
 *
 * Side effects:
 *	When Tcl_Init fails, every later evaluation fails with its message.
 *
 *----------------------------------------------------------------------
 */
VKT_LINT_COMMANDS::VKT_LINT_COMMANDS(int time_limit_seconds)
    : m_time_limit_seconds(time_limit_seconds)
{
    m_interp = Tcl_CreateInterp();
    if (Tcl_Init(m_interp) != TCL_OK
        || Tcl_EvalEx(m_interp, s_setup_script, -1, TCL_EVAL_GLOBAL) != TCL_OK) {
        m_setup_error = QStringLiteral("cannot set up a Tcl interpreter: ")
                        + QString::fromUtf8(Tcl_GetStringResult(m_interp));
    }
}

VKT_LINT_COMMANDS::~VKT_LINT_COMMANDS()
{
    Tcl_DeleteInterp(m_interp);
}

/*
 *----------------------------------------------------------------------
 *
 * VKT_LINT_COMMANDS::evaluate --
 *
 *	Evaluates `script` at global level under a time limit of
 *	m_time_limit_seconds from now, checked at every command.
 *
 * Results:
 *	OK with the result in *result, FAILED with the error message, or
 *	TIMED_OUT.
 *
 * Side effects:
 *	Whatever the script does in the interpreter. The limit is lifted
 *	again afterwards, also when it was reached.
 *
 *----------------------------------------------------------------------
 */
VKT_LINT_COMMANDS::OUTCOME VKT_LINT_COMMANDS::evaluate(const QByteArray& script, QString* result)
{
    OUTCOME outcome;
    if (!m_setup_error.isEmpty()) {
        outcome.kind = FAILED;
        outcome.message = m_setup_error;
        return outcome;
    }
    Tcl_Time deadline;
    Tcl_GetTime(&deadline);
    deadline.sec += m_time_limit_seconds;
    Tcl_LimitSetTime(m_interp, &deadline);
    Tcl_LimitSetGranularity(m_interp, TCL_LIMIT_TIME, 1);
    Tcl_LimitTypeSet(m_interp, TCL_LIMIT_TIME);
    const int code = Tcl_EvalEx(m_interp, script.constData(), script.size(), TCL_EVAL_GLOBAL);
    const bool timed_out = Tcl_LimitExceeded(m_interp) != 0;
    Tcl_LimitTypeReset(m_interp, TCL_LIMIT_TIME);
    *result = QString::fromUtf8(Tcl_GetStringResult(m_interp));
    Tcl_ResetResult(m_interp);
    if (timed_out) {
        outcome.kind = TIMED_OUT;
    } else if (code != TCL_OK) {
        outcome.kind = FAILED;
        outcome.message = *result;
    }
    return outcome;
}

VKT_LINT_COMMANDS::OUTCOME VKT_LINT_COMMANDS::source(const QString& path)
{
    Tcl_Obj* words[2] = {Tcl_NewStringObj("source", -1), Tcl_NewStringObj(path.toUtf8().constData(), -1)};
    Tcl_Obj* command = Tcl_NewListObj(2, words);
    Tcl_IncrRefCount(command);
    const QByteArray script = Tcl_GetString(command);
    Tcl_DecrRefCount(command);
    QString result;
    return evaluate(script, &result);
}

/*
 *----------------------------------------------------------------------
 *
 * VKT_LINT_COMMANDS::run_items_command --
 *
 *	Runs an item command as a combo box does and splits its result by
 *	the Tcl list rules.
 *
 * Results:
 *	OK for a list with items; EMPTY, NOT_A_LIST (with Tcl's reason),
 *	FAILED (with the error message) or TIMED_OUT otherwise.
 *
 *----------------------------------------------------------------------
 */
VKT_LINT_COMMANDS::OUTCOME VKT_LINT_COMMANDS::run_items_command(const QString& command)
{
    QString result;
    OUTCOME outcome = evaluate(command.toUtf8(), &result);
    if (outcome.kind != OK) {
        return outcome;
    }
    int count = 0;
    const char** items = nullptr;
    const QByteArray utf8_result = result.toUtf8();
    if (Tcl_SplitList(m_interp, utf8_result.constData(), &count, &items) != TCL_OK) {
        outcome.kind = NOT_A_LIST;
        outcome.message = QString::fromUtf8(Tcl_GetStringResult(m_interp));
        Tcl_ResetResult(m_interp);
        return outcome;
    }
    for (int i = 0; i < count; ++i) {
        outcome.items.append(QString::fromUtf8(items[i]));
    }
    Tcl_Free(reinterpret_cast<char*>(items));
    if (count == 0) {
        outcome.kind = EMPTY;
    }
    return outcome;
}
