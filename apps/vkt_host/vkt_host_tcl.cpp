// SPDX-License-Identifier: BSD-3-Clause
#include "apps/vkt_host/vkt_host_tcl.h"

#include "apps/vkt_host/vkt_host_console.h"
#include "apps/vkt_host/vkt_host_stdout.h"

#include "host/wexl.h"
#include "host/zorp_internal_error.h"

#include <QRegularExpression>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>

#include <algorithm>
#include <cstdio>

// One application command: its procedure and its token in the interpreter.
struct VKT_HOST_TCL::HOLDER
{
    VKT_HOST_TCL* owner;
    COMMAND command;
    Tcl_Command token;
};

// A command observed: its name, what it did before, and who is told.
struct VKT_HOST_TCL::OBSERVED
{
    QByteArray name;
    Tcl_CmdInfo original;
    OBSERVER observer;
};

VKT_HOST_TCL::VKT_HOST_TCL(VKT_HOST_CONSOLE* console, QObject* parent)
    : QObject(parent)
    , m_console(console)
    , m_interp(wexl_get_interpreter())
{
    wexl_set_post_observer(&VKT_HOST_TCL::observe_post, this);
    wexl_set_stopped_post_observer(&VKT_HOST_TCL::observe_stopped_post, this);
    wexl_set_overrun_post_observer(&VKT_HOST_TCL::observe_overrun_post, this);
    if (m_interp != nullptr) {
        // Tcl's exit would end the process from inside a Qt event handler,
        // with windows open and the module's statics still in use.
        Tcl_Eval(m_interp, "rename exit {}");
        Tcl_Eval(m_interp, "namespace eval ::vkt_host {}");
        // Output of puts keeps its place among the console's lines, which
        // go to standard output as they are made.
        Tcl_Eval(m_interp, "fconfigure stdout -buffering line");
        // A line that a script writes to stdout is a console line: shown,
        // echoed to standard output and logged. The console may go first
        // when the window is deleted; a last line then goes out directly.
        QPointer<VKT_HOST_CONSOLE> shown(m_console);
        m_stdout = std::make_unique<VKT_HOST_STDOUT>(m_interp, [shown](const QString& line) {
            if (shown != nullptr) {
                shown->append(VKT_HOST_CONSOLE::LINE_OUTPUT, line);
            } else {
                std::fprintf(stdout, "%s\n", line.toUtf8().constData());
            }
        });
        create_command(QStringLiteral("exit"), [this](Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
            return exit_command(interp, objc, objv);
        });
    }
    // Tcl's own events (after, fileevent) are served from Qt's event loop.
    connect(&m_pump, &QTimer::timeout, this, &VKT_HOST_TCL::pump_events);
    m_pump.start(20);
}

VKT_HOST_TCL::~VKT_HOST_TCL()
{
    m_pump.stop();
    wexl_set_post_observer(nullptr, nullptr);
    wexl_set_stopped_post_observer(nullptr, nullptr);
    wexl_set_overrun_post_observer(nullptr, nullptr);
    m_stdout.reset();
    // Observed commands that still run this object's procedure get theirs back.
    for (auto observed = m_observed.rbegin(); observed != m_observed.rend(); ++observed) {
        Tcl_CmdInfo info;
        if (Tcl_GetCommandInfo(m_interp, (*observed)->name.constData(), &info)
            && info.objProc == &VKT_HOST_TCL::observed && info.objClientData == observed->get()) {
            info.objProc = (*observed)->original.objProc;
            info.objClientData = (*observed)->original.objClientData;
            Tcl_SetCommandInfo(m_interp, (*observed)->name.constData(), &info);
        }
    }
    const std::vector<HOLDER*> commands = m_commands;
    for (HOLDER* holder : commands) {
        Tcl_DeleteCommandFromToken(m_interp, holder->token);
    }
}

QString VKT_HOST_TCL::quote(const QString& text)
{
    Tcl_Obj* word = Tcl_NewStringObj(text.toUtf8().constData(), -1);
    Tcl_Obj* list = Tcl_NewListObj(1, &word);
    Tcl_IncrRefCount(list);
    const QString quoted = QString::fromUtf8(Tcl_GetString(list));
    Tcl_DecrRefCount(list);
    return quoted;
}

int VKT_HOST_TCL::run_command(const QString& command, bool emitted, QString* result_text)
{
    m_console->append(emitted ? VKT_HOST_CONSOLE::LINE_EMITTED : VKT_HOST_CONSOLE::LINE_COMMAND, command);
    // The post restores the interpreter's error state when it ends, which
    // would leave $errorInfo telling of some earlier error: the command
    // runs inside a catch that keeps its return options, and is then
    // raised again with them, so that its result or error is what it
    // would be on its own (keep_error_trace).
    if (m_interp != nullptr) {
        Tcl_SetVar2(m_interp, "::vkt_host::person_command", nullptr, command.toUtf8().constData(), TCL_GLOBAL_ONLY);
    }
    const QByteArray bytes = m_interp == nullptr
                                 ? command.toUtf8()
                                 : QByteArrayLiteral(
                                     "catch {eval $::vkt_host::person_command} ::vkt_host::person_result "
                                     "::vkt_host::person_options\n"
                                     "return -options $::vkt_host::person_options $::vkt_host::person_result");
    std::string result;
    int code = TCL_ERROR;
    m_own_posts.push_back(bytes.constData());
    try {
        code = wexl_post(bytes.constData(), false, &result);
    } catch (const ZORP_INTERNAL_ERROR_EXCEPTION& report) {
        m_own_posts.pop_back();
        m_console->append(VKT_HOST_CONSOLE::LINE_REPORT, QString::fromUtf8(report.what()));
        if (result_text != nullptr) {
            *result_text = QString::fromUtf8(report.what());
        }
        return TCL_ERROR;
    }
    m_own_posts.pop_back();
    if (m_exit_requested) {
        return TCL_OK;
    }
    if (code == TCL_ERROR) {
        keep_error_trace();
    }
    const QString text = QString::fromUtf8(result.c_str());
    if (result_text != nullptr) {
        *result_text = text;
    }
    if (code == TCL_OK) {
        if (!text.isEmpty()) {
            m_console->append(VKT_HOST_CONSOLE::LINE_RESULT, text);
        }
    } else {
        m_console->append(VKT_HOST_CONSOLE::LINE_ERROR, text);
    }
    return code;
}

void VKT_HOST_TCL::keep_error_trace()
{
    Tcl_Obj* options = Tcl_GetVar2Ex(m_interp, "::vkt_host::person_options", nullptr, TCL_GLOBAL_ONLY);
    if (options == nullptr) {
        return;
    }
    Tcl_Obj* info = nullptr;
    Tcl_Obj* error_code = nullptr;
    Tcl_Obj* info_key = Tcl_NewStringObj("-errorinfo", -1);
    Tcl_Obj* code_key = Tcl_NewStringObj("-errorcode", -1);
    Tcl_IncrRefCount(info_key);
    Tcl_IncrRefCount(code_key);
    if (Tcl_DictObjGet(nullptr, options, info_key, &info) == TCL_OK && info != nullptr) {
        static const QRegularExpression s_wrapper(
            QStringLiteral("\\n    \\(\"eval\" body line \\d+\\)\\n    invoked from within\\n"
                           "\"eval \\$::vkt_host::person_command\"$"));
        const QString trace = QString::fromUtf8(Tcl_GetString(info)).remove(s_wrapper);
        Tcl_SetVar2(m_interp, "::errorInfo", nullptr, trace.toUtf8().constData(), TCL_GLOBAL_ONLY);
    }
    if (Tcl_DictObjGet(nullptr, options, code_key, &error_code) == TCL_OK && error_code != nullptr) {
        Tcl_SetVar2Ex(m_interp, "::errorCode", nullptr, error_code, TCL_GLOBAL_ONLY);
    }
    Tcl_DecrRefCount(info_key);
    Tcl_DecrRefCount(code_key);
}

int VKT_HOST_TCL::run_script(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_console->append(VKT_HOST_CONSOLE::LINE_ERROR,
                          QStringLiteral("cannot read the script %1: %2").arg(path, file.errorString()));
        return TCL_ERROR;
    }
    const QByteArray script = file.readAll();
    const QString absolute = QFileInfo(path).absoluteFilePath();
    wexl_post(QStringLiteral("info script %1").arg(quote(absolute)).toUtf8().constData(), true, nullptr);

    const char* const start = script.constData();
    const char* const end = start + script.size();
    const char* next = start;
    int code = TCL_OK;
    while (next < end && code == TCL_OK && !m_exit_requested) {
        Tcl_Parse parse;
        if (Tcl_ParseCommand(m_interp, next, static_cast<int>(end - next), 0, &parse) != TCL_OK) {
            const int line = 1 + static_cast<int>(std::count(start, next, '\n'));
            m_console->append(
                VKT_HOST_CONSOLE::LINE_ERROR,
                QStringLiteral("%1:%2: %3").arg(path).arg(line).arg(QString::fromUtf8(Tcl_GetStringResult(m_interp))));
            Tcl_ResetResult(m_interp);
            code = TCL_ERROR;
            break;
        }
        const char* const command_start = parse.commandStart;
        const int command_size = parse.commandSize;
        Tcl_FreeParse(&parse);
        if (command_size <= 0) {
            break;
        }
        next = command_start + command_size;

        // The command without the newline or semicolon that ends it.
        QString command = QString::fromUtf8(command_start, command_size);
        while (!command.isEmpty() && (command.back().isSpace() || command.back() == QLatin1Char(';'))) {
            command.chop(1);
        }
        if (command.isEmpty()) {
            continue;
        }
        code = run_command(command);
        if (code != TCL_OK && !m_exit_requested) {
            const int line = 1 + static_cast<int>(std::count(start, command_start, '\n'));
            m_console->append(VKT_HOST_CONSOLE::LINE_INFO,
                              QStringLiteral("the script %1 stopped at line %2").arg(path, QString::number(line)));
        }
    }
    wexl_post("info script {}", true, nullptr);
    return m_exit_requested ? TCL_OK : code;
}

// The tasks' Tcl file is the application's own business, like what the
// user types, and may take its time: it is posted as one of the
// application's own posts, which are not quiet (so not limited) and not
// echoed.
bool VKT_HOST_TCL::source_file(const QString& path)
{
    // Sourced at global level; on an error the result is the message and
    // the error's stack, which names the file and the line where it
    // happened.
    const QByteArray command = QStringLiteral("apply {{path} {if {[catch {uplevel #0 [list source $path]} m o]} "
                                              "{error [list $m [dict get $o -errorinfo]]}}} %1")
                                   .arg(quote(path))
                                   .toUtf8();
    std::string result;
    m_own_posts.push_back(command.constData());
    int code = TCL_ERROR;
    try {
        code = wexl_post(command.constData(), false, &result);
    } catch (...) {
        m_own_posts.pop_back();
        throw;
    }
    m_own_posts.pop_back();
    if (code == TCL_OK) {
        return true;
    }
    m_console->append(VKT_HOST_CONSOLE::LINE_ERROR, sourcing_error(path, QString::fromUtf8(result.c_str())));
    return false;
}

QString VKT_HOST_TCL::sourcing_error(const QString& path, const QString& result)
{
    int count = 0;
    const char** items = nullptr;
    const QByteArray bytes = result.toUtf8();
    if (Tcl_SplitList(nullptr, bytes.constData(), &count, &items) != TCL_OK) {
        return QStringLiteral("%1: %2").arg(path, result);
    }
    const QString message = count == 2 ? QString::fromUtf8(items[0]) : result;
    const QString stack = count == 2 ? QString::fromUtf8(items[1]) : QString();
    Tcl_Free(reinterpret_cast<char*>(items));
    static const QRegularExpression s_place(QStringLiteral("\\(file \"([^\"]*)\" line ([0-9]+)\\)"));
    const QRegularExpressionMatch place = s_place.match(stack);
    if (!place.hasMatch()) {
        return QStringLiteral("%1: %2").arg(path, message);
    }
    return QStringLiteral("%1:%2: %3").arg(place.captured(1), place.captured(2), message);
}

void VKT_HOST_TCL::create_command(const QString& name, COMMAND command)
{
    if (m_interp == nullptr) {
        return;
    }
    auto* holder = new HOLDER{this, std::move(command), nullptr};
    holder->token = Tcl_CreateObjCommand(m_interp, name.toUtf8().constData(), &VKT_HOST_TCL::dispatch, holder,
                                         &VKT_HOST_TCL::delete_command);
    m_commands.push_back(holder);
}

// Tcl's procedure of every application command. No C++ exception may
// unwind through Tcl's frames, so an internal error ends here.
int VKT_HOST_TCL::dispatch(ClientData data, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[])
{
    auto* holder = static_cast<HOLDER*>(data);
    try {
        return holder->command(interp, objc, objv);
    } catch (const ZORP_INTERNAL_ERROR_EXCEPTION& report) {
        holder->owner->m_console->append(VKT_HOST_CONSOLE::LINE_REPORT, QString::fromUtf8(report.what()));
        Tcl_SetObjResult(interp, Tcl_NewStringObj(report.what(), -1));
        return TCL_ERROR;
    }
}

void VKT_HOST_TCL::observe_command(const QString& name, OBSERVER observer)
{
    auto observed = std::make_unique<OBSERVED>();
    observed->name = name.toUtf8();
    observed->observer = std::move(observer);
    if (m_interp == nullptr || !Tcl_GetCommandInfo(m_interp, observed->name.constData(), &observed->original)) {
        return;
    }
    Tcl_CmdInfo info = observed->original;
    info.objProc = &VKT_HOST_TCL::observed;
    info.objClientData = observed.get();
    Tcl_SetCommandInfo(m_interp, observed->name.constData(), &info);
    m_observed.push_back(std::move(observed));
}

// The procedure of an observed command: the command's own, then the observer.
int VKT_HOST_TCL::observed(ClientData data, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[])
{
    auto* observed = static_cast<OBSERVED*>(data);
    const int code = observed->original.objProc(observed->original.objClientData, interp, objc, objv);
    observed->observer(interp, code, objc, objv);
    return code;
}

void VKT_HOST_TCL::delete_command(ClientData data)
{
    auto* holder = static_cast<HOLDER*>(data);
    std::vector<HOLDER*>& commands = holder->owner->m_commands;
    commands.erase(std::remove(commands.begin(), commands.end(), holder), commands.end());
    delete holder;
}

int VKT_HOST_TCL::exit_command(Tcl_Interp* interp, int objc, Tcl_Obj* const objv[])
{
    int code = 0;
    if (objc > 2) {
        Tcl_WrongNumArgs(interp, 1, objv, "?returnCode?");
        return TCL_ERROR;
    }
    if (objc == 2 && Tcl_GetIntFromObj(interp, objv[1], &code) != TCL_OK) {
        return TCL_ERROR;
    }
    m_exit_requested = true;
    m_exit_code = code;
    emit exit_requested(code);
    Tcl_SetObjResult(interp, Tcl_NewStringObj("exit", -1));
    Tcl_SetErrorCode(interp, "VKT_HOST", "EXIT", nullptr);
    return TCL_ERROR;
}

// The application's own posts are shown by run_command around the call; any
// other non-quiet post (a command that someone else posts for the user) is
// shown here, after it ran.
void VKT_HOST_TCL::observe_post(const char* command, int code, const std::string& result, void* data)
{
    auto* self = static_cast<VKT_HOST_TCL*>(data);
    if (!self->m_own_posts.empty() && self->m_own_posts.back() == command) {
        return;
    }
    self->m_console->append(VKT_HOST_CONSOLE::LINE_COMMAND, QString::fromUtf8(command));
    const QString text = QString::fromUtf8(result.c_str());
    if (code != TCL_OK) {
        self->m_console->append(VKT_HOST_CONSOLE::LINE_ERROR, text);
    } else if (!text.isEmpty()) {
        self->m_console->append(VKT_HOST_CONSOLE::LINE_RESULT, text);
    }
}

// The host layer's observer of quiet posts that the time limit stopped.
void VKT_HOST_TCL::observe_stopped_post(const char* command, int, const std::string& result, void* data)
{
    auto* self = static_cast<VKT_HOST_TCL*>(data);
    emit self->quiet_post_stopped(QString::fromUtf8(command), QString::fromUtf8(result.c_str()),
                                  wexl_get_quiet_post_time_limit());
}

void VKT_HOST_TCL::observe_overrun_post(const char* command, long long milliseconds, void* data)
{
    auto* self = static_cast<VKT_HOST_TCL*>(data);
    emit self->quiet_post_overran(QString::fromUtf8(command), milliseconds, wexl_get_quiet_post_time_limit());
}

void VKT_HOST_TCL::pump_events()
{
    for (int served = 0; served < 1000 && Tcl_DoOneEvent(TCL_ALL_EVENTS | TCL_DONT_WAIT) != 0; ++served) {
    }
}
