// SPDX-License-Identifier: BSD-3-Clause
#pragma once

// The application's Tcl console: the output above, the input below
// (vkt_host_console_input.h: one or more lines, with a history). Each output line has a kind, shown in its own colour and
// with its own prefix, so that a command, its result and an error never look
// alike. Every line can also go to standard output and to a log file, in the
// same plain form: "% command" (also for a dialog's command), "=> result", "error: message", the report
// line of an internal error as it stands, "# note", "warning: message", and
// what a script wrote to standard output as it stands.
//
// The output is read-only but takes the focus (Tab reaches it), so that a
// keyboard user can select and copy from it; both parts have accessible
// names.

#include <QFile>
#include <QList>
#include <QStringList>
#include <QTimer>
#include <QWidget>

class QPlainTextEdit;
class VKT_HOST_CONSOLE_INPUT;

class VKT_HOST_CONSOLE : public QWidget
{
    Q_OBJECT

public:
    enum LINE_KIND
    {
        LINE_COMMAND,  // a command that runs in the interpreter
        LINE_EMITTED,  // a command that a dialog emitted, about to run
        LINE_RESULT,   // its result
        LINE_ERROR,    // its error, or any other error of the application
        LINE_REPORT,   // an internal-error report
        LINE_INFO,     // a note of the application
        LINE_WARNING,  // a warning: of the definition checker or of the module
        LINE_OUTPUT,   // a line that a script wrote to standard output
    };

    explicit VKT_HOST_CONSOLE(QWidget* parent = nullptr);
    ~VKT_HOST_CONSOLE() override;

    // Adds one entry (which may span several lines) to the output, in the
    // look of its kind. Standard output (when echoing) and the log (when
    // set) get its plain form at once, each flushed, so that a reader of the
    // stream sees it while the application runs; the view gets the entries
    // added since the event loop last ran all together, when it next runs,
    // so that a command writing thousands of lines does not lay out and
    // scroll the view once a line.
    void append(LINE_KIND kind, const QString& text);

    // Empties the output view (not the log, not the history).
    void clear();

    // The plain form of an entry, as standard output and the log get it.
    static QString plain_text(LINE_KIND kind, const QString& text);

    // Whether entries also go to standard output. On by default.
    void set_echo_to_stdout(bool echo) { m_echo_to_stdout = echo; }

    // Appends every later entry to the file `path`. False with the reason
    // in *error when the file cannot be opened.
    bool set_log_file(const QString& path, QString* error);

    // The whole output as plain text.
    QString output_text() const;

    VKT_HOST_CONSOLE_INPUT* input_line() const { return m_input; }
    // The output view, holding every entry added so far.
    QPlainTextEdit* output_view() const;

    // The commands entered in the input, and those added, oldest first.
    const QStringList& history() const;
    // Adds a command that did not come through the input (one that a
    // dialog emitted) to the history.
    void add_to_history(const QString& command);

signals:
    // The user pressed Enter in the input on a complete command.
    void command_entered(const QString& command);

private:
    // An entry on its way to the view.
    struct PENDING
    {
        LINE_KIND kind;
        QString plain;
    };

    // Puts the pending entries at the end of the view, in one edit, and
    // scrolls to the last once; the view's cursor moves to the end.
    void show_pending() const;

    QPlainTextEdit* m_output = nullptr;
    mutable QList<PENDING> m_pending;
    mutable QTimer m_show_timer;
    VKT_HOST_CONSOLE_INPUT* m_input = nullptr;
    bool m_echo_to_stdout = true;
    QFile m_log;
};
