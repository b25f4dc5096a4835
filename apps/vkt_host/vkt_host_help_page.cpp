// SPDX-License-Identifier: BSD-3-Clause
#include "apps/vkt_host/vkt_host_help_page.h"

#include "checker/vkt_lint_examples.h"
#include "omba/vkt/vkt_vocabulary.h"
#include "omba/vkt/vkt_xml.h"

#include <tinyxml2.h>

namespace {

// The comparison is exact and case-sensitive, and the element must not be null.
bool is(const tinyxml2::XMLElement* element, const char* name)
{
    return std::strcmp(element->Value(), name) == 0;
}

// The result is finished HTML, "a<b" becoming "<code>a&lt;b</code>". Escaping it once more would
// show the tags as text, so callers put it in place as it is.
QString code(const QString& text)
{
    return QStringLiteral("<code>%1</code>").arg(text.toHtmlEscaped());
}

// "-file " before a text, or nothing: the value that leads a contribution.
QString lead(const tinyxml2::XMLElement* element)
{
    const QString value = get_xml_attribute(element, vkt_vocabulary::k_value);
    return value.isEmpty() ? QString() : value + QLatin1Char(' ');
}

// The entries NAME=VALUE of an example's presets or choices, one a line as
// "NAME: VALUE"; the attribute as written when it is no Tcl list.
QStringList value_lines(const QStringList& entries, bool is_list, const QString& written)
{
    QStringList lines;
    // An attribute that is no list cannot be split into entries, so it is shown whole on one line
    // rather than left out.
    if (!is_list) {
        lines << code(written);
        return lines;
    }
    for (const QString& entry : entries) {
        QString name;
        QString value;
        // An entry "mode=fast" becomes "mode: <code>fast</code>". This is a free function without
        // tr(), so the translation context is named by hand. An entry that does not split is still
        // shown, as it was written.
        if (vkt_split_example_entry(entry, &name, &value)) {
            lines << QCoreApplication::translate("VKT_HOST_HELP_PAGE", "%1: %2").arg(name.toHtmlEscaped(), code(value));
        } else {
            lines << code(entry);
        }
    }
    return lines;
}

}  // namespace

// The page keeps the pointer and copies nothing from the definition but the title, so the document
// that owns the definition must outlive the page. A null definition is allowed: each section then
// copes without it.
VKT_HOST_HELP_PAGE::VKT_HOST_HELP_PAGE(const tinyxml2::XMLElement* definition, const QString& title,
                                       const QString& command)
    : m_definition(definition)
    , m_command(command)
{
    // simplified() turns line breaks and runs of blanks in the XML into single blanks; a title of
    // blanks only counts as missing, and the passed title is used.
    const QString own = definition != nullptr ? get_xml_child_text(definition, vkt_vocabulary::k_title).simplified()
                                              : QString();
    m_title = own.isEmpty() ? title : own;
}

QString VKT_HOST_HELP_PAGE::html() const
{
    // One arg() call with all five texts replaces the places in a single pass. The sections
    // contain place markers such as "%1" as text to be read; chained arg() calls would take those
    // for places and fill them.
    return QStringLiteral("<html><body><h2>%1</h2>%2%3%4%5</body></html>")
        .arg(m_title.toHtmlEscaped(), labels_section(), inputs_section(), command_section(), examples_section());
}

// The labels say what the dialog is for, as the dialog shows them.
QString VKT_HOST_HELP_PAGE::labels_section() const
{
    QString section;
    if (m_definition == nullptr) {
        return section;
    }
    for (const tinyxml2::XMLElement* child = m_definition->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement()) {
        if (is(child, vkt_vocabulary::k_label)) {
            section += QStringLiteral("<p>%1</p>").arg(get_xml_text(child).trimmed().toHtmlEscaped());
        }
    }
    return section;
}

// One row an input, numbered as the template's place markers count them:
// labels do not count.
QString VKT_HOST_HELP_PAGE::inputs_section() const
{
    QString rows;
    // With a label, a check box and a field in that order, the check box gets %1 and the field %2.
    // The number goes up only for the three input tags below, so a new kind of input must be added
    // to that test or the later numbers will be off.
    int marker = 0;
    if (m_definition != nullptr) {
        for (const tinyxml2::XMLElement* child = m_definition->FirstChildElement(); child != nullptr;
             child = child->NextSiblingElement()) {
            if (is(child, vkt_vocabulary::k_checkbox) || is(child, vkt_vocabulary::k_field)
                || is(child, vkt_vocabulary::k_combobox)) {
                rows += input_row(child, ++marker);
            }
        }
    }
    if (rows.isEmpty()) {
        return QStringLiteral("<p>%1</p>").arg(tr("This dialog has no inputs.").toHtmlEscaped());
    }
    // The rows are HTML already and go in unescaped, while the translated headings are escaped.
    return QStringLiteral("<h3>%1</h3><table border=\"1\" cellspacing=\"0\" cellpadding=\"4\">"
                          "<tr><th>%2</th><th>%3</th><th>%4</th></tr>%5</table>")
        .arg(tr("Inputs").toHtmlEscaped(), tr("Input").toHtmlEscaped(), tr("Place").toHtmlEscaped(),
             tr("What it puts into the command").toHtmlEscaped(), rows);
}

// Any element that is neither a check box nor a field is described as a list, so the caller passes
// only the three input tags. The caption is plain text until the end, where it is escaped; the
// pieces in "what" may hold markup, so each escapes its own values.
QString VKT_HOST_HELP_PAGE::input_row(const tinyxml2::XMLElement* element, int marker) const
{
    const QString name = get_xml_text(element).trimmed();
    QString caption;
    QStringList what;
    if (is(element, vkt_vocabulary::k_checkbox)) {
        caption = tr("%1 (check box)").arg(name);
        const QString value = get_xml_attribute(element, vkt_vocabulary::k_value);
        // A check box without a value adds nothing in either state, and the row says so instead of
        // showing an empty code element.
        what << (value.isEmpty() ? tr("Nothing, checked or not.")
                                 : tr("When checked: %1; when not checked: nothing.").arg(code(value)));
        what << (get_xml_flag(element, vkt_vocabulary::k_default) ? tr("Checked at first.")
                                                                  : tr("Not checked at first."));
    } else if (is(element, vkt_vocabulary::k_field)) {
        caption = tr("%1 (text field)").arg(name);
        QString form = tr("the text as typed");
        // Quotes are tested first, so a field with both flags is described as quoted.
        if (get_xml_flag(element, vkt_vocabulary::k_quotes)) {
            form = tr("the text in double quotes");
        } else if (get_xml_flag(element, vkt_vocabulary::k_braces)) {
            form = tr("the text in braces");
        }
        const QString value = lead(element);
        // A value "-file" on a quoted field gives "-file followed by the text in double quotes;
        // nothing while it is empty." trimmed() takes off the blank that lead() added, which would
        // otherwise stand inside the code element.
        what << (value.isEmpty()
                     ? tr("%1; nothing while it is empty.").arg(form)
                     : tr("%1 followed by %2; nothing while it is empty.").arg(code(value.trimmed()), form));
        const QString start = get_xml_attribute(element, vkt_vocabulary::k_default);
        if (!start.isEmpty()) {
            what << tr("Starts with %1.").arg(code(start));
        }
        if (get_xml_flag(element, vkt_vocabulary::k_show_name_picker)) {
            what << tr("The \"...\" button beside it picks a name.");
        }
    } else {
        caption = tr("%1 (list)").arg(name);
        const QString value = lead(element);
        what << (value.isEmpty() ? tr("the chosen item.")
                                 : tr("%1 followed by the chosen item.").arg(code(value.trimmed())));
        // The command and the linked field are optional and each adds a sentence of its own, in
        // this order after the contribution.
        const QString command = get_xml_attribute(element, vkt_vocabulary::k_cmd);
        if (!command.isEmpty()) {
            what << tr("The items are the result of %1.").arg(code(command));
        }
        const QString linked = get_xml_attribute(element, vkt_vocabulary::k_linked_field);
        if (!linked.isEmpty()) {
            what << tr("They are made again whenever %1 changes.").arg(linked.toHtmlEscaped());
        }
    }
    // The first word of the contribution starts the sentence.
    QString first = what.takeFirst();
    // Each branch has added at least one sentence, so takeFirst() had something to take. "the text
    // as typed; ..." becomes "The text as typed; ...", but a sentence that begins with a tag is
    // left alone, since it opens with a literal value.
    if (!first.isEmpty() && !first.startsWith(QLatin1Char('<'))) {
        first[0] = first.at(0).toUpper();
    }
    what.prepend(first);
    // For marker 2 the second cell reads "%2". It stays that way because the three texts are put
    // in by one arg() call, which does not look at what it has inserted.
    return QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td></tr>")
        .arg(caption.toHtmlEscaped(), code(QStringLiteral("%") + QString::number(marker)), what.join(QLatin1Char(' ')));
}

QString VKT_HOST_HELP_PAGE::command_section() const
{
    const QString template_text = m_definition != nullptr
                                      ? get_xml_child_text(m_definition, vkt_vocabulary::k_tcl).trimmed()
                                      : QString();
    QString section;
    // A dialog without a definition or with an empty template gets no template part, only the
    // command below.
    if (!template_text.isEmpty()) {
        // Both markers go into the sentence in one arg() call so that they survive as text. In two
        // calls the first would insert a literal "%1", and the second would replace that one
        // instead of "%2". The sentence holds code elements, so it is not escaped as a whole.
        section += QStringLiteral("<h3>%1</h3><p>%2</p><p>%3</p>")
                       .arg(tr("Command template").toHtmlEscaped(), code(template_text),
                            tr("Each place marker (%1, %2, ...) is replaced by what its input puts there; blanks "
                               "left over are dropped.")
                                .arg(code(QStringLiteral("%1")), code(QStringLiteral("%2"))));
    }
    // The command is the text handed to the constructor; editing the dialog's line afterwards does
    // not change a page already made.
    section += QStringLiteral("<h3>%1</h3><p>%2</p><p>%3</p>")
                   .arg(tr("Command now").toHtmlEscaped(),
                        m_command.isEmpty() ? tr("(empty)").toHtmlEscaped() : code(m_command),
                        tr("OK hands this command to the application, which runs it. The \"Tcl command\" line can "
                           "be edited before.")
                            .toHtmlEscaped());
    return section;
}

QString VKT_HOST_HELP_PAGE::examples_section() const
{
    if (m_definition == nullptr) {
        return QString();
    }
    QString rows;
    for (const VKT_EXAMPLE& example : vkt_read_examples(m_definition)) {
        // An example without a description is named by its number, as in "Example 3".
        const QString title = example.description.isEmpty() ? tr("Example %1").arg(example.number)
                                                            : example.description;
        // Presets come first and choices after them, the order in which a run of the example
        // applies them.
        QStringList values = value_lines(example.presets, example.params_is_list, example.params);
        values += value_lines(example.choices, example.choose_is_list, example.choose);
        // With neither presets nor choices the example states the command of the untouched dialog,
        // and the cell says so instead of staying empty.
        if (values.isEmpty()) {
            values << tr("(as the dialog opens)").toHtmlEscaped();
        }
        // The value lines are HTML already, so they are joined with line breaks and not escaped
        // again; the title is plain text and is escaped here.
        rows += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td></tr>")
                    .arg(title.toHtmlEscaped(), values.join(QStringLiteral("<br>")), code(example.expected));
    }
    // Without examples the whole section is left out, heading included, unlike the inputs, where a
    // sentence takes the table's place.
    if (rows.isEmpty()) {
        return QString();
    }
    return QStringLiteral("<h3>%1</h3><table border=\"1\" cellspacing=\"0\" cellpadding=\"4\">"
                          "<tr><th>%2</th><th>%3</th><th>%4</th></tr>%5</table>")
        .arg(tr("Examples").toHtmlEscaped(), tr("Example").toHtmlEscaped(), tr("Values").toHtmlEscaped(),
             tr("Command").toHtmlEscaped(), rows);
}
