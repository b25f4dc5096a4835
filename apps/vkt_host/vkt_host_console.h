#pragma once

// The application's Tcl console: the output above, an input line with a
// history below. Each output line has a kind, shown in its own colour and
// with its own prefix, so that a command, its result and an error never look
// alike. Every line can also go to standard output and to a log file, in the
// same plain form: "% command" (also for a dialog's command), "=> result", "error: message", the report
// line of an internal error as it stands, "# note", "warning: message", and
// what a script wrote to standard output as it stands.

#include <QFile>
#include <QStringList>
#include <QWidget>

class QLineEdit;
class QPlainTextEdit;

class VKT_HOST_CONSOLE : public QWidget
{
    Q_OBJECT

public:
    enum LINE_KIND
    {
        LINE_COMMAND,  // a command that runs in the interpreter
        LINE_EMITTED,  // a command that a dialog emitted, about to run
        LINE_RESULT,  // its result
        LINE_ERROR,  // its error, or any other error of the application
        LINE_REPORT,  // an internal-error report
        LINE_INFO,  // a note of the application
        LINE_WARNING,  // a warning: of the definition checker or of the module
        LINE_OUTPUT,  // a line that a script wrote to standard output
    };

    explicit VKT_HOST_CONSOLE(QWidget* parent = nullptr);
    ~VKT_HOST_CONSOLE() override;

    // Adds one entry (which may span several lines) to the output.
    void append(LINE_KIND kind, const QString& text);

    // The plain form of an entry, as standard output and the log get it.
    static QString plain_text(LINE_KIND kind, const QString& text);

    // Whether entries also go to standard output. On by default.
    void set_echo_to_stdout(bool echo) { m_echo_to_stdout = echo; }

    // Appends every later entry to the file `path`. False with the reason
    // in *error when the file cannot be opened.
    bool set_log_file(const QString& path, QString* error);

    // The whole output as plain text.
    QString output_text() const;

    QLineEdit* input_line() const { return m_input; }
    QPlainTextEdit* output_view() const { return m_output; }
    const QStringList& history() const { return m_history; }

signals:
    // The user pressed Enter in the input line with this text.
    void command_entered(const QString& command);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void take_input();
    void show_history_entry(int index);

    QPlainTextEdit* m_output = nullptr;
    QLineEdit* m_input = nullptr;
    QStringList m_history;
    int m_history_index = 0;  // m_history.size() while not browsing
    QString m_unfinished;  // the text typed before browsing began
    bool m_echo_to_stdout = true;
    QFile m_log;
};
