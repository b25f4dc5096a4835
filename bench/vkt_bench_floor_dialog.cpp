// SPDX-License-Identifier: BSD-3-Clause
#include "bench/vkt_bench_floor_dialog.h"

#include "host/plix_dialog.h"
#include "host/wexl.h"
#include "omba/vkt/vkt_posted_events.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include <tcl.h>

#include <limits>
#include <string>

using vkt_bench::COMPONENT;

// Without a running event loop, the polish and layout requests that making
// the widgets queued are taken back after the form and after the rows, with
// the module's own function, so that building thousands of dialogs grows
// linearly as the module's does.
VKT_BENCH_FLOOR_DIALOG::VKT_BENCH_FLOOR_DIALOG(const vkt_bench::DIALOG& dialog, QWidget* parent, TREE tree)
    : PLIX_DIALOG(parent)
{
    m_ui.setupUi(this);
    vkt_drop_building_requests(this);
    // With an empty title, both the window title and the button text stay as setupUi left them.
    if (!dialog.title.isEmpty()) {
        setWindowTitle(dialog.title);
        m_ui.m_ok_button->setText(QStringLiteral("OK"));
    }
    QWidget* contents = m_ui.main_scroll_area_contents;
    for (const COMPONENT& c : dialog.components) {
        // The parent is the dialog, not the scroll area's contents, and the widget joins no
        // layout, so it adds nothing to the sizes measured at the end.
        if (tree == MODULE_TREE) {
            (new QWidget(this))->hide();
        }
        switch (c.kind) {
        case COMPONENT::LABEL: {
            QLabel* label = new QLabel(c.name, contents);
            if (c.word_wrap) {
                label->setWordWrap(true);
                label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
            }
            // A label adds nothing to m_arguments and so takes no marker number: after a label, a
            // checkbox and a field, "%1" is the checkbox and "%2" the field.
            m_ui.label_layout->addRow(label);
            break;
        }
        case COMPONENT::CHECKBOX: {
            QCheckBox* box = new QCheckBox(c.name, contents);
            // Set before the connection below, so the default state does not trigger a preview.
            box->setChecked(c.default_checked);
            m_ui.formLayout->addRow(box);
            connect(box, &QCheckBox::toggled, this, &VKT_BENCH_FLOOR_DIALOG::update_preview);
            const QString value = c.value;
            // The value is captured as a copy because the lambda outlives the description passed
            // to the constructor. An unchecked box gives an empty string but keeps its number.
            m_arguments.push_back([box, value] { return box->isChecked() ? value : QString(); });
            break;
        }
        case COMPONENT::FIELD: {
            QLabel* caption = new QLabel(c.name + QLatin1Char(':'), contents);
            QWidget* row = tree == MODULE_TREE ? new QWidget(contents) : nullptr;
            // Like the module's field, the line keeps texts of any length.
            QLineEdit* line = new QLineEdit(row != nullptr ? row : contents);
            line->setMaxLength(std::numeric_limits<int>::max());
            line->setText(c.default_text);
            if (row != nullptr) {
                QToolButton* picker = new QToolButton(row);
                picker->setText(QStringLiteral("..."));
                picker->hide();
                connect(picker, &QAbstractButton::clicked, picker, [] {});
                QHBoxLayout* layout = new QHBoxLayout();
                layout->addWidget(line);
                layout->addWidget(picker);
                layout->setContentsMargins(0, 0, 0, 0);
                layout->setSpacing(0);
                row->setLayout(layout);
            }
            m_ui.formLayout->addRow(caption, row != nullptr ? row : static_cast<QWidget*>(line));
            connect(line, &QLineEdit::textChanged, this, &VKT_BENCH_FLOOR_DIALOG::update_preview);
            const QString value = c.value;
            const bool quotes = c.quotes;
            const bool braces = c.braces;
            // Read afresh at each preview. An empty line drops the value too; otherwise quotes win
            // over braces: value "-f0" with text "a b" gives -f0 "a b" when quotes is set, and -f0
            // {a b} when only braces is.
            m_arguments.push_back([line, value, quotes, braces] {
                const QString text = line->text();
                if (text.isEmpty()) {
                    return QString();
                }
                const QString written = quotes   ? QLatin1Char('"') + text + QLatin1Char('"')
                                        : braces ? QLatin1Char('{') + text + QLatin1Char('}')
                                                 : text;
                return value.isEmpty() ? written : value + QLatin1Char(' ') + written;
            });
            m_fields.push_back(line);
            break;
        }
        case COMPONENT::COMBOBOX: {
            QComboBox* combo = new QComboBox(contents);
            m_ui.formLayout->addRow(new QLabel(c.name + QLatin1Char(':'), contents), combo);
            connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                    &VKT_BENCH_FLOOR_DIALOG::update_preview);
            const QString value = c.value;
            m_arguments.push_back([combo, value] {
                // No current item, as in an empty list, contributes nothing, not even the value.
                if (combo->currentIndex() < 0) {
                    return QString();
                }
                return (value + QLatin1Char(' ') + combo->currentText()).trimmed();
            });
            if (c.linked_field.isEmpty()) {
                fill_items(combo, c.cmd);
            } else {
                // The latest field added is taken, without looking up the name in linked_field, so
                // a linked combo box needs at least one field before it.
                QLineEdit* line = m_fields.back();
                const QString cmd = c.cmd;
                // Connected after the line's own update_preview, so an edit first rebuilds the
                // preview with the old items; the refill then changes the current index, which
                // rebuilds it with the new ones.
                connect(line, &QLineEdit::textChanged, combo,
                        [combo, cmd](const QString& text) { fill_items(combo, cmd.arg(text)); });
                // The default text was set before this connection existed, so the first fill is
                // made explicitly.
                fill_items(combo, cmd.arg(line->text()));
            }
            break;
        }
        }
    }
    vkt_drop_building_requests(this);
    // Until this point the template is empty, so signals raised while filling the combo boxes only
    // produce an empty preview. Setting it after the rows means that the full command is first
    // built once, with every contribution in place.
    m_template = dialog.tcl;
    update_preview();
    m_ui.pushpin->hide();
    const QSize rows = contents->sizeHint();
    const QSize buttons = m_ui.horizontalLayout->sizeHint();
    const QMargins margins = m_ui.verticalLayout_2->contentsMargins();
    resize(qMax(rows.width(), buttons.width()) + margins.left() + margins.right(),
           rows.height() + m_ui.verticalLayout_2->spacing() + buttons.height() + margins.top() + margins.bottom());
    // Also widens a dialog that the resize left narrower: a computed width of 418 becomes 600.
    setMinimumWidth(600);
}

VKT_BENCH_FLOOR_DIALOG::~VKT_BENCH_FLOOR_DIALOG() = default;

QLineEdit* VKT_BENCH_FLOOR_DIALOG::field(int index) const
{
    return index >= 0 && index < static_cast<int>(m_fields.size()) ? m_fields[index] : nullptr;
}

// Returns what the preview line holds, without rebuilding it from the components.
QString VKT_BENCH_FLOOR_DIALOG::command() const
{
    return m_ui.tcl_command_line_edit->text();
}

void VKT_BENCH_FLOOR_DIALOG::fill_items(QComboBox* combobox, const QString& command)
{
    std::string result;
    if (wexl_post(command.toLocal8Bit().constData(), true, &result) != TCL_OK) {
        return;
    }
    // Splitting into a separate list before clearing keeps the old items when the result is not a
    // valid list.
    QStringList items;
    if (!wexl_split_list(result.c_str(), &items)) {
        return;
    }
    // Clearing a filled box and adding to an empty one each change the current index, so a
    // connected preview is rebuilt for both.
    combobox->clear();
    combobox->addItems(items);
}

void VKT_BENCH_FLOOR_DIALOG::update_preview()
{
    QString command;
    command.reserve(m_template.size() * 2);
    const int size = m_template.size();
    int i = 0;
    while (i < size) {
        const QChar c = m_template.at(i);
        int end = i + 1;
        int number = 0;
        // The bound keeps the number from overflowing: it is at most 999999 before another digit
        // is added, hence at most 9999999 after. Digits left over from a longer run are copied as
        // ordinary text by the next passes.
        while (c == QLatin1Char('%') && end < size && m_template.at(end).isDigit() && number < 1000000) {
            number = number * 10 + m_template.at(end).digitValue();
            ++end;
        }
        // Markers count from 1, so "%0" and a lone "%" are copied as written. Contributions go to
        // the output and are not scanned again: a field containing "%2" keeps it literally.
        if (end > i + 1 && number >= 1 && number <= static_cast<int>(m_arguments.size())) {
            command += m_arguments[number - 1]();
        } else {
            command += QStringView(m_template).mid(i, end - i);
        }
        i = end;
    }
    // Empty contributions leave gaps: "run %1 %2" with nothing for the first would otherwise keep
    // two spaces after "run".
    command = command.simplified();
    m_ui.tcl_command_line_edit->setText(command);
    // setText leaves the cursor at the end; moving it home, without selecting, shows the start of
    // a long command.
    m_ui.tcl_command_line_edit->home(false);
    m_ui.tcl_command_line_edit->setToolTip(command);
}
