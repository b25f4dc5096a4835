// SPDX-License-Identifier: BSD-3-Clause
#pragma once

// The console's input: a Tcl command over one or more lines, with a history.
//
//   Enter        runs the text when Tcl's parser says it is a complete
//                command (as `info complete` does); otherwise it starts a
//                new line, so that `proc p {} {` goes on on the next line
//   Shift+Enter  always starts a new line
//   Up, Down     on the first or last line: the previous or next history
//                entry; on other lines they move the cursor
//   Tab          moves the focus on, as in any other input of the window
//
// The box is one line high and grows with its lines, up to a few.

#include <QPlainTextEdit>
#include <QStringList>

class VKT_HOST_CONSOLE_INPUT : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit VKT_HOST_CONSOLE_INPUT(QWidget* parent = nullptr);
    ~VKT_HOST_CONSOLE_INPUT() override;

    // Appends `command` to the history, unless it is blank or repeats the
    // last entry, and ends any browsing.
    void add_to_history(const QString& command);
    const QStringList& history() const { return m_history; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // Enter was pressed on a complete command; the input is empty again.
    void command_entered(const QString& command);

protected:
    // Enter, Shift+Enter, and Up and Down at the first and last line, as
    // above (Enter may emit command_entered); every other key edits as in
    // any text box.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void take_input();
    void show_history_entry(int index);
    int height_for_lines(int lines) const;

    QStringList m_history;
    int m_history_index = 0;  // m_history.size() while not browsing
    QString m_unfinished;     // the text typed before browsing began
};
