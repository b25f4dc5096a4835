// SPDX-License-Identifier: BSD-3-Clause
#include "checker/vkt_lint_dialog.h"

#include "checker/vkt_lint_attributes.h"
#include "checker/vkt_lint_commands.h"
#include "checker/vkt_lint_examples.h"
#include "checker/vkt_lint_file.h"
#include "checker/vkt_lint_markers.h"
#include "checker/vkt_lint_suggest.h"
#include "checker/vkt_lint_tcl_scan.h"
#include "omba/vkt/vkt_command_template.h"
#include "omba/vkt/vkt_vocabulary.h"
#include "omba/vkt/vkt_xml.h"

#include <QLocale>
#include <QRegularExpression>

#include <tinyxml2.h>

#include <algorithm>
#include <cstring>

namespace voc = vkt_vocabulary;

namespace {

bool is(const voc::ELEMENT* kind, const char* name)
{
    return kind != nullptr && std::strcmp(kind->name, name) == 0;
}

QString latin(const char* text)
{
    return QString::fromLatin1(text);
}

// The words for a kind of component in messages.
QString kind_word(const voc::ELEMENT* kind)
{
    if (is(kind, voc::k_checkbox)) {
        return QStringLiteral("check box");
    }
    if (is(kind, voc::k_combobox)) {
        return QStringLiteral("combo box");
    }
    return QStringLiteral("field");
}

// The names of the elements that a dialog reads: every one of the
// vocabulary but the dialog itself.
const QStringList& dialog_child_names()
{
    static const QStringList s_names = [] {
        QStringList names;
        for (const voc::ELEMENT& element : voc::k_elements) {
            if (std::strcmp(element.name, voc::k_dialog) != 0) {
                names.append(latin(element.name));
            }
        }
        names.append(latin(voc::k_example));
        return names;
    }();
    return s_names;
}

// Whether the element's first child node is not text while a text follows
// later: the author wrote a name that the module does not read.
bool has_text_after_other_node(const tinyxml2::XMLElement* element)
{
    const tinyxml2::XMLNode* first = element->FirstChild();
    if (first == nullptr || first->ToText() != nullptr) {
        return false;
    }
    for (const tinyxml2::XMLNode* node = first->NextSibling(); node != nullptr; node = node->NextSibling()) {
        if (node->ToText() != nullptr && !QString::fromUtf8(node->Value()).trimmed().isEmpty()) {
            return true;
        }
    }
    return false;
}

// The positions in `command` of the "%1" markers that stand in a bare word:
// neither between braces nor between double quotes. Backslashes escape the
// next character; a bracketed command inside a word is walked like the rest,
// so "[list %1]" is bare while "[list {%1}]" is not.
QVector<int> unprotected_markers(const QString& command, const QVector<VKT_LINT_MARKER>& markers, qint64 number = 1)
{
    QVector<int> bare;
    int braces = 0;
    bool quotes = false;
    int next_marker = 0;
    for (int i = 0; i < command.size(); ++i) {
        while (next_marker < markers.size() && markers.at(next_marker).position < i) {
            ++next_marker;
        }
        if (next_marker < markers.size() && markers.at(next_marker).position == i) {
            const VKT_LINT_MARKER& marker = markers.at(next_marker);
            if (marker.fillable && marker.number == number && braces == 0 && !quotes) {
                bare.append(i);
            }
        }
        const QChar c = command.at(i);
        if (c == QLatin1Char('\\')) {
            ++i;
        } else if (c == QLatin1Char('{') && !quotes) {
            ++braces;
        } else if (c == QLatin1Char('}') && !quotes && braces > 0) {
            --braces;
        } else if (c == QLatin1Char('"') && braces == 0) {
            quotes = !quotes;
        }
    }
    return bare;
}

// The linked field's text in place of the command's lowest place marker, as
// the combo box puts it there; a command without any is left as it is.
QString fill_linked_command(const QString& command, const QString& text)
{
    static const QRegularExpression s_escape(QStringLiteral("%L?[0-9]"));
    if (!command.contains(s_escape)) {
        return command;
    }
    return command.arg(text, 0, QLatin1Char(' '));
}

// What a combo box's item stands for in a command built without running
// its item command: a text that Tcl reads as one plain word.
const QChar s_unknown_item(0x2026);

// The pattern into which a field or a combo box puts its value, as the
// module fills it: QString::arg puts the value at the lowest marker.
QString framed_value(bool quotes, bool braces, const QString& value)
{
    QString pattern;
    if (quotes) {
        pattern = QStringLiteral("%1 \"%2\"");
    } else if (braces) {
        pattern = QStringLiteral("%1 {%2}");
    } else {
        pattern = QStringLiteral("%1 %2");
    }
    return pattern.arg(value, 0, QLatin1Char(' '));
}

// At most this many check boxes are flipped one by one to build a command
// each; beyond them a box's contribution is checked alone.
constexpr int s_flipped_commands = 64;

// Whether a text can change how Tcl splits a command into words and
// commands; one that cannot is left out of the flipped commands.
bool has_tcl_syntax(const QString& text)
{
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '{':
        case '}':
        case '"':
        case '[':
        case ']':
        case '\\':
        case ';':
        case '#':
        case '\n': return true;
        default: break;
        }
    }
    return false;
}

// How Tcl says that the opener at `opener` of `text` is not closed.
QString open_words(const QString& text, int opener, QString* tcl_error)
{
    const QChar c = opener >= 0 && opener < text.size() ? text.at(opener) : QLatin1Char('{');
    if (c == QLatin1Char('"')) {
        *tcl_error = QStringLiteral("missing \"");
        return QStringLiteral("double quote");
    }
    if (c == QLatin1Char('[')) {
        *tcl_error = QStringLiteral("missing close-bracket");
        return QStringLiteral("bracket");
    }
    *tcl_error = QStringLiteral("missing close-brace");
    return QStringLiteral("brace");
}

// Whether `text` holds the place marker `number`.
bool marker_in(const QString& text, int number)
{
    for (const VKT_LINT_MARKER& marker : find_markers(text)) {
        if (marker.fillable && marker.number == number) {
            return true;
        }
    }
    return false;
}

QString count_of_components(int count)
{
    if (count == 0) {
        return QStringLiteral("no component contributes");
    }
    return count == 1 ? QStringLiteral("only 1 component contributes")
                      : QStringLiteral("only %1 components contribute").arg(count);
}

}  // namespace

VKT_LINT_DIALOG::VKT_LINT_DIALOG(VKT_LINT_FILE& file, const tinyxml2::XMLElement* dialog, bool root)
    : m_file(file)
    , m_dialog(dialog)
    , m_root(root)
{
}

void VKT_LINT_DIALOG::check()
{
    vkt_lint_check_attributes(m_file, m_dialog, *voc::find_element(voc::k_dialog), m_root);
    for (const tinyxml2::XMLElement* child = m_dialog->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement()) {
        check_child(child);
    }
    check_combobox_names();
    check_template();
    check_value_markers();
    check_command();
    VKT_LINT_EXAMPLES(m_file, m_dialog).check();
}

VKT_LINT_DIAGNOSTIC& VKT_LINT_DIALOG::refuse(VKT_LINT_DIAGNOSTIC& diagnostic) const
{
    diagnostic.refuses_dialog = true;
    diagnostic.dialog = m_dialog;
    return diagnostic;
}

QString VKT_LINT_DIALOG::describe(const COMPONENT& component) const
{
    return QStringLiteral("the %1 %2").arg(kind_word(component.kind), vkt_lint_quote(component.name));
}

// The first check box or field called `name`, when it is of kind `kind`
// (any kind when null) and stands before `before` (anywhere when null).
const VKT_LINT_DIALOG::COMPONENT* VKT_LINT_DIALOG::find_named(const QString& name, const char* kind,
                                                              const COMPONENT* before) const
{
    const auto found = m_named.constFind(name);
    if (found == m_named.constEnd()) {
        return nullptr;
    }
    const COMPONENT& component = m_components.at(found.value());
    if ((before != nullptr && component.number >= before->number) || (kind != nullptr && !is(component.kind, kind))) {
        return nullptr;
    }
    return &component;
}

// Contributing components are numbered here, in document order, as the
// module numbers them.
void VKT_LINT_DIALOG::check_child(const tinyxml2::XMLElement* child)
{
    if (std::strcmp(child->Value(), voc::k_example) == 0) {
        return;  // checked with the others, VKT_LINT_EXAMPLES
    }
    const voc::ELEMENT* kind = voc::find_element(child->Value());
    if (kind == nullptr || is(kind, voc::k_dialog)) {
        m_file.report(child, VKT_LINT_SEVERITY::WARNING, "unknown-element",
                      QStringLiteral("unknown element %1 in %2: it is ignored")
                          .arg(vkt_lint_tag(child->Value()), vkt_lint_tag(m_dialog->Value())),
                      vkt_lint_closest(QString::fromUtf8(child->Value()), dialog_child_names()));
        return;
    }
    vkt_lint_check_attributes(m_file, child, *kind, false);
    for (const tinyxml2::XMLElement* nested = child->FirstChildElement(); nested != nullptr;
         nested = nested->NextSiblingElement()) {
        m_file.report(nested, VKT_LINT_SEVERITY::WARNING, "unknown-element",
                      QStringLiteral("element %1 inside %2: it is ignored, only the text of %2 is read")
                          .arg(vkt_lint_tag(nested->Value()), vkt_lint_tag(child->Value())));
    }

    check_split_text(child);
    if (is(kind, voc::k_title)) {
        check_first_only(child, &m_first_title);
        return;
    }
    if (is(kind, voc::k_tcl)) {
        check_first_only(child, &m_first_tcl);
        return;
    }
    if (is(kind, voc::k_field) && voc::is_flag_on(child->Attribute(voc::k_quotes))
        && voc::is_flag_on(child->Attribute(voc::k_braces))) {
        m_file.report_attribute(child, voc::k_braces, VKT_LINT_SEVERITY::NOTE, "quotes-and-braces",
                                QStringLiteral("both %1 and %2 are true: the text is written in double quotes")
                                    .arg(latin(voc::k_quotes), latin(voc::k_braces)));
    }
    if (!kind->contributes) {
        return;
    }

    COMPONENT component;
    component.element = child;
    component.kind = kind;
    component.name = get_xml_text(child);
    component.number = m_components.size() + 1;
    m_components.append(component);
    check_name(m_components.last());
    if (kind->filed_by_name) {
        check_name_taken(m_components.last());
    }
    if (is(kind, voc::k_combobox)) {
        check_link(m_components.last());
    }
}

// The module reads an element's first text node only: a comment, a CDATA
// section or an element after it ends the text, and what follows is not read.
void VKT_LINT_DIALOG::check_split_text(const tinyxml2::XMLElement* child)
{
    const tinyxml2::XMLNode* first = child->FirstChild();
    if (first == nullptr || first->ToText() == nullptr) {
        return;
    }
    const tinyxml2::XMLNode* split = nullptr;
    QString whole = QString::fromUtf8(first->Value());
    bool more = false;
    for (const tinyxml2::XMLNode* node = first->NextSibling(); node != nullptr; node = node->NextSibling()) {
        if (split == nullptr) {
            split = node;
        }
        if (const tinyxml2::XMLText* text = node->ToText()) {
            const QString value = QString::fromUtf8(text->Value());
            whole += value;
            more = more || !value.trimmed().isEmpty();
        }
    }
    if (!more) {
        return;
    }
    const tinyxml2::XMLText* first_text = first->ToText();
    QString what;
    if (split->ToComment() != nullptr) {
        what = QStringLiteral("a comment");
    } else if (split->ToElement() != nullptr) {
        what = QStringLiteral("the element ") + vkt_lint_tag(split->Value());
    } else if (first_text->CData() || (split->ToText() != nullptr && split->ToText()->CData())) {
        what = QStringLiteral("a CDATA section's boundary");
    } else {
        what = QStringLiteral("a node");
    }
    // The place of the split: where the first text ends in the file.
    int line = first->GetLineNum();
    int column = 1;
    const VKT_LINT_SOURCE_MAP& map = m_file.source_map();
    const int content = m_file.content_offset_of(child);
    if (content >= 0) {
        int at = -1;
        if (first_text->CData()) {
            const int end = map.text().indexOf("]]>", content);
            at = end < 0 ? -1 : end + 3;
        } else {
            at = map.text().indexOf('<', content);
        }
        if (at >= 0) {
            line = map.line_of(at);
            column = map.column_of(at);
        }
    }
    const QString read = QString::fromUtf8(first->Value());
    m_file.report_at(line, column, VKT_LINT_SEVERITY::WARNING, "text-split",
                     QStringLiteral("%1 splits the text of %2: the module reads only the text before it, %3")
                         .arg(what, vkt_lint_tag(child->Value()), vkt_lint_quote(read)));
    if (std::strcmp(child->Value(), voc::k_tcl) == 0 && m_first_tcl == nullptr) {
        m_tcl_split = QStringLiteral("%1 at line %2").arg(what, QString::number(line));
        m_tcl_whole = whole;
    }
}

// Of several `title` or `tcl` children the module reads the first.
void VKT_LINT_DIALOG::check_first_only(const tinyxml2::XMLElement* child, const tinyxml2::XMLElement** first)
{
    if (*first == nullptr) {
        *first = child;
        return;
    }
    m_file.report(child, VKT_LINT_SEVERITY::WARNING, "repeated-element",
                  QStringLiteral("a second %1: only the first, at line %2, counts")
                      .arg(vkt_lint_tag(child->Value()), QString::number(m_file.line_of(*first))));
}

// A component's name is its element text, untrimmed: blanks around it or a
// line break in it end up in the caption and in the name that presets must
// match; an empty one gives the caption ":".
void VKT_LINT_DIALOG::check_name(const COMPONENT& component)
{
    const QString& name = component.name;
    if (name.isEmpty()) {
        const QString why = has_text_after_other_node(component.element)
                                ? QStringLiteral(": its text follows a comment or an element, and only a text "
                                                 "at the start is read")
                                : QStringLiteral(": it shows no caption and cannot be preset");
        m_file.report(component.element, VKT_LINT_SEVERITY::WARNING, "empty-name",
                      QStringLiteral("the %1 has an empty name").arg(kind_word(component.kind)) + why);
        return;
    }
    const bool blanks_around = name != name.trimmed();
    const bool line_break = name.trimmed().contains(QLatin1Char('\n')) || name.trimmed().contains(QLatin1Char('\r'));
    if (!blanks_around && !line_break) {
        return;
    }
    const QString what = line_break ? (blanks_around ? QStringLiteral("blanks around it and a line break inside")
                                                     : QStringLiteral("a line break inside"))
                                    : QStringLiteral("blanks around it");
    m_file.report(component.element, VKT_LINT_SEVERITY::WARNING, "name-blanks",
                  QStringLiteral("the name %1 of the %2 has %3: the caption shows it as written, and presets "
                                 "must match it so")
                      .arg(vkt_lint_quote(name), kind_word(component.kind), what),
                  name.simplified());
}

// The components filed by name share one name space; the module refuses a
// dialog in which two of them have one name.
void VKT_LINT_DIALOG::check_name_taken(const COMPONENT& component)
{
    const auto found = m_named.constFind(component.name);
    if (found == m_named.constEnd()) {
        m_named.insert(component.name, component.number - 1);
        return;
    }
    const COMPONENT* first = &m_components.at(found.value());
    refuse(m_file.report(
        component.element, VKT_LINT_SEVERITY::ERROR, "duplicate-name",
        QStringLiteral("%1 has the name of the %2 at line %3: the module refuses the dialog")
            .arg(describe(component), kind_word(first->kind), QString::number(m_file.line_of(first->element)))));
    m_file.report(
        first->element, VKT_LINT_SEVERITY::NOTE, "duplicate-name",
        QStringLiteral("%1 is here; the %2 at line %3 has the same name")
            .arg(describe(*first), kind_word(component.kind), QString::number(m_file.line_of(component.element))));
}

// The linked field must stand before the combo box, since the module looks it
// up among the fields built so far and refuses the dialog otherwise.
void VKT_LINT_DIALOG::check_link(COMPONENT& combobox)
{
    const QString cmd = get_xml_attribute(combobox.element, latin(voc::k_cmd));
    if (combobox.element->Attribute(voc::k_cmd) == nullptr) {
        m_file.report(combobox.element, VKT_LINT_SEVERITY::WARNING, "no-cmd",
                      QStringLiteral("%1 has no %2: it gets no items and contributes nothing")
                          .arg(describe(combobox), latin(voc::k_cmd)));
    }
    const QString linked = get_xml_attribute(combobox.element, latin(voc::k_linked_field));
    if (linked.isEmpty()) {
        if (combobox.element->Attribute(voc::k_cmd) != nullptr) {
            run_command(combobox, cmd, QString());
        }
        return;
    }
    if (const COMPONENT* field = find_named(linked, voc::k_field, &combobox)) {
        check_linked_command(combobox, *field);
        return;
    }

    QStringList before;
    QStringList shown;
    for (const COMPONENT& other : m_components) {
        if (&other == &combobox) {
            break;
        }
        if (is(other.kind, voc::k_field)) {
            before.append(other.name);
            shown.append(vkt_lint_quote(other.name));
        }
    }
    const QString fields = before.isEmpty()
                               ? QStringLiteral("no field stands before it")
                               : QStringLiteral("the fields before it: ") + shown.join(QStringLiteral(", "));

    QString what;
    QString suggestion;
    const tinyxml2::XMLElement* later = nullptr;
    for (const tinyxml2::XMLElement* e = combobox.element->NextSiblingElement(voc::k_field); e != nullptr;
         e = e->NextSiblingElement(voc::k_field)) {
        if (get_xml_text(e) == linked) {
            later = e;
            break;
        }
    }
    const COMPONENT* checkbox = find_named(linked, voc::k_checkbox, nullptr);
    if (later != nullptr) {
        what = QStringLiteral("names the field at line %1, which stands after it").arg(m_file.line_of(later));
    } else if (checkbox != nullptr) {
        what = QStringLiteral("names the check box at line %1; only a field can be linked")
                   .arg(m_file.line_of(checkbox->element));
    } else {
        what = QStringLiteral("names no field");
        suggestion = vkt_lint_closest(linked, before);
    }
    refuse(m_file.report_attribute(combobox.element, voc::k_linked_field, VKT_LINT_SEVERITY::ERROR, "linked-field",
                                   QStringLiteral("%1=%2 %3 (%4): the module refuses the dialog")
                                       .arg(latin(voc::k_linked_field), vkt_lint_quote(linked), what, fields),
                                   suggestion));
}

// The field's text goes into a linked combo box's command unquoted in place
// of "%1": a command without "%1" never sees the text, and a "%1" in a bare
// word lets blanks split the text and brackets run it.
void VKT_LINT_DIALOG::check_linked_command(COMPONENT& combobox, const COMPONENT& field)
{
    const QString cmd = get_xml_attribute(combobox.element, latin(voc::k_cmd));
    const QVector<VKT_LINT_MARKER> markers = find_markers(cmd);
    bool has_first = false;
    for (const VKT_LINT_MARKER& marker : markers) {
        has_first = has_first || (marker.fillable && marker.number == 1);
    }
    if (!has_first) {
        m_file.report_attribute(
            combobox.element, voc::k_cmd, VKT_LINT_SEVERITY::WARNING, "linked-cmd-no-marker",
            QStringLiteral("the %1 of %2 has no %3: the text of the field %4 never reaches it")
                .arg(latin(voc::k_cmd), describe(combobox), QStringLiteral("%1"), vkt_lint_quote(field.name)),
            cmd.isEmpty() ? QString() : cmd + QStringLiteral(" {%1}"));
    } else {
        const QVector<int> bare = unprotected_markers(cmd, markers);
        if (!bare.isEmpty()) {
            QString braced = cmd;
            for (int i = bare.size() - 1; i >= 0; --i) {
                braced.replace(bare.at(i), 2, QStringLiteral("{%1}"));
            }
            m_file.report_in_text(combobox.element, voc::k_cmd, bare.first(), VKT_LINT_SEVERITY::WARNING,
                                  "linked-cmd-unquoted",
                                  QStringLiteral("%1 stands outside braces and quotes in the %2 of %3: a text with "
                                                 "blanks splits into several words and a text with brackets runs "
                                                 "as a command")
                                      .arg(QStringLiteral("%1"), latin(voc::k_cmd), describe(combobox)),
                                  braced);
        }
    }
    const QString text = get_xml_attribute(field.element, latin(voc::k_default));
    run_command(combobox, fill_linked_command(cmd, text), text);
}

void VKT_LINT_DIALOG::run_command(COMPONENT& combobox, const QString& command, const QString& field_text)
{
    VKT_LINT_COMMANDS* commands = m_file.commands();
    if (commands == nullptr) {
        return;
    }
    const VKT_LINT_COMMANDS::OUTCOME outcome = commands->run_items_command(command);
    QString subject =
        QStringLiteral("the %1 %2 of %3").arg(latin(voc::k_cmd), vkt_lint_quote(command), describe(combobox));
    if (!field_text.isNull()) {
        subject += QStringLiteral(" (with the field's default %1)").arg(vkt_lint_quote(field_text));
    }
    VKT_LINT_SEVERITY severity = VKT_LINT_SEVERITY::ERROR;
    const char* check = nullptr;
    QString what;
    switch (outcome.kind) {
    case VKT_LINT_COMMANDS::OK:
        combobox.first_item = outcome.items.first();
        check_items(combobox, outcome.items);
        return;
    case VKT_LINT_COMMANDS::FAILED:
        check = "cmd-failed";
        what = QStringLiteral(" fails: ") + vkt_lint_one_line(outcome.message);
        break;
    case VKT_LINT_COMMANDS::TIMED_OUT:
        check = "cmd-timeout";
        what = QStringLiteral(" does not end within %1: %2")
                   .arg(vkt_lint_seconds(commands->time_limit_seconds()), outcome.message);
        break;
    case VKT_LINT_COMMANDS::NOT_A_LIST:
        check = "cmd-not-list";
        what = QStringLiteral(" returns no Tcl list: ") + vkt_lint_one_line(outcome.message);
        break;
    case VKT_LINT_COMMANDS::EMPTY:
        severity = VKT_LINT_SEVERITY::WARNING;
        check = "cmd-empty";
        what = QStringLiteral(" returns an empty list: the combo box has no items");
        break;
    }
    m_file.report_attribute(combobox.element, voc::k_cmd, severity, check, subject + what);
}

// A component that is not filed by name (a combo box) cannot be preset; one
// named like a filed component looks as if a preset of that name set it, and
// two alike cannot be told apart by their captions.
void VKT_LINT_DIALOG::check_combobox_names()
{
    // The first combo box of each name, as they come.
    QHash<QString, int> comboboxes;
    for (const COMPONENT& combobox : m_components) {
        if (combobox.kind->filed_by_name || combobox.name.isEmpty()) {
            continue;
        }
        // A check box or a field of the name, wherever it stands, else
        // an earlier combo box.
        const COMPONENT* other = nullptr;
        const auto named = m_named.constFind(combobox.name);
        const auto earlier = comboboxes.constFind(combobox.name);
        if (named != m_named.constEnd()) {
            other = &m_components.at(named.value());
            if (earlier != comboboxes.constEnd() && earlier.value() < named.value()) {
                other = &m_components.at(earlier.value());
            }
        } else if (earlier != comboboxes.constEnd()) {
            other = &m_components.at(earlier.value());
        }
        if (earlier == comboboxes.constEnd()) {
            comboboxes.insert(combobox.name, combobox.number - 1);
        }
        if (other == nullptr) {
            continue;
        }
        const QString consequence =
            !other->kind->filed_by_name
                ? QStringLiteral("their captions cannot be told apart")
                : QStringLiteral("a preset of that name sets the %1").arg(kind_word(other->kind));
        m_file.report(combobox.element, VKT_LINT_SEVERITY::WARNING, "combobox-name-clash",
                      QStringLiteral("%1 is named like the %2 at line %3: a combo box cannot be preset, %4")
                          .arg(describe(combobox), kind_word(other->kind),
                               QString::number(m_file.line_of(other->element)), consequence));
    }
}

// A component is reached by its marker in the template, or in the value of a
// reached component before it: each component's pass replaces its marker
// also in what earlier passes inserted.
void VKT_LINT_DIALOG::check_template()
{
    const QString tcl = get_xml_child_text(m_dialog, latin(voc::k_tcl));
    if (m_first_tcl == nullptr) {
        m_file.report(m_dialog, VKT_LINT_SEVERITY::WARNING, "no-tcl",
                      QStringLiteral("the dialog has no %1: OK emits an empty command").arg(vkt_lint_tag(voc::k_tcl)));
        return;
    }
    if (tcl.trimmed().isEmpty()) {
        const QString why = has_text_after_other_node(m_first_tcl)
                                ? QStringLiteral(" (its text follows a comment or an element, and only a text at "
                                                 "the start is read)")
                                : QString();
        m_file.report(
            m_first_tcl, VKT_LINT_SEVERITY::WARNING, "no-tcl",
            QStringLiteral("the %1 is empty%2: OK emits an empty command").arg(vkt_lint_tag(voc::k_tcl), why));
        return;
    }

    const int count = m_components.size();
    QVector<bool> reached(count + 1, false);
    for (const VKT_LINT_MARKER& marker : find_markers(tcl)) {
        const QString written = tcl.mid(marker.position, marker.length);
        if (!marker.fillable) {
            const QString digits = written.mid(1);
            const QString stripped = QStringLiteral("%") + QString::number(digits.toLongLong());
            const bool leading_zero = marker.number > 0 && marker.number <= count;
            m_file.report_in_text(m_first_tcl, nullptr, marker.position, VKT_LINT_SEVERITY::WARNING, "marker-zero",
                                  QStringLiteral("%1 is not a place marker (markers count from %2 and have no "
                                                 "leading zero): it stays in the command as written")
                                      .arg(written, QStringLiteral("%1")),
                                  leading_zero ? stripped : QString());
        } else if (marker.number > count) {
            m_file.report_in_text(m_first_tcl, nullptr, marker.position, VKT_LINT_SEVERITY::WARNING, "marker-beyond",
                                  QStringLiteral("%1 fills nothing, %2: it stays in the command as written")
                                      .arg(written, count_of_components(count)));
        } else {
            reached[int(marker.number)] = true;
        }
    }
    for (const COMPONENT& component : m_components) {
        if (!reached.at(component.number)) {
            continue;
        }
        const qint64 lowest_kept = qint64(voc::lowest_marker_kept(*component.kind));
        const QString value = get_xml_attribute(component.element, latin(voc::k_value));
        for (const VKT_LINT_MARKER& marker : find_markers(value)) {
            if (marker.fillable && marker.number >= lowest_kept && marker.number > component.number
                && marker.number <= count) {
                reached[int(marker.number)] = true;
            }
        }
    }
    for (const COMPONENT& component : m_components) {
        if (!reached.at(component.number)) {
            const QString marker = QStringLiteral("%") + QString::number(component.number);
            if (!m_tcl_split.isEmpty() && marker_in(m_tcl_whole, component.number)) {
                m_file.report(component.element, VKT_LINT_SEVERITY::WARNING, "unreached-component",
                              QStringLiteral("%1 fills %2, which stands in the %3 after %4: the module reads the "
                                             "text only up to there, so it never reaches the command")
                                  .arg(describe(component), marker, vkt_lint_tag(voc::k_tcl), m_tcl_split));
                continue;
            }
            m_file.report(component.element, VKT_LINT_SEVERITY::WARNING, "unreached-component",
                          QStringLiteral("%1 fills %2, which the template does not hold: it never reaches the "
                                         "command")
                              .arg(describe(component), marker));
        }
    }
}

// The text and the item are parts that no later pass searches, as in the
// module.
vkt_command_template::PARTS VKT_LINT_DIALOG::contribution_parts(const COMPONENT& component, bool flip) const
{
    const tinyxml2::XMLElement* e = component.element;
    const QString value = get_xml_attribute(e, latin(voc::k_value));
    if (is(component.kind, voc::k_checkbox)) {
        if (voc::is_flag_on(e->Attribute(voc::k_default)) == flip || value.isEmpty()) {
            return {};
        }
        return {vkt_command_template::PART{value, true}};
    }
    if (is(component.kind, voc::k_field)) {
        const QString text = get_xml_attribute(e, latin(voc::k_default));
        if (text.isEmpty()) {
            return {};
        }
        return vkt_command_template::arg_as_is(framed_value(voc::is_flag_on(e->Attribute(voc::k_quotes)),
                                                            voc::is_flag_on(e->Attribute(voc::k_braces)), value),
                                               text);
    }
    if (e->Attribute(voc::k_cmd) == nullptr) {
        return {};
    }
    const QString item = component.first_item.isNull() ? QString(s_unknown_item) : component.first_item;
    return vkt_command_template::trimmed(vkt_command_template::arg_as_is(framed_value(false, false, value), item));
}

QString VKT_LINT_DIALOG::contribution_text(const COMPONENT& component, bool flip) const
{
    return vkt_command_template::joined(contribution_parts(component, flip));
}

// The contributions of every component in its default state, once.
const vkt_command_template::CONTRIBUTIONS& VKT_LINT_DIALOG::defaults()
{
    if (m_defaults.size() != m_components.size()) {
        m_defaults.clear();
        m_defaults.reserve(m_components.size());
        for (const COMPONENT& component : m_components) {
            vkt_command_template::CONTRIBUTION contribution;
            contribution.parts = contribution_parts(component, false);
            m_defaults.append(contribution);
        }
    }
    return m_defaults;
}

// The command that OK emits with every component in its default state, or
// with the check box `flipped` in the other state, in *command; false, with
// *command empty, when it is longer than the module shows and runs. It is
// made only up to that bound.
bool VKT_LINT_DIALOG::built_command(const QString& tcl, const COMPONENT* flipped, QString* command)
{
    if (flipped == nullptr) {
        return vkt_command_template::make_command(tcl, defaults(), voc::k_longest_command, command);
    }
    vkt_command_template::CONTRIBUTIONS contributions = defaults();
    contributions[flipped->number - 1].parts = contribution_parts(*flipped, true);
    return vkt_command_template::make_command(tcl, contributions, voc::k_longest_command, command);
}

// A marker in a component's value is filled only by a later pass: one
// numbered at or below the component's own stays in the command as written,
// and one beyond the components fills nothing. A field or a combo box puts
// its value into "%1 %2" with QString::arg, and then its text at the lowest
// marker left: a %1 or %2 in the value takes the text too.
void VKT_LINT_DIALOG::check_value_markers()
{
    const int count = m_components.size();
    for (const COMPONENT& component : m_components) {
        const QString value = get_xml_attribute(component.element, latin(voc::k_value));
        if (!value.contains(QLatin1Char('%'))) {
            continue;
        }
        const bool checkbox = is(component.kind, voc::k_checkbox);
        for (const VKT_LINT_MARKER& marker : find_markers(value)) {
            if (!marker.fillable) {
                continue;
            }
            const QString written = value.mid(marker.position, marker.length);
            QString message;
            if (!checkbox && marker.number <= 2) {
                QString text = contribution_text(component, false);
                const QString sample = is(component.kind, voc::k_field)
                                           ? get_xml_attribute(component.element, latin(voc::k_default))
                                           : component.first_item;
                const QString shown_text = sample.isEmpty() ? QStringLiteral("x") : sample;
                const tinyxml2::XMLElement* e = component.element;
                const QString framed = framed_value(
                    is(component.kind, voc::k_field) && voc::is_flag_on(e->Attribute(voc::k_quotes)),
                    is(component.kind, voc::k_field) && voc::is_flag_on(e->Attribute(voc::k_braces)), value);
                text = framed.arg(shown_text, 0, QLatin1Char(' '));
                if (!checkbox && is(component.kind, voc::k_combobox)) {
                    text = text.trimmed();
                }
                message = QStringLiteral("%1 in the value of %2 is filled with its own %3 as well: with the %3 %4 "
                                         "it gives %5")
                              .arg(written, describe(component),
                                   is(component.kind, voc::k_field) ? QStringLiteral("text") : QStringLiteral("item"),
                                   vkt_lint_quote(shown_text), vkt_lint_quote(text));
            } else if (marker.number > count) {
                message = QStringLiteral("%1 in the value of %2 fills nothing, %3: it stays in the command as written")
                              .arg(written, describe(component), count_of_components(count));
            } else if (marker.number <= component.number) {
                message = QStringLiteral("%1 in the value of %2 stays in the command as written: markers up to "
                                         "%3 are filled before this value is put in, so the command holds %4")
                              .arg(written, describe(component),
                                   QStringLiteral("%") + QString::number(component.number), vkt_lint_quote(value));
            } else {
                continue;
            }
            m_file.report_in_text(component.element, voc::k_value, marker.position, VKT_LINT_SEVERITY::WARNING,
                                  "value-marker", message);
        }
    }
}

// The template's lines are checked apart, since the module's joining of lines
// undoes how they divide the command into commands.
void VKT_LINT_DIALOG::check_command()
{
    if (m_first_tcl == nullptr) {
        return;
    }
    const QString tcl = get_xml_text(m_first_tcl);
    if (tcl.trimmed().isEmpty()) {
        return;
    }
    if (!VKT_LINT_TCL_SCAN::is_complete(tcl)) {
        const VKT_LINT_TCL_SCAN scan(tcl);
        QString tcl_error;
        const QString what = open_words(tcl, scan.unclosed(), &tcl_error);
        m_file.report_in_text(m_first_tcl, nullptr, std::max(scan.unclosed(), 0), VKT_LINT_SEVERITY::ERROR,
                              "tcl-incomplete",
                              QStringLiteral("the %1 opened here is never closed: Tcl reads the command as "
                                             "incomplete, and OK fails with \"%2\"")
                                  .arg(what, tcl_error));
        return;
    }
    QString command;
    if (!built_command(tcl, nullptr, &command)) {
        // Nothing else of the command matters: the module neither shows
        // nor runs it.
        report_too_long(tcl, nullptr);
        return;
    }
    check_lines(tcl, command);

    const auto report_incomplete = [this](const COMPONENT* culprit, const QString& built, const QString& state) {
        const VKT_LINT_TCL_SCAN scan(built);
        QString tcl_error;
        const QString what = open_words(built, scan.unclosed(), &tcl_error);
        const QString message = QStringLiteral("%1 the command %2 is not complete Tcl: a %3 is never closed, and "
                                               "OK fails with \"%4\"")
                                    .arg(state, vkt_lint_quote(built), what, tcl_error);
        if (culprit == nullptr) {
            m_file.report(m_first_tcl, VKT_LINT_SEVERITY::ERROR, "tcl-incomplete", message);
            return;
        }
        const bool text = is(culprit->kind, voc::k_field)
                          && !VKT_LINT_TCL_SCAN::is_complete(
                              get_xml_attribute(culprit->element, latin(voc::k_default)));
        m_file.report_attribute(culprit->element, text ? voc::k_default : voc::k_value, VKT_LINT_SEVERITY::ERROR,
                                "tcl-incomplete", message);
    };

    if (!VKT_LINT_TCL_SCAN::is_complete(command)) {
        const COMPONENT* culprit = nullptr;
        for (const COMPONENT& component : m_components) {
            if (!VKT_LINT_TCL_SCAN::is_complete(contribution_text(component, false))) {
                culprit = &component;
                break;
            }
        }
        report_incomplete(culprit, command, QStringLiteral("with every component as it starts,"));
        return;
    }

    // A check box that adds to the command can take it beyond the bound.
    // When one scan fills the template, the command is at most the
    // template's length and, at each marker, its contribution with blanks
    // collapsed and a blank at either end; only a box that can pass the
    // bound so is built for its length.
    const vkt_command_template::CONTRIBUTIONS& contributions = defaults();
    const bool one_scan = std::all_of(contributions.cbegin(), contributions.cend(),
                                      [](const vkt_command_template::CONTRIBUTION& contribution) {
                                          return vkt_command_template::joins_no_marker(contribution);
                                      });
    QVector<qint64> uses(m_components.size() + 1, 0);
    for (const VKT_LINT_MARKER& marker : find_markers(tcl)) {
        if (marker.fillable && marker.number <= m_components.size()) {
            ++uses[int(marker.number)];
        }
    }
    const auto at_most = [](const QString& text) -> qint64 {
        return text.isEmpty() ? 0 : text.simplified().size() + 2;
    };
    qint64 longest = tcl.size();
    for (int i = 0; i < contributions.size(); ++i) {
        longest += uses.at(i + 1) * at_most(vkt_command_template::joined(contributions.at(i).parts));
    }
    bool too_long_reported = false;

    int flipped = 0;
    for (const COMPONENT& component : m_components) {
        if (!is(component.kind, voc::k_checkbox)) {
            continue;
        }
        const QString text = contribution_text(component, true);
        const QString text_by_default = contribution_text(component, false);
        vkt_command_template::CONTRIBUTION changed;
        changed.parts = contribution_parts(component, true);
        bool may_be_too_long = false;
        if (!too_long_reported) {
            if (one_scan && vkt_command_template::joins_no_marker(changed)) {
                may_be_too_long = longest + uses.at(component.number) * (at_most(text) - at_most(text_by_default))
                                  > voc::k_longest_command;
            } else {
                may_be_too_long = text.size() > text_by_default.size();
            }
        }
        const bool syntax = has_tcl_syntax(text);
        if (!syntax && !may_be_too_long) {
            continue;
        }
        const QString state = voc::is_flag_on(component.element->Attribute(voc::k_default))
                                  ? QStringLiteral("with %1 unchecked,").arg(describe(component))
                                  : QStringLiteral("with %1 checked,").arg(describe(component));
        if (flipped < s_flipped_commands) {
            ++flipped;
            QString built;
            if (!built_command(tcl, &component, &built)) {
                if (!too_long_reported) {
                    too_long_reported = true;
                    report_too_long(tcl, &component);
                }
                continue;
            }
            if (syntax && !VKT_LINT_TCL_SCAN::is_complete(built)) {
                report_incomplete(&component, built, state);
                return;
            }
        } else if (syntax && !VKT_LINT_TCL_SCAN::is_complete(text)) {
            report_incomplete(&component, text, state);
            return;
        }
    }
}

// What a preset or a person types can make a command longer still; the
// checker knows the defaults only.
void VKT_LINT_DIALOG::report_too_long(const QString& tcl, const COMPONENT* flipped)
{
    const QLocale numbers(QLocale::English, QLocale::UnitedStates);
    QVector<qint64> uses(m_components.size() + 1, 0);
    for (const VKT_LINT_MARKER& marker : find_markers(tcl)) {
        if (marker.fillable && marker.number <= m_components.size()) {
            ++uses[int(marker.number)];
        }
    }
    const COMPONENT* largest = nullptr;
    qint64 largest_length = 0;
    qint64 largest_size = 0;
    for (const COMPONENT& component : m_components) {
        const qint64 length = contribution_text(component, &component == flipped).size();
        if (uses.at(component.number) * length > largest_size) {
            largest = &component;
            largest_length = length;
            largest_size = uses.at(component.number) * length;
        }
    }
    QString state;
    if (flipped == nullptr) {
        state = QStringLiteral("with every component as it starts,");
    } else {
        state = voc::is_flag_on(flipped->element->Attribute(voc::k_default))
                    ? QStringLiteral("with %1 unchecked,").arg(describe(*flipped))
                    : QStringLiteral("with %1 checked,").arg(describe(*flipped));
    }
    QString why;
    if (largest != nullptr) {
        const QString marker = QStringLiteral("%") + QString::number(largest->number);
        const QString places = uses.at(largest->number) == 1
                                   ? QStringLiteral("at the %1 of the template").arg(marker)
                                   : QStringLiteral("at each of the %1 %2 of the template")
                                         .arg(numbers.toString(uses.at(largest->number)), marker);
        why = QStringLiteral(" (%1 puts %2 %3 %4)")
                  .arg(describe(*largest), numbers.toString(largest_length),
                       largest_length == 1 ? QStringLiteral("character") : QStringLiteral("characters"), places);
    }
    const QString message = QStringLiteral("%1 the command would be longer than %2 characters%3, which the dialog "
                                           "neither shows nor runs: its preview says the command is too long, and "
                                           "OK refuses it")
                                .arg(state, numbers.toString(qint64(voc::k_longest_command)), why);
    if (flipped == nullptr) {
        m_file.report(m_first_tcl, VKT_LINT_SEVERITY::ERROR, "command-too-long", message);
    } else {
        m_file.report_attribute(flipped->element, voc::k_value, VKT_LINT_SEVERITY::ERROR, "command-too-long", message);
    }
}

// The module joins the template's lines with blanks into one line: a line
// break that ends a command in the template no longer does, and a comment,
// which ends at its line break, takes in what follows it.
void VKT_LINT_DIALOG::check_lines(const QString& tcl, const QString& command)
{
    const VKT_LINT_TCL_SCAN scan(tcl);
    const QVector<VKT_LINT_TCL_SCAN::COMMAND>& commands = scan.commands();
    if (commands.size() < 2) {
        return;
    }
    for (int i = 0; i + 1 < commands.size(); ++i) {
        // A comment that ends the template, or ends on its own line, is
        // one in the joined line too.
        const VKT_LINT_TCL_SCAN::COMMAND& c = commands.at(i);
        if (!c.comment || !c.ends_with_line_break) {
            continue;
        }
        const VKT_LINT_TCL_SCAN joined(command);
        const bool all = !joined.commands().isEmpty() && joined.commands().first().comment;
        QString what;
        if (all) {
            what = QStringLiteral("the whole command is a comment, and OK runs nothing");
        } else {
            what = QStringLiteral("OK runs %1").arg(vkt_lint_quote(command));
        }
        m_file.report_in_text(m_first_tcl, nullptr, c.begin, VKT_LINT_SEVERITY::ERROR, "tcl-comment",
                              QStringLiteral("a Tcl comment ends at its line break, but the module joins the lines "
                                             "of the template with blanks: %1; leave the comment out")
                                  .arg(what));
        return;
    }
    int first = -1;
    int breaks = 0;
    QString fixed = tcl;
    for (int i = 0; i + 1 < commands.size(); ++i) {
        if (commands.at(i).ends_with_line_break) {
            fixed[commands.at(i).end] = QLatin1Char(';');
            if (first < 0) {
                first = i;
            }
            ++breaks;
        }
    }
    if (first < 0) {
        return;
    }
    const VKT_LINT_TCL_SCAN::COMMAND& ended = commands.at(first);
    const QString more = breaks > 1 ? QStringLiteral(" (and %1 more line breaks like it)").arg(breaks - 1) : QString();
    m_file.report_in_text(m_first_tcl, nullptr, commands.at(first + 1).begin, VKT_LINT_SEVERITY::ERROR, "tcl-lines",
                          QStringLiteral("the line break before this ends the command %1%2, but the module joins "
                                         "the lines of the template with blanks and runs one command: %3; write "
                                         "\";\" between the commands or put them on one line")
                              .arg(vkt_lint_quote(tcl.mid(ended.begin, ended.end - ended.begin).simplified()), more,
                                   vkt_lint_quote(command)),
                          fixed.simplified());
}

// A combo box puts its value, a blank and the item into the command as they
// stand: an item that holds a blank becomes several words. Only the template
// can put braces around it, with the option written there and no value.
void VKT_LINT_DIALOG::check_items(const COMPONENT& combobox, const QStringList& items)
{
    static const QRegularExpression s_blank(QStringLiteral("\\s"));
    for (const QString& item : items) {
        if (!item.contains(s_blank)) {
            continue;
        }
        const QString value = get_xml_attribute(combobox.element, latin(voc::k_value));
        const QString tcl = get_xml_child_text(m_dialog, latin(voc::k_tcl));
        if (value.isEmpty() && unprotected_markers(tcl, find_markers(tcl), combobox.number).isEmpty()) {
            // The template puts the item between braces or quotes.
            return;
        }
        const QString marker = QStringLiteral("%") + QString::number(combobox.number);
        const QString given = vkt_command_template::joined(
            vkt_command_template::trimmed(vkt_command_template::arg_as_is(framed_value(false, false, value), item)));
        const QString fix = value.isEmpty() ? QStringLiteral("{%1}").arg(marker)
                                            : QStringLiteral("%1 {%2}").arg(value, marker);
        m_file.report_attribute(combobox.element, voc::k_cmd, VKT_LINT_SEVERITY::WARNING, "cmd-item-blanks",
                                QStringLiteral("the item %1 of %2 holds a blank, and the combo box puts it into the "
                                               "command as it stands: %3 gives Tcl several words; leave %4 empty "
                                               "and write %5 in the template in place of %6")
                                    .arg(vkt_lint_quote(item), describe(combobox), vkt_lint_quote(given),
                                         latin(voc::k_value), vkt_lint_quote(fix), marker),
                                fix);
        return;
    }
}
