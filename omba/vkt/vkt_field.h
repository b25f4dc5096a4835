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
    VKT_FIELD(tinyxml2::XMLElement* element, QWidget* parent);
    ~VKT_FIELD() override;

    void reset_to_default() override;
    void add_to_layout(QFormLayout* form) override;
    QString get_tcl_argument() override;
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
    // The "..." button's action: loads the picker library, lets the user
    // choose and takes the first chosen name.
    void run_name_picker();

    QLabel* m_label = nullptr;
    QLineEdit* m_line_edit = nullptr;
    QToolButton* m_picker_button = nullptr;
    QString m_field_name;
    QString m_default_text;
    bool m_quotes = false;
    bool m_braces = false;
};
