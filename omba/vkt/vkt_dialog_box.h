// SPDX-License-Identifier: BSD-3-Clause
#pragma once

// The window of one dialog: a scrollable form of components, the editable
// preview of the Tcl command that their values make, a "Keep Open" pushpin
// and OK, Cancel and Help. OK emits run_cmd with the preview's text; the
// dialog never runs a command itself.

#include "omba/vkt/vkt_export.h"
#include "omba/vkt/vkt_object_names.h"
#include "host/plix_dialog.h"

#include "ui_vkt_dialog_box.h"

#include <QList>
#include <QMap>
#include <QSize>
#include <QString>

#include <string>

class QKeyEvent;
class VKT_ANNOUNCER;
class VKT_COMPONENT;
class VKT_FIELD;

namespace tinyxml2 {
class XMLElement;
}

class VKT_EXPORT VKT_DIALOG_BOX : public PLIX_DIALOG
{
    Q_OBJECT

public:
    // An empty, hidden dialog with its fixed form; apply a definition with
    // setup_dialog_box.
    explicit VKT_DIALOG_BOX(QWidget* parent = nullptr);
    ~VKT_DIALOG_BOX() override;

    // Applies a definition given as XML text: its first element, whatever its name.
    void setup_dialog_box(const QString& definition);
    // Applies a definition element: title, components, template, first
    // preview, pushpin, size.
    void setup_dialog_box(tinyxml2::XMLElement* element);

    void update_title_from_xml(tinyxml2::XMLElement* element);
    void setup_pushpin_from_xml(tinyxml2::XMLElement* element);
    void create_components_from_xml(tinyxml2::XMLElement* element);

    // Makes `component` a contributing member: lays it out, appends it to
    // the list that numbers the placeholders and connects its changed().
    void add_component_to_layout(VKT_COMPONENT* component);

    // The check box or field filed under `name`, or null.
    VKT_COMPONENT* get_component(const QString& name) const;

    QString get_tcl_command() const;
    // Shows `text` as the command, as a rebuild does.
    void set_tcl_command(const QString& text);

    bool is_valid() const;
    void set_valid(bool valid);

    // The widget of the form layouts, in which the components create the
    // widgets that they lay out.
    QWidget* get_form_widget() const { return m_ui.main_scroll_area_contents; }

signals:
    void run_cmd(const QString& command);

public slots:
    // Rebuilds the command from the template and the components' contributions.
    void update_tcl_command();
    // Restores every component's default (unless `reset_only_if_visible` and
    // the dialog is hidden) and rebuilds the command.
    void reset(bool reset_only_if_visible = false);
    void on_m_ok_button_clicked();
    void on_m_close_button_clicked();

protected:
    // Shows the pushpin's tool tip with its key, puts the focus on the
    // first input whenever the dialog is shown, and readies a dialog for
    // the keyboard and screen readers when it is first polished.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void append_to_m_component_map(QMap<QString, VKT_COMPONENT*> components);
    tinyxml2::XMLElement* read_components(tinyxml2::XMLElement* element);
    void file_component(const QString& name, VKT_COMPONENT* component, const char* key_object, const char* key_call);
    // Sizes the window so that its form shows whole, without scrolling,
    // within the screen's available area.
    void resize_to_contents();
    // `size` within the available area of the dialog's screen.
    QSize fit_to_screen(QSize size) const;
    // The size within the minimum that the dialog's layout needs.
    void guard_first_size();
    // Focus policy and names of the fixed form, and the dialog's filter.
    void set_up_keyboard_and_names();
    // What a shown dialog needs and a hidden one does not: keys, buddies
    // and Tab order of the rows, the command's speech, the focus frame
    // and the first size's guard. Once, when the dialog is first
    // polished: on its first showing, or when its size hints are asked.
    void set_up_for_showing();
    // Names and caption gap of a row just laid out.
    void set_up_row_names(VKT_COMPONENT* component, int row);
    // Buddy and Tab order of a row.
    void set_up_row(int row);
    // The command line and the buttons after the last input in Tab order.
    void order_fixed_widgets();
    // The name of a field's "..." button.
    QString choose_names_text();
    // The gap that a caption keeps to its input.
    int caption_gap();
    void focus_first_input();
    // The preview and OK of a command longer than vkt_vocabulary::k_longest_command.
    static QString command_too_long_text();
    void show_command_too_long();
    void refuse_command_too_long();
    // Enter on a focused button that does not take it itself presses it.
    bool press_focused_button(const QKeyEvent* event);
    // What a screen reader hears of the command: the line's description,
    // and an announcement of the command when it changes while the focus
    // is in an input of the form.
    void set_up_command_speech();
    void describe_command_line();
    void announce_command();
    // The command key: to the command line, and back to the input that
    // had the focus before.
    void toggle_command_focus();
    VKT_ANNOUNCER* announcer();

    Ui::VKT_DIALOG_BOX m_ui;
    QString m_tcl_command_template;
    QList<VKT_COMPONENT*> m_component_list;
    QMap<QString, VKT_COMPONENT*> m_component_map;
    QMap<QString, VKT_FIELD*> m_field_map;
    bool m_valid = true;
    // The last input of the form in the Tab order, null before the first.
    QWidget* m_last_input = nullptr;
    // The last command made or set was too long to show.
    bool m_command_too_long = false;
    // set_up_for_showing has run.
    bool m_set_up_for_showing = false;
    // Shown by the program and not hidden by it since.
    bool m_shown_by_program = false;
    // Until then, the rows of the form that wait for it, in row order.
    QList<int> m_rows_to_set_up;
    // The size that the definition gave and the size before the guard,
    // while the guard waits for the first polish.
    QSize m_first_size;
    QSize m_unguarded_size;
    // What the rows of one definition share while create_components_from_xml
    // reads it: the name of the "..." buttons, null until the first is
    // named, and the caption gap, -1 until the first caption.
    struct ROWS_BEING_READ
    {
        QString choose_names;
        int caption_gap = -1;
    };
    // Null while no definition is being read.
    ROWS_BEING_READ* m_rows_being_read = nullptr;
};
