// SPDX-License-Identifier: BSD-3-Clause
#include "apps/vkt_host/vkt_host_snapshot.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QWidget>

namespace {

// A file name part made of letters, digits, "-" and "_" only.
QString file_part(const QString& text, const QString& fallback)
{
    QString part;
    for (const QChar c : text) {
        // One character comes out for each one that goes in, so "a.b/c" gives "a_b_c".
        // isLetterOrNumber() goes by Unicode, so an accented letter stays as it is.
        part += (c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_')) ? c : QLatin1Char('_');
    }
    return part.isEmpty() ? fallback : part;
}

}  // namespace

// Every form layout of the dialog is searched before its buttons.
QWidget* vkt_host_find_input(QWidget* dialog, const QString& caption)
{
    for (QFormLayout* form : dialog->findChildren<QFormLayout*>()) {
        for (int row = 0; row < form->rowCount(); ++row) {
            QLayoutItem* label_item = form->itemAt(row, QFormLayout::LabelRole);
            QLayoutItem* field_item = form->itemAt(row, QFormLayout::FieldRole);
            // A widget added across both columns is kept under SpanningRole, where FieldRole finds
            // nothing.
            if (field_item == nullptr) {
                field_item = form->itemAt(row, QFormLayout::SpanningRole);
            }
            QWidget* field = field_item != nullptr ? field_item->widget() : nullptr;
            if (field == nullptr) {
                continue;
            }
            const auto* label = label_item != nullptr ? qobject_cast<QLabel*>(label_item->widget()) : nullptr;
            const auto* button = qobject_cast<QAbstractButton*>(field);
            // A label in the row decides alone: a button's own text counts only when the row has
            // no QLabel.
            const bool matches = (label != nullptr && label->text() == caption)
                                 || (label == nullptr && button != nullptr && button->text() == caption);
            if (!matches) {
                continue;
            }
            // These are returned before the search for a child line edit, since an editable combo
            // box holds a QLineEdit of its own, which would be returned in its place.
            if (qobject_cast<QLineEdit*>(field) != nullptr || qobject_cast<QComboBox*>(field) != nullptr
                || button != nullptr) {
                return field;
            }
            if (auto* line = field->findChild<QLineEdit*>()) {
                return line;
            }
            return field;
        }
    }
    // Not a row of the form: one of the dialog's own buttons ("OK", "Cancel").
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
        // isVisible() is false for each button of a dialog that is not shown, so this search finds
        // something only while the dialog is open.
        if (button->text() == caption && button->isVisible()) {
            return button;
        }
    }
    return nullptr;
}

bool vkt_host_save_png(QWidget* widget, const QString& path)
{
    // Pending layout and paint events must run first, or grab() could picture an earlier state of
    // the widget.
    QCoreApplication::processEvents();
    return widget->grab().save(path, "PNG");
}

QString vkt_host_picture_name(const QString& subsystem, const QString& id)
{
    // For example, "main" and "a.b" give "main_a_b.png".
    return QStringLiteral("%1_%2.png")
        .arg(file_part(subsystem, QStringLiteral("subsystem")), file_part(id, QStringLiteral("dialog")));
}
