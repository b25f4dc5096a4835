// SPDX-License-Identifier: BSD-3-Clause
#pragma once

// The checks of one dialog definition: its children and their attributes,
// the names of its components, the links of its combo boxes, its command
// template and place markers, and (when the file's commands are run) the
// items of its combo boxes. It reads the definition as the module does and
// reports what the module would refuse or silently do otherwise than meant.

#include "checker/vkt_lint_diagnostic.h"

#include "omba/vkt/vkt_command_template.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

class VKT_LINT_FILE;

namespace tinyxml2 {
class XMLElement;
}

namespace vkt_vocabulary {
struct ELEMENT;
}

class VKT_LINT_DIALOG
{
public:
    // `root`: the definition is the file's root element.
    VKT_LINT_DIALOG(VKT_LINT_FILE& file, const tinyxml2::XMLElement* dialog, bool root);

    // Checks the definition: its own attributes, each child in document
    // order, then what needs all of them (combo box names, the template).
    // Reports to the file.
    void check();

private:
    // A contributing component, numbered as its place marker.
    struct COMPONENT
    {
        const tinyxml2::XMLElement* element = nullptr;
        const vkt_vocabulary::ELEMENT* kind = nullptr;
        QString name;
        int number = 0;
        // A combo box's first item, when its command ran; null otherwise.
        QString first_item;
    };

    // Checks one child element: whether the module reads it, its attributes,
    // what it holds, and for a contributing component its name and links,
    // appending it to m_components.
    void check_child(const tinyxml2::XMLElement* child);
    // Reports text that the module does not read because a comment, a CDATA
    // section or an element splits it; for the first tcl, notes where its
    // text ends and what the whole of it holds (m_tcl_split, m_tcl_whole),
    // for the markers that stand after the end.
    void check_split_text(const tinyxml2::XMLElement* child);
    void check_first_only(const tinyxml2::XMLElement* child, const tinyxml2::XMLElement** first);
    // Reports a name with blanks around it or a line break in it, or an
    // empty one.
    void check_name(const COMPONENT& component);
    void check_name_taken(const COMPONENT& component);
    // Checks a combo box's `linked_field`: it must name a field that stands
    // before the combo box. Then checks the command, or, without a link,
    // runs it when commands are run.
    void check_link(COMPONENT& combobox);
    // Reports a linked command without "%1", or with "%1" in a bare word;
    // with commands run, runs the command with the field's default text.
    void check_linked_command(COMPONENT& combobox, const COMPONENT& field);
    // Reports a combo box named like a filed component or like another combo
    // box.
    void check_combobox_names();
    // Checks the command template against the contributing components:
    // markers that fill nothing, and components that no marker reaches.
    void check_template();
    // Reports the markers in a component's values that stay in the command as
    // written, fill nothing, or take the component's own text as well.
    void check_value_markers();
    // Builds the command as OK emits it, with every component in its default
    // state and again with each check box flipped, and asks Tcl whether it is
    // complete; checks how the template's lines divide it into commands.
    void check_command();
    // Reports line breaks in the template `tcl` that end a command, and
    // comments that take in what follows once the lines are joined. `command`
    // is the command as OK emits it by default.
    void check_lines(const QString& tcl, const QString& command);
    // What a component gives the command in its default state, or, with
    // `flip`, a check box in the other state: as the module builds it, with a
    // field's default text and a combo box's first item (known when its
    // command ran, otherwise a stand-in word).
    vkt_command_template::PARTS contribution_parts(const COMPONENT& component, bool flip) const;
    QString contribution_text(const COMPONENT& component, bool flip) const;
    const vkt_command_template::CONTRIBUTIONS& defaults();
    bool built_command(const QString& tcl, const COMPONENT* flipped, QString* command);
    // The command with every component in its default state, or with the
    // check box `flipped` in the other state, is longer than the module shows
    // and runs: an error at the template, or at the check box's value. The
    // message names the component that puts the most into the command, and
    // how often the template places it.
    void report_too_long(const QString& tcl, const COMPONENT* flipped);
    // Runs a combo box's item command in the file's interpreter, when
    // commands are run, and reports a command that fails, runs too long, or
    // does not give a non-empty Tcl list. `field_text` is the linked field's
    // default that the command holds, null for an unlinked one.
    void run_command(COMPONENT& combobox, const QString& command, const QString& field_text);
    // Reports an item that holds a blank, which becomes several words, unless
    // the template braces the combo box's marker.
    void check_items(const COMPONENT& combobox, const QStringList& items);
    VKT_LINT_DIAGNOSTIC& refuse(VKT_LINT_DIAGNOSTIC& diagnostic) const;
    QString describe(const COMPONENT& component) const;
    const COMPONENT* find_named(const QString& name, const char* kind, const COMPONENT* before) const;

    VKT_LINT_FILE& m_file;
    const tinyxml2::XMLElement* m_dialog;
    bool m_root;
    QVector<COMPONENT> m_components;  // the contributing ones, in document order
    // The name of each check box and field -> its index in m_components,
    // the first of a name.
    QHash<QString, int> m_named;
    // What each component gives the command as it starts, once built.
    vkt_command_template::CONTRIBUTIONS m_defaults;
    const tinyxml2::XMLElement* m_first_title = nullptr;
    const tinyxml2::XMLElement* m_first_tcl = nullptr;
    // Where the text of the first tcl stops being read, when more text
    // follows: "the comment at line 3", empty when it is read whole.
    QString m_tcl_split;
    QString m_tcl_whole;  // all of its text, read or not
};
