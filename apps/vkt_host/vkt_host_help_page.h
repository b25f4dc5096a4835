// SPDX-License-Identifier: BSD-3-Clause
#pragma once

// The help page of a dialog, built from its definition: the title, the
// labels' texts, each input (check box, field, combo box) with the place
// marker that it fills and what it puts there, the command template, the
// command that the dialog holds now, and the definition's examples (each
// with its description, the values it sets and chooses, and the command
// that the dialog then makes). The page is HTML for a text browser; every
// word of it is in the interface language.

#include <QCoreApplication>
#include <QString>

namespace tinyxml2 {
class XMLElement;
}

class VKT_HOST_HELP_PAGE
{
    Q_DECLARE_TR_FUNCTIONS(VKT_HOST_HELP_PAGE)

public:
    // `definition`: the dialog element (may be null: the page then has only
    // the title and the command). `title`: the window's title, used when
    // the definition has none. `command`: the dialog's command now.
    VKT_HOST_HELP_PAGE(const tinyxml2::XMLElement* definition, const QString& title, const QString& command);

    // The page's title: the definition's title, else the window's.
    QString title() const { return m_title; }

    // The whole page.
    QString html() const;

private:
    QString labels_section() const;
    QString inputs_section() const;
    QString command_section() const;
    // The definition's examples, in its order: what each is for, the values
    // it presets and the combo box items it chooses, and the command that
    // the dialog shows with them. Empty for a dialog without examples.
    QString examples_section() const;
    // The row of one input: its caption, its place marker, and in words
    // what it contributes, what it starts with and where its items come
    // from.
    QString input_row(const tinyxml2::XMLElement* element, int marker) const;

    const tinyxml2::XMLElement* m_definition;
    QString m_title;
    QString m_command;
};
