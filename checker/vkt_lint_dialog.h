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

    void check_child(const tinyxml2::XMLElement* child);
    void check_split_text(const tinyxml2::XMLElement* child);
    void check_first_only(const tinyxml2::XMLElement* child, const tinyxml2::XMLElement** first);
    void check_name(const COMPONENT& component);
    void check_name_taken(const COMPONENT& component);
    void check_link(COMPONENT& combobox);
    void check_linked_command(COMPONENT& combobox, const COMPONENT& field);
    void check_combobox_names();
    void check_template();
    void check_value_markers();
    void check_command();
    void check_lines(const QString& tcl, const QString& command);
    vkt_command_template::PARTS contribution_parts(const COMPONENT& component, bool flip) const;
    QString contribution_text(const COMPONENT& component, bool flip) const;
    const vkt_command_template::CONTRIBUTIONS& defaults();
    bool built_command(const QString& tcl, const COMPONENT* flipped, QString* command);
    void report_too_long(const QString& tcl, const COMPONENT* flipped);
    void run_command(COMPONENT& combobox, const QString& command, const QString& field_text);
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
