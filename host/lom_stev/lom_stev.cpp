// SPDX-License-Identifier: BSD-3-Clause
#include "host/lom_stev/lom_stev.h"

#include "host/wexl.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QVBoxLayout>

#include <tcl.h>

#include <string>

// This library is unloaded as soon as its function returns. Everything here
// therefore lives on the stack or in the window's object tree, which is
// deleted before the function returns: no classes with a meta-object, no
// static objects, no texts whose data stays in the library (every QString is
// made at run time, by fromUtf8 or by Qt's translation, which copies), no
// timers or hooks left with Qt. The texts go through Qt's translation in the
// context "LOM_STEV"; the host installs the translation (lom_stev_CODE.qm).

namespace {

QStringList candidate_names()
{
    QStringList names;
    std::string result;
    if (wexl_post("::lom_stev::candidates", true, &result) != TCL_OK) {
        return names;
    }
    wexl_split_list(result.c_str(), &names);
    return names;
}

// Shows the names that hold the filter text, ignoring case; an empty filter
// shows all. Hidden names keep their selection.
void apply_filter(QListWidget* list, const QString& filter)
{
    for (int row = 0; row < list->count(); ++row) {
        QListWidgetItem* item = list->item(row);
        item->setHidden(!filter.isEmpty() && !item->text().contains(filter, Qt::CaseInsensitive));
    }
}

}  // namespace

int stev_dyn_wimlo_dialog_widget(QWidget* parent, QStringList* names)
{
    if (names == nullptr) {
        return 0;
    }

    // On the heap and watched: if the parent goes away while the window
    // is open, it takes the window with it.
    QPointer<QDialog> dialog = new QDialog(parent);
    dialog->setObjectName(QString::fromUtf8(k_lom_stev_picker));
    dialog->setWindowTitle(QCoreApplication::translate("LOM_STEV", "Choose Names"));
    dialog->setModal(true);

    auto* layout = new QVBoxLayout(dialog);

    auto* filter_label = new QLabel(QCoreApplication::translate("LOM_STEV", "&Filter:"), dialog);
    auto* filter = new QLineEdit(dialog);
    filter->setObjectName(QString::fromUtf8(k_lom_stev_filter));
    filter->setPlaceholderText(QCoreApplication::translate("LOM_STEV", "Part of a name"));
    filter->setAccessibleName(QCoreApplication::translate("LOM_STEV", "Filter"));
    filter->setAccessibleDescription(
        QCoreApplication::translate("LOM_STEV", "Shows only the names that contain this text"));
    filter_label->setBuddy(filter);

    auto* list_label = new QLabel(QCoreApplication::translate("LOM_STEV", "&Names (click to select one or more):"),
                                  dialog);
    auto* list = new QListWidget(dialog);
    list->setObjectName(QString::fromUtf8(k_lom_stev_names));
    list->setSelectionMode(QAbstractItemView::MultiSelection);
    list->setAccessibleName(QCoreApplication::translate("LOM_STEV", "Names"));
    list->setAccessibleDescription(
        QCoreApplication::translate("LOM_STEV", "Space selects or deselects the current name"));
    list->addItems(candidate_names());
    list_label->setBuddy(list);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    buttons->setObjectName(QString::fromUtf8(k_lom_stev_buttons));

    layout->addWidget(filter_label);
    layout->addWidget(filter);
    layout->addWidget(list_label);
    layout->addWidget(list, 1);
    layout->addWidget(buttons);

    // The connections end with the window, which is deleted below.
    QObject::connect(filter, &QLineEdit::textChanged, list, [list](const QString& text) { apply_filter(list, text); });
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog.data(), &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog.data(), &QDialog::reject);

    dialog->resize(340, 380);
    const int outcome = dialog->exec();

    int appended = 0;
    if (dialog != nullptr) {
        if (outcome == QDialog::Accepted) {
            for (int row = 0; row < list->count(); ++row) {
                QListWidgetItem* item = list->item(row);
                if (item->isSelected()) {
                    names->append(item->text());
                    ++appended;
                }
            }
        }
        delete dialog.data();
    }
    return appended;
}
