// SPDX-License-Identifier: BSD-3-Clause
#include "apps/vkt_host/vkt_host_console.h"

#include "apps/vkt_host/vkt_host_console_input.h"

#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QVBoxLayout>
#include <QHBoxLayout>

#include <cstdio>

namespace {

// The look of each kind of entry in the output.
QTextCharFormat format_for(VKT_HOST_CONSOLE::LINE_KIND kind)
{
    QTextCharFormat format;
    switch (kind) {
    case VKT_HOST_CONSOLE::LINE_COMMAND:
        format.setForeground(QColor(0x1a, 0x4f, 0x9c));
        format.setFontWeight(QFont::Bold);
        break;
    case VKT_HOST_CONSOLE::LINE_EMITTED:
        format.setForeground(QColor(0x1b, 0x6e, 0x2a));
        format.setFontWeight(QFont::Bold);
        break;
    case VKT_HOST_CONSOLE::LINE_RESULT: format.setForeground(QColor(0x20, 0x20, 0x20)); break;
    case VKT_HOST_CONSOLE::LINE_ERROR: format.setForeground(QColor(0xb0, 0x10, 0x10)); break;
    case VKT_HOST_CONSOLE::LINE_REPORT:
        format.setForeground(QColor(0xff, 0xff, 0xff));
        format.setBackground(QColor(0xa0, 0x20, 0x20));
        format.setFontWeight(QFont::Bold);
        break;
    case VKT_HOST_CONSOLE::LINE_INFO:
        format.setForeground(QColor(0x70, 0x70, 0x70));
        format.setFontItalic(true);
        break;
    case VKT_HOST_CONSOLE::LINE_WARNING: format.setForeground(QColor(0x9a, 0x58, 0x00)); break;
    // Script output shares the colour of LINE_RESULT, so in the view only the "=> " prefix from
    // plain_text tells a result from it.
    case VKT_HOST_CONSOLE::LINE_OUTPUT: format.setForeground(QColor(0x20, 0x20, 0x20)); break;
    }
    return format;
}

}  // namespace

// Builds the output view above the prompt and input. Entries reach the view through m_pending and
// m_show_timer, not directly from append.
VKT_HOST_CONSOLE::VKT_HOST_CONSOLE(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("vkt_host_console"));
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);

    m_output = new QPlainTextEdit(this);
    m_output->setObjectName(QStringLiteral("vkt_host_console_output"));
    m_output->setReadOnly(true);
    m_output->setFont(fixed);
    // Past 20000 blocks Qt drops the oldest ones from the top, so output_text returns only what is
    // left, while the log keeps every line written to it.
    m_output->setMaximumBlockCount(20000);
    // Read-only, yet reached by Tab and with a keyboard cursor: the arrow
    // keys with Shift select, Ctrl+C copies.
    m_output->setFocusPolicy(Qt::StrongFocus);
    m_output->setTabChangesFocus(true);
    // Must follow setReadOnly, which sets interaction flags of its own and would take the keyboard
    // selection away again.
    m_output->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_output->setAccessibleName(tr("Console output"));
    m_output->setAccessibleDescription(tr("The commands that ran, with their results and errors"));

    auto* prompt = new QLabel(QStringLiteral("%"), this);
    prompt->setFont(fixed);
    prompt->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_input = new VKT_HOST_CONSOLE_INPUT(this);
    m_input->setObjectName(QStringLiteral("vkt_host_console_input"));
    m_input->setFont(fixed);
    m_input->setPlaceholderText(tr("Tcl command; Up and Down browse the history"));
    m_input->setToolTip(tr("Enter runs a complete command; Shift+Enter starts a new line"));
    m_input->setAccessibleName(tr("Console input"));
    m_input->setAccessibleDescription(tr("A Tcl command; Enter runs it when it is complete, Shift+Enter starts a "
                                         "new line, Up and Down browse the history"));
    prompt->setBuddy(m_input);
    // The prompt stands on the input's first text line: as far down as the
    // input's frame and its document's margin put that line.
    prompt->setContentsMargins(4, m_input->frameWidth() + qRound(m_input->document()->documentMargin()), 0, 0);
    // Signal to signal: the console neither runs the command nor shows it in the output; whoever
    // receives command_entered does both.
    connect(m_input, &VKT_HOST_CONSOLE_INPUT::command_entered, this, &VKT_HOST_CONSOLE::command_entered);

    auto* input_row = new QHBoxLayout;
    input_row->setContentsMargins(0, 0, 0, 0);
    input_row->addWidget(prompt, 0, Qt::AlignTop);
    input_row->addWidget(m_input);

    // A single shot of 0 ms fires once when control returns to the event loop, so a burst of
    // append calls ends in one show_pending.
    m_show_timer.setSingleShot(true);
    m_show_timer.setInterval(0);
    connect(&m_show_timer, &QTimer::timeout, this, [this]() { show_pending(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_output, 1);
    layout->addLayout(input_row);
}

VKT_HOST_CONSOLE::~VKT_HOST_CONSOLE() = default;

// The prefix stands once, before the whole entry: LINE_ERROR with "a\nb" gives "error: a\nb", the
// second line without a prefix.
QString VKT_HOST_CONSOLE::plain_text(LINE_KIND kind, const QString& text)
{
    switch (kind) {
    case LINE_COMMAND:
    case LINE_EMITTED: return QStringLiteral("% ") + text;
    case LINE_RESULT: return QStringLiteral("=> ") + text;
    case LINE_ERROR: return QStringLiteral("error: ") + text;
    case LINE_REPORT: return text;
    case LINE_INFO: return QStringLiteral("# ") + text;
    case LINE_WARNING: return QStringLiteral("warning: ") + text;
    case LINE_OUTPUT: return text;
    }
    return text;
}

void VKT_HOST_CONSOLE::append(LINE_KIND kind, const QString& text)
{
    // The prefix is added here, once, so that the view, standard output and the log carry the same
    // text; show_pending adds only the look.
    const QString plain = plain_text(kind, text);
    m_pending.append(PENDING{kind, plain});
    // An active timer already covers this entry, which joins the waiting batch.
    if (!m_show_timer.isActive()) {
        m_show_timer.start();
    }

    const QByteArray bytes = plain.toUtf8() + '\n';
    if (m_echo_to_stdout) {
        std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout);
        std::fflush(stdout);
    }
    if (m_log.isOpen()) {
        m_log.write(bytes);
        m_log.flush();
    }
}

// Const because output_view and output_text are const and call it to catch up; for this m_pending
// and m_show_timer are mutable.
void VKT_HOST_CONSOLE::show_pending() const
{
    // When a caller gets here before the timer fires, stopping it saves a second, empty pass.
    m_show_timer.stop();
    if (m_pending.isEmpty()) {
        return;
    }
    // The list is emptied before the view is edited, so that a slot that reacts to the edit and
    // calls output_text finds nothing pending and inserts no entry twice.
    const QList<PENDING> pending = m_pending;
    m_pending.clear();
    QTextCursor cursor(m_output->document());
    cursor.movePosition(QTextCursor::End);
    cursor.beginEditBlock();
    for (const PENDING& entry : pending) {
        // An empty document already has one block, which the first entry fills; a new block there
        // would leave a blank line on top.
        if (!m_output->document()->isEmpty()) {
            cursor.insertBlock();
        }
        cursor.insertText(entry.plain, format_for(entry.kind));
    }
    cursor.endEditBlock();
    // Replaces the view's cursor, and with it any selection made there.
    m_output->setTextCursor(cursor);
    m_output->ensureCursorVisible();
}

void VKT_HOST_CONSOLE::clear()
{
    // Entries still waiting go too; otherwise the timer would put old lines into the emptied view.
    m_pending.clear();
    m_show_timer.stop();
    m_output->clear();
}

QPlainTextEdit* VKT_HOST_CONSOLE::output_view() const
{
    show_pending();
    return m_output;
}

bool VKT_HOST_CONSOLE::set_log_file(const QString& path, QString* error)
{
    // A file name may only be set on a closed QFile. When opening then fails, the earlier log
    // stays closed and append skips the log.
    m_log.close();
    m_log.setFileName(path);
    if (!m_log.open(QIODevice::WriteOnly | QIODevice::Append)) {
        *error = QStringLiteral("cannot open the log %1: %2").arg(path, m_log.errorString());
        return false;
    }
    return true;
}

QString VKT_HOST_CONSOLE::output_text() const
{
    show_pending();
    return m_output->toPlainText();
}

const QStringList& VKT_HOST_CONSOLE::history() const
{
    return m_input->history();
}

void VKT_HOST_CONSOLE::add_to_history(const QString& command)
{
    // The input decides whether the command is kept: a blank one or a repeat of the last entry is
    // dropped. The output view does not change.
    m_input->add_to_history(command);
}
