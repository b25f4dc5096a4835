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

    VKT_BENCH_FLOOR_DIALOG(const vkt_bench::DIALOG& dialog, QWidget* parent, TREE tree = ROWS_ONLY);
    ~VKT_BENCH_FLOOR_DIALOG() override;

    // The line edit of the `index`-th field, counting from 0; null when there is none.
    QLineEdit* field(int index) const;
    QString command() const;

    // Runs an item command through the host's layer and puts its list into
    // `combobox` with one addItems; the items stay when the command fails.
    static void fill_items(QComboBox* combobox, const QString& command);

public slots:
    void update_preview();

private:
    Ui::VKT_DIALOG_BOX m_ui;
    QString m_template;
    // One per contributing component, in definition order: its contribution.
    std::vector<std::function<QString()>> m_arguments;
    std::vector<QLineEdit*> m_fields;
};
