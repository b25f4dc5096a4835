// SPDX-License-Identifier: BSD-3-Clause
#pragma once

// The application's side of the host's interpreter: every command that the
// application runs on behalf of the user (typed into the console, posted by
// a dialog's OK, or read from a --script file) is echoed in the console, run
// through wexl_post as a non-quiet post, and followed by its result or its
// error. Quiet posts, such as the item commands of combo boxes, are never
// shown, except one that the time limit of quiet posts stopped, which is
// signalled for the application to report. Also the application's own Tcl commands, Tcl's event pump, an
// `exit` that ends the application's event loop instead of the process, and
// Tcl's standard output, whose lines become console lines (vkt_host_stdout.h).

#include <QObject>
#include <QString>
#include <QTimer>

#include <tcl.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class VKT_HOST_CONSOLE;
class VKT_HOST_STDOUT;

class VKT_HOST_TCL : public QObject
{
    Q_OBJECT

public:
    // The procedure of an application command: the words of the call
    // (objv[0] is the command's name). Sets the interpreter's result.
    using COMMAND = std::function<int(Tcl_Interp* interp, int objc, Tcl_Obj* const objv[])>;

    // Works on the interpreter that the host layer holds now; replaces its
    // `exit` and becomes the layer's post observer.
    explicit VKT_HOST_TCL(VKT_HOST_CONSOLE* console, QObject* parent = nullptr);
    ~VKT_HOST_TCL() override;

    // `text` as one Tcl word: "a b" -> "{a b}".
    static QString quote(const QString& text);
    // The console's line for a source of `path` that failed: the file and
    // the line where the error happened, from the error's stack (the
    // innermost file that it names, which may be one that `path` sources),
    // then Tcl's message.
    static QString sourcing_error(const QString& path, const QString& result);

    // Echoes `command`, runs it and shows its result or error. Returns the
    // completion code. `emitted`: the command comes from a dialog's OK and
    // is echoed in the look of emitted commands. `result`, when given,
    // receives the result or the error message. After an error, $errorInfo
    // and $errorCode are that command's. The command runs as a non-quiet
    // post; the console shows the result (when not empty) or the error,
    // neither after `exit`. An internal error that escapes the command is
    // shown as a report and counts as TCL_ERROR.
    int run_command(const QString& command, bool emitted = false, QString* result = nullptr);

    // Runs the script in `path` command by command, each as run_command
    // does, at global level, so that the console shows each command with its
    // own result; `info script` names the file meanwhile. Stops at the first
    // error, followed by a note with the file and the line of the failed
    // command, or at `exit`. Returns TCL_OK when every command succeeded or
    // the script called exit; otherwise the code of the command that failed,
    // or TCL_ERROR when the file cannot be read or parsed.
    int run_script(const QString& path);

    // Sources `path` without echoing it and without the time limit of quiet
    // posts. False when it fails; the console then shows the error after the
    // file's name.
    bool source_file(const QString& path);

    // Creates an application command in the interpreter. Internal errors
    // raised inside `command` become a Tcl error and a report in the console.
    void create_command(const QString& name, COMMAND command);

    // Told after each call of a command: its words and completion code.
    using OBSERVER = std::function<void(Tcl_Interp* interp, int code, int objc, Tcl_Obj* const objv[])>;

    // Calls `observer` after every call of the existing command `name`,
    // which otherwise runs as before, until this object goes. Does nothing
    // when there is no such command.
    void observe_command(const QString& name, OBSERVER observer);

    // Whether `exit` was called, and its code.
    bool is_exit_requested() const { return m_exit_requested; }
    int exit_code() const { return m_exit_code; }

signals:
    // `exit` was called. The application ends its event loop with `code`.
    void exit_requested(int code);

    // The time limit of quiet posts, `milliseconds` long, stopped the quiet
    // post `command`, which failed with `message`.
    void quiet_post_stopped(const QString& command, const QString& message, int milliseconds);
    // A quiet post that ran over the limit without being stopped (one
    // command blocked, as exec does): how long it took, and the limit.
    void quiet_post_overran(const QString& command, qint64 took_milliseconds, int limit_milliseconds);

private:
    static void observe_post(const char* command, int code, const std::string& result, void* data);
    static void observe_stopped_post(const char* command, int code, const std::string& result, void* data);
    static void observe_overrun_post(const char* command, long long milliseconds, void* data);
    static int dispatch(ClientData data, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]);
    static void delete_command(ClientData data);
    static int observed(ClientData data, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]);
    struct HOLDER;
    struct OBSERVED;
    // The application's `exit ?code?`: emits exit_requested, and the event
    // loop ends with the code once control returns to it. Returns TCL_ERROR
    // with the error code {VKT_HOST EXIT}, so that the script or procedure
    // that called it stops there.
    int exit_command(Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]);
    void pump_events();
    // After a command of run_command failed: sets ::errorInfo and
    // ::errorCode from its return options, its trace without the frames of
    // the catch that ran it.
    void keep_error_trace();

    VKT_HOST_CONSOLE* m_console;
    Tcl_Interp* m_interp;
    std::vector<const char*> m_own_posts;  // the application's posts now running, innermost last
    std::vector<HOLDER*> m_commands;
    std::vector<std::unique_ptr<OBSERVED>> m_observed;
    std::unique_ptr<VKT_HOST_STDOUT> m_stdout;
    bool m_exit_requested = false;
    int m_exit_code = 0;
    QTimer m_pump;
};
