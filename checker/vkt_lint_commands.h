#pragma once

// The Tcl interpreter in which the checker runs a tasks file's script and
// its combo boxes' item commands: one of its own, never the host's, so that
// nothing the author's code does reaches the application. Every evaluation
// runs under Tcl's own time limit. What the code writes to standard output
// goes to standard error, so that the checker's own output stays readable;
// `exit` is an error instead of ending the checker.
//
// Tcl must have been initialised in the process (Tcl_FindExecutable).

#include <QString>
#include <QStringList>

struct Tcl_Interp;

class VKT_LINT_COMMANDS
{
public:
    enum KIND
    {
        OK,
        FAILED,  // the code ended with an error; the message says which
        TIMED_OUT,
        NOT_A_LIST,  // the result does not split as a Tcl list; the message says why
        EMPTY  // the result is the empty list
    };
    struct OUTCOME
    {
        KIND kind = OK;
        QString message;
        QStringList items;  // for OK, the items of a combo box's command
    };

    explicit VKT_LINT_COMMANDS(int time_limit_seconds);
    ~VKT_LINT_COMMANDS();
    VKT_LINT_COMMANDS(const VKT_LINT_COMMANDS&) = delete;
    VKT_LINT_COMMANDS& operator=(const VKT_LINT_COMMANDS&) = delete;

    int time_limit_seconds() const { return m_time_limit_seconds; }

    // Sources the Tcl file at `path` (OK, FAILED or TIMED_OUT).
    OUTCOME source(const QString& path);

    // Runs a combo box's item command at global level and splits its
    // result as the combo box does.
    OUTCOME run_items_command(const QString& command);

private:
    OUTCOME evaluate(const QByteArray& script, QString* result);

    int m_time_limit_seconds;
    Tcl_Interp* m_interp = nullptr;
    QString m_setup_error;  // why the interpreter could not be made ready
};
