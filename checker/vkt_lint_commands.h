// SPDX-License-Identifier: BSD-3-Clause
#pragma once

// Where the checker runs a tasks file's script and its combo boxes' item
// commands: a Tcl interpreter of its own in a child process, never the
// host's, so that nothing the author's code does reaches the checker or the
// application. The child's standard input is /dev/null, so that a read of
// it ends at once; what the code writes to standard output goes to
// standard error, so that the checker's own output stays readable; `exit`
// is an error instead of ending the child.
//
// Every evaluation runs under two limits of the same length: Tcl's own
// time limit, which stops a script that keeps running Tcl commands, and a
// hard one kept by the checker, which ends the child (with every program
// that it started) when it does not answer in time, as when it waits for
// an `exec` or a blocking read. The message of a time-out says which. A
// child that was ended is made again for the next command, with the
// script sourced again.
//
// Tcl must have been initialised in the process (Tcl_FindExecutable). The
// child is made with fork, so the process should have no other thread
// when commands run.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <sys/types.h>

class VKT_LINT_COMMANDS
{
public:
    enum KIND
    {
        OK,
        FAILED,      // the code ended with an error; the message says which
        TIMED_OUT,   // the message says which limit ended it
        NOT_A_LIST,  // the result does not split as a Tcl list; the message says why
        EMPTY        // the result is the empty list
    };
    struct OUTCOME
    {
        KIND kind = OK;
        QString message;
        QStringList items;  // for OK, the items of a combo box's command
    };

    explicit VKT_LINT_COMMANDS(double time_limit_seconds);
    ~VKT_LINT_COMMANDS();
    VKT_LINT_COMMANDS(const VKT_LINT_COMMANDS&) = delete;
    VKT_LINT_COMMANDS& operator=(const VKT_LINT_COMMANDS&) = delete;

    double time_limit_seconds() const { return m_time_limit_seconds; }

    // Sources the Tcl file at `path` (OK, FAILED or TIMED_OUT).
    OUTCOME source(const QString& path);

    // Runs a combo box's item command at global level and splits its
    // result as the combo box does.
    OUTCOME run_items_command(const QString& command);

    // The entry of the child process: serves requests on `requests` and
    // answers on `answers` until the first is closed. Does not return.
    [[noreturn]] static void serve(int requests, int answers, double time_limit_seconds);

private:
    // Sends one request to the child, making one first (and sourcing the
    // script in it again) when there is none, and waits for the answer up
    // to the limit and a little more. A child that does not answer in time
    // is ended: TIMED_OUT with the limit that hit; FAILED when no child can
    // be made.
    OUTCOME ask(char kind, const QByteArray& text);
    bool start();
    void stop();

    double m_time_limit_seconds;
    pid_t m_child = -1;
    int m_requests = -1;   // to the child
    int m_answers = -1;    // from the child
    QByteArray m_sourced;  // the script sourced in the child, to source again in a new one
};
