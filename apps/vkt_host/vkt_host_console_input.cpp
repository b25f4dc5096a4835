// SPDX-License-Identifier: BSD-3-Clause
#include "apps/vkt_host/vkt_host_console_input.h"

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QtMath>

#include <tcl.h>

namespace {

// The box grows with its lines up to this many; more lines scroll.
const int s_most_visible_lines = 6;

}  // namespace

VKT_HOST_CONSOLE_INPUT::VKT_HOST_CONSOLE_INPUT(QWidget* parent)
    : QPlainTextEdit(parent)
{
    // Tab moves on to the next input instead of inserting a tab character,
    // so that the keyboard can leave the console.
    setTabChangesFocus(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Lines added, removed or wrapped anew change the height.
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            [this]() { updateGeometry(); });
}

VKT_HOST_CONSOLE_INPUT::~VKT_HOST_CONSOLE_INPUT() = default;

// The height of the box when it shows its first `lines` lines, as laid
// out (a wrapped line counts with all its rows), so that no scroll bar
// appears while the text fits; never more than the most visible lines.
int VKT_HOST_CONSOLE_INPUT::height_for_lines(int lines) const
{
    qreal text = 0;
    QTextBlock block = document()->firstBlock();
    for (int line = 0; line < lines; ++line) {
        const qreal height = block.isValid() ? blockBoundingRect(block).height() : 0;
        text += height > 0 ? height : fontMetrics().lineSpacing();
        block = block.isValid() ? block.next() : block;
    }
    text = qMin(text, qreal(s_most_visible_lines * fontMetrics().lineSpacing()));
    const QMargins margins = contentsMargins();
    return qCeil(text + 2 * document()->documentMargin()) + 2 * frameWidth() + margins.top() + margins.bottom();
}

QSize VKT_HOST_CONSOLE_INPUT::sizeHint() const
{
    const int lines = qBound(1, blockCount(), s_most_visible_lines);
    return QSize(QPlainTextEdit::sizeHint().width(), height_for_lines(lines));
}

QSize VKT_HOST_CONSOLE_INPUT::minimumSizeHint() const
{
    return QSize(QPlainTextEdit::minimumSizeHint().width(), height_for_lines(1));
}

// While the user browses, the entry shown keeps its place, so that Down
// still leads back to what was typed before browsing began.
void VKT_HOST_CONSOLE_INPUT::add_to_history(const QString& command)
{
    if (command.trimmed().isEmpty() || (!m_history.isEmpty() && m_history.last() == command)) {
        return;
    }
    const bool browsing = m_history_index < m_history.size();
    m_history.append(command);
    if (!browsing) {
        m_history_index = m_history.size();
    }
}

// Enter on a complete command: the text joins the history and is handed on.
void VKT_HOST_CONSOLE_INPUT::take_input()
{
    const QString command = toPlainText();
    if (command.trimmed().isEmpty()) {
        return;
    }
    add_to_history(command);
    m_history_index = m_history.size();
    m_unfinished.clear();
    clear();
    emit command_entered(command);
}

// Puts history entry `index` into the box, the cursor at its end; the index
// one past the last entry brings back what was typed before browsing.
void VKT_HOST_CONSOLE_INPUT::show_history_entry(int index)
{
    if (index < 0 || index > m_history.size()) {
        return;
    }
    if (m_history_index == m_history.size()) {
        m_unfinished = toPlainText();
    }
    m_history_index = index;
    setPlainText(index == m_history.size() ? m_unfinished : m_history.at(index));
    moveCursor(QTextCursor::End);
}

void VKT_HOST_CONSOLE_INPUT::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (modifiers == Qt::NoModifier && Tcl_CommandComplete(toPlainText().toUtf8().constData()) != 0) {
            take_input();
            return;
        }
        if (modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier) {
            // A plain line break, never the separator that a text box puts
            // in for Shift+Enter, so that the command reads as typed.
            textCursor().insertBlock();
            ensureCursorVisible();
            return;
        }
    }
    if (modifiers == Qt::NoModifier && key == Qt::Key_Up && textCursor().blockNumber() == 0) {
        show_history_entry(m_history_index - 1);
        return;
    }
    if (modifiers == Qt::NoModifier && key == Qt::Key_Down && textCursor().blockNumber() == blockCount() - 1) {
        show_history_entry(m_history_index + 1);
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}
