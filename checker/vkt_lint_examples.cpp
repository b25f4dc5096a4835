// SPDX-License-Identifier: BSD-3-Clause
#include "checker/vkt_lint_examples.h"

#include "checker/vkt_lint_attributes.h"
#include "checker/vkt_lint_file.h"
#include "checker/vkt_lint_suggest.h"
#include "omba/vkt/vkt_vocabulary.h"
#include "omba/vkt/vkt_xml.h"

#include <tcl.h>
#include <tinyxml2.h>

#include <cstring>
#include <vector>

namespace voc = vkt_vocabulary;

namespace {

// Lets the vocabulary's plain char constants go into Qt calls that take a QString. fromLatin1
// turns each byte into one character, so a constant with multi-byte UTF-8 text would come out
// garbled.
QString latin(const char* text)
{
    return QString::fromLatin1(text);
}

// Compares the characters, not the pointers. A null `kind` equals no name; `name` itself must not
// be null.
bool is(const char* kind, const char* name)
{
    return kind != nullptr && std::strcmp(kind, name) == 0;
}

// Gives the words for messages. Whatever is neither a check box nor a combo box is called a field,
// a null kind included.
QString kind_word(const char* kind)
{
    if (is(kind, voc::k_checkbox)) {
        return QStringLiteral("check box");
    }
    if (is(kind, voc::k_combobox)) {
        return QStringLiteral("combo box");
    }
    return QStringLiteral("field");
}

}  // namespace

QString VKT_EXAMPLE::label() const
{
    if (!description.isEmpty()) {
        return QStringLiteral("example %1").arg(vkt_lint_quote(description));
    }
    return QStringLiteral("example %1").arg(number);
}

bool vkt_split_tcl_list(const QString& text, QStringList* items, QString* error)
{
    // Cleared before the split, so a text that is no list leaves *items empty rather than holding
    // what the caller had in it. An empty text is a valid list without items and returns true.
    items->clear();
    const QByteArray utf8 = text.toUtf8();
    int count = 0;
    const char** elements = nullptr;
    // Without an interpreter Tcl has nowhere to leave its own message, which is why a fixed reason
    // is given below. A failed split allocates nothing, so the early return has nothing to free.
    if (Tcl_SplitList(nullptr, utf8.constData(), &count, &elements) != TCL_OK) {
        if (error != nullptr) {
            *error = QStringLiteral("it is no Tcl list (a brace or a double quote is not closed, or a word "
                                    "follows one directly)");
        }
        return false;
    }
    for (int i = 0; i < count; ++i) {
        items->append(QString::fromUtf8(elements[i]));
    }
    // Tcl_SplitList puts the pointer array and all the strings into one block, so a single
    // Tcl_Free releases them. It has to follow the loop, which copies each string out of that
    // block.
    Tcl_Free(reinterpret_cast<char*>(elements));
    return true;
}

QString vkt_join_tcl_list(const QStringList& items)
{
    // `utf8` owns the bytes and `words` only points into them, so `utf8` must be filled first,
    // then stay unchanged and alive until Tcl_Merge has returned.
    std::vector<QByteArray> utf8;
    std::vector<const char*> words;
    utf8.reserve(std::size_t(items.size()));
    for (const QString& item : items) {
        utf8.push_back(item.toUtf8());
    }
    for (const QByteArray& item : utf8) {
        words.push_back(item.constData());
    }
    // Tcl_Merge quotes each word so that splitting the result gives the same items back; an empty
    // item becomes {}. The string it returns belongs to the caller, so it is copied and then
    // freed.
    char* merged = Tcl_Merge(int(words.size()), words.data());
    const QString joined = QString::fromUtf8(merged);
    Tcl_Free(merged);
    return joined;
}

bool vkt_split_example_entry(const QString& entry, QString* name, QString* value)
{
    // Only the first separator counts, so A=b=c gives the name A and the value b=c. An entry may
    // have an empty name or an empty value and still return true; without a separator, *name and
    // *value are left untouched.
    const int separator = entry.indexOf(QLatin1Char(voc::k_example_separator));
    if (separator < 0) {
        return false;
    }
    *name = entry.left(separator);
    *value = entry.mid(separator + 1);
    return true;
}

QList<VKT_EXAMPLE> vkt_read_examples(const tinyxml2::XMLElement* dialog)
{
    QList<VKT_EXAMPLE> examples;
    if (dialog == nullptr) {
        return examples;
    }
    // Visits direct children only; an example nested deeper in the definition is not read.
    for (const tinyxml2::XMLElement* child = dialog->FirstChildElement(voc::k_example); child != nullptr;
         child = child->NextSiblingElement(voc::k_example)) {
        VKT_EXAMPLE example;
        example.element = child;
        // The size is taken before the append, so the first example gets 0 + 1 = 1.
        example.number = examples.size() + 1;
        example.description = get_xml_attribute(child, latin(voc::k_description));
        example.params = get_xml_attribute(child, latin(voc::k_params));
        example.choose = get_xml_attribute(child, latin(voc::k_choose));
        // Only success or failure is kept here. The reason for a failure is dropped, and
        // check_presets and check_choices split the text once more to get it.
        example.params_is_list = vkt_split_tcl_list(example.params, &example.presets);
        example.choose_is_list = vkt_split_tcl_list(example.choose, &example.choices);
        example.expected = get_xml_text(child);
        examples.append(example);
    }
    return examples;
}

// Collects the contributing components before any example is checked, so an example may name a
// component that stands after it. `dialog` must not be null here, unlike in vkt_read_examples, and
// the file object must outlive this one because only a reference is kept.
VKT_LINT_EXAMPLES::VKT_LINT_EXAMPLES(VKT_LINT_FILE& file, const tinyxml2::XMLElement* dialog)
    : m_file(file)
    , m_dialog(dialog)
{
    for (const tinyxml2::XMLElement* child = dialog->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement()) {
        const voc::ELEMENT* kind = voc::find_element(child->Value());
        if (kind != nullptr && kind->contributes) {
            m_components.append(COMPONENT{kind->name, get_xml_text(child)});
        }
    }
}

void VKT_LINT_EXAMPLES::check()
{
    const QList<VKT_EXAMPLE> examples = vkt_read_examples(m_dialog);
    for (int i = 0; i < examples.size(); ++i) {
        // mid(0, i) holds the examples before this one and is empty for the first, so a repeated
        // pair is reported once, at the later example.
        check_example(examples.at(i), examples.mid(0, i));
    }
}

void VKT_LINT_EXAMPLES::check_example(const VKT_EXAMPLE& example, const QList<VKT_EXAMPLE>& earlier)
{
    vkt_lint_check_attributes(m_file, example.element, voc::k_example_element, false);
    for (const tinyxml2::XMLElement* nested = example.element->FirstChildElement(); nested != nullptr;
         nested = nested->NextSiblingElement()) {
        m_file.report(nested, VKT_LINT_SEVERITY::WARNING, "unknown-element",
                      QStringLiteral("element %1 inside %2: it is ignored, only the text of %2 is read")
                          .arg(vkt_lint_tag(nested->Value()), vkt_lint_tag(voc::k_example)));
    }
    // These four checks do not depend on each other: one that reports and returns early does not
    // keep the rest from running, so one example can get several reports.
    check_presets(example);
    check_choices(example);
    check_expected(example);
    check_repeated(example, earlier);
}

// The component called `name`: a combo box, or a check box or field.
const VKT_LINT_EXAMPLES::COMPONENT* VKT_LINT_EXAMPLES::find(const QString& name, bool combobox) const
{
    // The flag divides the components into combo boxes and all others, so a combo box and a field
    // that share a name are both found, each with its own flag value. Names must match exactly,
    // and the first in document order wins.
    for (const COMPONENT& component : m_components) {
        if (component.name == name && is(component.kind, voc::k_combobox) == combobox) {
            return &component;
        }
    }
    return nullptr;
}

// Supplies the candidates for the closest-name suggestions, restricted to the kind that the
// attribute can address.
QStringList VKT_LINT_EXAMPLES::names(bool combobox) const
{
    QStringList found;
    for (const COMPONENT& component : m_components) {
        if (is(component.kind, voc::k_combobox) == combobox) {
            found.append(component.name);
        }
    }
    return found;
}

// Every preset must set a check box or a field, as the manager finds them by
// name: one without "=", or one naming a combo box or nothing, is skipped when
// the example runs, and the example then tests something else than it says.
void VKT_LINT_EXAMPLES::check_presets(const VKT_EXAMPLE& example)
{
    const char* attribute = voc::k_params;
    if (!example.params_is_list) {
        QString why;
        QStringList ignored;
        // Split again only to obtain the reason; the list is discarded.
        vkt_split_tcl_list(example.params, &ignored, &why);
        m_file.report_attribute(example.element, attribute, VKT_LINT_SEVERITY::ERROR, "example-params",
                                QStringLiteral("%1=%2 of the %3: %4; vkt_open_dialog refuses it")
                                    .arg(latin(attribute), vkt_lint_quote(example.params), example.label(), why));
        return;
    }
    for (const QString& entry : example.presets) {
        QString name;
        QString value;
        if (!vkt_split_example_entry(entry, &name, &value)) {
            m_file.report_attribute(example.element, attribute, VKT_LINT_SEVERITY::ERROR, "example-params",
                                    QStringLiteral("the preset %1 of the %2 has no \"=\": the dialog skips it")
                                        .arg(vkt_lint_quote(entry), example.label()));
            continue;
        }
        // Only the name is checked against the dialog, not the value that the preset gives it.
        if (find(name, false) != nullptr) {
            continue;
        }
        // Looks among the combo boxes as well, so that a name given in the wrong attribute gets
        // the advice to move it instead of being called unknown.
        const QString what = find(name, true) != nullptr
                                 ? QStringLiteral("names a combo box, which presets cannot set; choose its item "
                                                  "with %1")
                                       .arg(latin(voc::k_choose))
                                 : QStringLiteral("names no check box or field of the dialog");
        m_file.report_attribute(
            example.element, attribute, VKT_LINT_SEVERITY::ERROR, "example-params",
            QStringLiteral("the preset %1 of the %2 %3").arg(vkt_lint_quote(entry), example.label(), what),
            vkt_lint_closest(name, names(false)));
    }
}

// Every choice must name a combo box of the dialog.
void VKT_LINT_EXAMPLES::check_choices(const VKT_EXAMPLE& example)
{
    const char* attribute = voc::k_choose;
    if (!example.choose_is_list) {
        QString why;
        QStringList ignored;
        vkt_split_tcl_list(example.choose, &ignored, &why);
        m_file.report_attribute(example.element, attribute, VKT_LINT_SEVERITY::ERROR, "example-choose",
                                QStringLiteral("%1=%2 of the %3: %4")
                                    .arg(latin(attribute), vkt_lint_quote(example.choose), example.label(), why));
        return;
    }
    for (const QString& entry : example.choices) {
        QString name;
        QString item;
        if (!vkt_split_example_entry(entry, &name, &item)) {
            m_file.report_attribute(example.element, attribute, VKT_LINT_SEVERITY::ERROR, "example-choose",
                                    QStringLiteral("the choice %1 of the %2 has no \"=\": write COMBOBOX=ITEM")
                                        .arg(vkt_lint_quote(entry), example.label()));
            continue;
        }
        if (find(name, true) != nullptr) {
            continue;
        }
        // The mirror of the case in check_presets: the name belongs to a check box or field, and
        // the message says which and points to the presets attribute.
        const COMPONENT* other = find(name, false);
        const QString what = other != nullptr
                                 ? QStringLiteral("names the %1 %2, not a combo box; preset it with %3")
                                       .arg(kind_word(other->kind), vkt_lint_quote(name), latin(voc::k_params))
                                 : QStringLiteral("names no combo box of the dialog");
        m_file.report_attribute(
            example.element, attribute, VKT_LINT_SEVERITY::ERROR, "example-choose",
            QStringLiteral("the choice %1 of the %2 %3").arg(vkt_lint_quote(entry), example.label(), what),
            vkt_lint_closest(name, names(true)));
    }
}

// The element text is compared exactly with the preview, which never holds
// blanks at its ends, a run of blanks, a tab or a line break: an expected
// command with any of them cannot pass.
void VKT_LINT_EXAMPLES::check_expected(const VKT_EXAMPLE& example)
{
    if (example.expected.trimmed().isEmpty()) {
        m_file.report(example.element, VKT_LINT_SEVERITY::ERROR, "example-empty",
                      QStringLiteral("the %1 states no command: write the command that the dialog must show as "
                                     "the text of %2")
                          .arg(example.label(), vkt_lint_tag(voc::k_example)));
        // Stops here because text made of blanks alone would also fail the comparison below and be
        // reported twice.
        return;
    }
    // simplified() trims the ends and turns each run of whitespace into one space, so text that it
    // changes is text the preview cannot show. For example, "puts  a " becomes "puts a", which is
    // passed along with the report.
    if (example.expected != example.expected.simplified()) {
        m_file.report(example.element, VKT_LINT_SEVERITY::ERROR, "example-blanks",
                      QStringLiteral("the command %1 of the %2 has blanks at its ends, a run of blanks, a tab or a "
                                     "line break, which the preview never shows: it cannot pass")
                          .arg(vkt_lint_quote(example.expected), example.label()),
                      example.expected.simplified());
    }
}

// Two examples of one dialog that preset and choose the same prove the
// same; two with one description cannot be told apart in a report.
void VKT_LINT_EXAMPLES::check_repeated(const VKT_EXAMPLE& example, const QList<VKT_EXAMPLE>& earlier)
{
    for (const VKT_EXAMPLE& other : earlier) {
        QString what;
        // Compares the split entries, so different spacing or quoting between entries makes no
        // difference, but their order does: A=1 B=2 is not B=2 A=1. The expected command is not
        // compared. The two flags matter because a failed split leaves an empty list, which would
        // otherwise equal that of an example without entries.
        if (example.presets == other.presets && example.choices == other.choices && example.params_is_list
            && example.choose_is_list) {
            what = QStringLiteral("presets and chooses what the %1 at line %2 does")
                       .arg(other.label(), QString::number(m_file.line_of(other.element)));
        } else if (!example.description.isEmpty() && example.description == other.description) {
            what = QStringLiteral("has the description of the example at line %1").arg(m_file.line_of(other.element));
        } else {
            continue;
        }
        m_file.report(example.element, VKT_LINT_SEVERITY::WARNING, "example-repeated",
                      QStringLiteral("the %1 %2").arg(example.label(), what));
        // One report per example is enough: it names the earliest example that matches, and later
        // matches are not looked for.
        return;
    }
}
