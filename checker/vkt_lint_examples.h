// SPDX-License-Identifier: BSD-3-Clause
#pragma once

// The examples of one dialog definition: what each <example> presets and
// chooses, and the command that the dialog must then show. The checker
// checks that they name what the dialog holds; vkt_host --test runs them
// and vkt_host records new ones. Both read them through VKT_EXAMPLE, so
// that an example means the same to each.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

class VKT_LINT_FILE;

namespace tinyxml2 {
class XMLElement;
}

// One <example> as it reads.
struct VKT_EXAMPLE
{
    const tinyxml2::XMLElement* element = nullptr;
    int number = 0;  // among the dialog's examples, from 1
    QString description;
    QString params;              // the attribute as written: vkt_open_dialog's -params
    QString choose;              // the attribute as written
    QStringList presets;         // the entries of params, NAME=VALUE
    QStringList choices;         // the entries of choose, COMBOBOX=ITEM
    bool params_is_list = true;  // false: params is no Tcl list, and presets is empty
    bool choose_is_list = true;
    QString expected;  // the element text, untrimmed

    // How messages name it: example "DESCRIPTION", or example N without one.
    QString label() const;
};

// The examples of `dialog` in document order.
QList<VKT_EXAMPLE> vkt_read_examples(const tinyxml2::XMLElement* dialog);

// Splits `text` as a Tcl list into *items. False, with the reason in
// *error when given, for a text that is no Tcl list.
bool vkt_split_tcl_list(const QString& text, QStringList* items, QString* error = nullptr);

// `items` as one Tcl list, each quoted as Tcl needs: {a b} c.
QString vkt_join_tcl_list(const QStringList& items);

// An entry NAME=VALUE split at its first "=". False when it holds none.
bool vkt_split_example_entry(const QString& entry, QString* name, QString* value);

class VKT_LINT_EXAMPLES
{
public:
    VKT_LINT_EXAMPLES(VKT_LINT_FILE& file, const tinyxml2::XMLElement* dialog);

    // Checks every <example> of the dialog: that its presets name check
    // boxes or fields and its choices combo boxes of the dialog, that it
    // states a command that a preview can show, and that no other example
    // of the dialog says the same. The examples are checked in document
    // order, each against the components of the whole dialog and the
    // examples before it.
    void check();

private:
    struct COMPONENT
    {
        const char* kind = nullptr;  // the vocabulary's element name
        QString name;
    };

    void check_example(const VKT_EXAMPLE& example, const QList<VKT_EXAMPLE>& earlier);
    void check_presets(const VKT_EXAMPLE& example);
    void check_choices(const VKT_EXAMPLE& example);
    void check_expected(const VKT_EXAMPLE& example);
    void check_repeated(const VKT_EXAMPLE& example, const QList<VKT_EXAMPLE>& earlier);
    const COMPONENT* find(const QString& name, bool combobox) const;
    QStringList names(bool combobox) const;

    VKT_LINT_FILE& m_file;
    const tinyxml2::XMLElement* m_dialog;
    QVector<COMPONENT> m_components;  // the contributing ones, in document order
};
