// SPDX-License-Identifier: BSD-3-Clause
#pragma once

// A text line with a caption, optionally followed by a "..." button that
// opens the host's name picker. Contributes its value text and the line's
// text, written plain, between double quotes or between braces.

#include "omba/vkt/vkt_component.h"
#include "omba/vkt/vkt_internal_error.h"

class QLabel;
class QLineEdit;
class QToolButton;

class VKT_FIELD : public VKT_COMPONENT
{
    Q_OBJECT

public:
    // Makes a field from a "field" element: the caption is the element text
    // followed by ":", the line starts with the "default" text, "value"
    // leads the contribution, "quotes" and "braces" choose how the line's
    // text is written and "show_name_picker" shows the "..." button. The
    // caption and the row are created in the dialog's form widget (see
    // widget_parent), the line and the button in the row; the line's
    // textChanged() is forwarded to changed(). "out of memory" is an
    // internal error. A non-empty default emits changed() before anyone can
    // be connected.
    VKT_FIELD(tinyxml2::XMLElement* element, QWidget* parent);
    ~VKT_FIELD() override;

    // Brings back the default text; an actual change emits changed().
    void reset_to_default() override;
    // Adds one row to `form`: the caption in the label column, and in the
    // field column the line with the "..." button right of it, without a
    // gap. Without the button the line takes the whole column. A null
    // `form` is an internal error.
    void add_to_layout(QFormLayout* form) override;
    // The value, a blank and the line's text; the text between double
    // quotes when "quotes" is on, otherwise between braces when "braces" is
    // on. The value is substituted first, so a place marker inside it takes
    // the line's text as well. Untrimmed; empty while the line is empty.
    QString get_tcl_argument() override;
    // The same in parts: the line's text, wherever it went, is neither
    // searched for place markers nor escaped; the value and the quoting
    // around the text are searched.
    vkt_command_template::PARTS get_tcl_argument_parts() override;
    QString get_name() override;

    // Presets the line's text; an actual change emits changed().
    void set_text(const QString& text);

    // The line, through which a linked combo box reads the field's text.
    QLineEdit* get_line_edit()
    {
        if (m_line_edit == nullptr) {
            VKT_INTERNAL_ERROR("m_line_edit != nullptr");
        }
        return m_line_edit;
    }

private:
    // The "..." button's action: loads the picker library anew, lets the
    // user choose names in its modal window, unloads the library and puts
    // the first chosen name into the line (emitting changed() when it
    // differs); choosing none leaves the line alone. Nothing of the library
    // is kept from one click to the next. A library that cannot be loaded,
    // or that lacks the picker, is an internal error with the loader's text.
    void run_name_picker();

    QLabel* m_label = nullptr;
    // Holds the line and the button side by side in the field column.
    QWidget* m_row = nullptr;
    QLineEdit* m_line_edit = nullptr;
    QToolButton* m_picker_button = nullptr;
    QString m_field_name;
    QString m_default_text;
    bool m_quotes = false;
    bool m_braces = false;
};
