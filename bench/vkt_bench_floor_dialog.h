// SPDX-License-Identifier: BSD-3-Clause
#pragma once

// The floor of the benchmarks: a dialog built by hand in C++, with no XML,
// that has the module's widget tree (the same fixed form, generated from
// the same designer file) and works as the module's dialog does: its combo
// boxes run the same Tcl commands through the host's layer, and every
// change rebuilds the command preview from the template.

#include "bench/vkt_bench_forms.h"
#include "host/plix_dialog.h"

#include "ui_vkt_dialog_box.h"

#include <functional>
#include <vector>

class QComboBox;
class QLineEdit;

class VKT_BENCH_FLOOR_DIALOG : public PLIX_DIALOG
{
    Q_OBJECT

public:
    // The widgets that the module's widget tree has beyond the form's rows:
    // none, or the same (a hidden widget per component, and per field a
    // row widget holding the line and a hidden "..." button).
    enum TREE
    {
        ROWS_ONLY,
        MODULE_TREE
    };

    // Builds `dialog` by hand in the order the module does: the fixed form,
    // one row per component, the combo boxes filled by their commands (run in
    // the host's interpreter), the first preview, the hidden pushpin and the
    // size. As in the module's dialog, its lines keep texts of any length and
    // it is sized for its contents and its button row. With MODULE_TREE it
    // also makes the module's widgets beyond the rows, where the module makes
    // them, but none of the module's bookkeeping: no reading of XML, no
    // component objects, maps or forwarded signals.
    VKT_BENCH_FLOOR_DIALOG(const vkt_bench::DIALOG& dialog, QWidget* parent, TREE tree = ROWS_ONLY);
    ~VKT_BENCH_FLOOR_DIALOG() override;

    // The line edit of the `index`-th field, counting from 0; null when there is none.
    QLineEdit* field(int index) const;
    QString command() const;

    // Runs an item command in the host's interpreter and replaces the items
    // of `combobox` by the elements of its result, split as a Tcl list, with
    // one addItems; the first becomes current. The items stay when the
    // command fails.
    static void fill_items(QComboBox* combobox, const QString& command);

public slots:
    // Rebuilds the command in one pass over the template: a place marker
    // "%n", the "%" with its whole run of digits, is replaced by the n-th
    // contribution; a marker numbered beyond the components stays as
    // written. White space is then collapsed, and the text goes into the
    // preview line and its tool tip.
    void update_preview();

private:
    Ui::VKT_DIALOG_BOX m_ui;
    QString m_template;
    // One per contributing component, in definition order: its contribution.
    std::vector<std::function<QString()>> m_arguments;
    std::vector<QLineEdit*> m_fields;
};
