#include "checker/vkt_lint_dialog.h"

#include "checker/vkt_lint_attributes.h"
#include "checker/vkt_lint_commands.h"
#include "checker/vkt_lint_examples.h"
#include "checker/vkt_lint_file.h"
#include "checker/vkt_lint_markers.h"
#include "checker/vkt_lint_suggest.h"
#include "omba/vkt/vkt_vocabulary.h"
#include "omba/vkt/vkt_xml.h"

#include <QRegularExpression>

#include <tinyxml2.h>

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

/*
 *----------------------------------------------------------------------
 *
 * unprotected_markers --
 *
 *	Finds the "%1" markers of a Tcl command that stand in a bare word:
 *	neither between braces nor between double quotes. Backslashes escape
 *	the next character; a bracketed command inside a word is walked like
 *	the rest, so "[list %1]" is bare while "[list {%1}]" is not.
 *
 * Results:
 *	The positions of those markers in `command`.
 *
 *----------------------------------------------------------------------
 */
QVector<int> unprotected_markers(const QString& command, const QVector<VKT_LINT_MARKER>& markers)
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
            if (marker.fillable && marker.number == 1 && braces == 0 && !quotes) {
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

/*
 *----------------------------------------------------------------------
 *
 * VKT_LINT_DIALOG::check --
 *
 *	Checks the definition: its own attributes, each child in document
 *	order, then what needs all of them (combo box names, the template).
 *
 * Side effects:
 *	Reports to the file.
 *
 *----------------------------------------------------------------------
 */
void VKT_LINT_DIALOG::check()
{
    vkt_lint_check_attributes(m_file, m_dialog, *voc::find_element(voc::k_dialog), m_root);
    for (const tinyxml2::XMLElement* child = m_dialog->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement()) {
        check_child(child);
    }
    check_combobox_names();
    check_template();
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

// The first contributing component of kind `kind` (any kind when null)
// called `name`, among those before `before` (all when null).
const VKT_LINT_DIALOG::COMPONENT* VKT_LINT_DIALOG::find_named(const QString& name, const char* kind,
                                                              const COMPONENT* before) const
{
    for (const COMPONENT& component : m_components) {
        if (&component == before) {
            break;
        }
        if (component.name == name && (kind == nullptr || is(component.kind, kind))) {
            return &component;
        }
    }
    return nullptr;
}

/*
 *----------------------------------------------------------------------
 *
 * VKT_LINT_DIALOG::check_child --
 *
 *	Checks one child element of the definition: whether the module reads
 *	it, its attributes, what it holds, and for a contributing component
 *	its name and links. Contributing components are numbered here, in
 *	document order, as the module numbers them.
 *
 * Side effects:
 *	Reports to the file; appends contributing components to m_components.
 *
 *----------------------------------------------------------------------
 */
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

/*
 *----------------------------------------------------------------------
 *
 * VKT_LINT_DIALOG::check_name --
 *
 *	A component's name is its element text, untrimmed: blanks around it
 *	or a line break in it end up in the caption and in the name that
 *	presets must match; an empty one gives the caption ":".
 *
 *----------------------------------------------------------------------
 */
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
    const COMPONENT* first = nullptr;
    for (const COMPONENT& other : m_components) {
        if (&other == &component) {
            break;
        }
        if (other.kind->filed_by_name && other.name == component.name) {
            first = &other;
            break;
        }
    }
    if (first == nullptr) {
        return;
    }
    refuse(m_file.report(component.element, VKT_LINT_SEVERITY::ERROR, "duplicate-name",
                         QStringLiteral("%1 has the name of the %2 at line %3: the module refuses the dialog")
                             .arg(describe(component), kind_word(first->kind),
                                  QString::number(m_file.line_of(first->element)))));
    m_file.report(first->element, VKT_LINT_SEVERITY::NOTE, "duplicate-name",
                  QStringLiteral("%1 is here; the %2 at line %3 has the same name")
                      .arg(describe(*first), kind_word(component.kind),
                           QString::number(m_file.line_of(component.element))));
}

/*
 *----------------------------------------------------------------------
 *
 * VKT_LINT_DIALOG::check_link --
 *
 *	Checks a combo box's `linked_field`: it must name a field that
 *	stands before the combo box, since the module looks it up among the
 *	fields built so far and refuses the dialog otherwise. Then checks
 *	the command, or, without a link, runs it when commands are run.
 *
 *----------------------------------------------------------------------
 */
void VKT_LINT_DIALOG::check_link(const COMPONENT& combobox)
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

/*
 *----------------------------------------------------------------------
 *
 * VKT_LINT_DIALOG::check_linked_command --
 *
 *	The field's text goes into a linked combo box's command unquoted in
 *	place of "%1": a command without "%1" never sees the text, and a "%1"
 *	in a bare word lets blanks split the text and brackets run it. With
 *	commands run, runs the command with the field's default text.
 *
 *----------------------------------------------------------------------
 */
void VKT_LINT_DIALOG::check_linked_command(const COMPONENT& combobox, const COMPONENT& field)
{
    const QString cmd = get_xml_attribute(combobox.element, latin(voc::k_cmd));
    const QVector<VKT_LINT_MARKER> markers = find_markers(cmd);
    bool has_first = false;
    for (const VKT_LINT_MARKER& marker : markers) {
        has_first = has_first || (marker.fillable && marker.number == 1);
    }
    if (!has_first) {
        m_file.report_attribute(combobox.element, voc::k_cmd, VKT_LINT_SEVERITY::WARNING, "linked-cmd-no-marker",
                                QStringLiteral("the %1 of %2 has no %3: the text of the field %4 never reaches it")
                                    .arg(latin(voc::k_cmd), describe(combobox), QStringLiteral("%1"),
                                         vkt_lint_quote(field.name)),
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

/*
 *----------------------------------------------------------------------
 *
 * VKT_LINT_DIALOG::run_command --
 *
 *	Runs a combo box's item command in the file's interpreter, when
 *	commands are run, and reports a command that fails, runs too long,
 *	or does not give a non-empty Tcl list. `field_text` is the linked
 *	field's default that the command holds, null for an unlinked one.
 *
 *----------------------------------------------------------------------
 */
void VKT_LINT_DIALOG::run_command(const COMPONENT& combobox, const QString& command, const QString& field_text)
{
    VKT_LINT_COMMANDS* commands = m_file.commands();
    if (commands == nullptr) {
        return;
    }
    const VKT_LINT_COMMANDS::OUTCOME outcome = commands->run_items_command(command);
    QString subject = QStringLiteral("the %1 %2 of %3")
                          .arg(latin(voc::k_cmd), vkt_lint_quote(command), describe(combobox));
    if (!field_text.isNull()) {
        subject += QStringLiteral(" (with the field's default %1)").arg(vkt_lint_quote(field_text));
    }
    VKT_LINT_SEVERITY severity = VKT_LINT_SEVERITY::ERROR;
    const char* check = nullptr;
    QString what;
    switch (outcome.kind) {
    case VKT_LINT_COMMANDS::OK:
        return;
    case VKT_LINT_COMMANDS::FAILED:
        check = "cmd-failed";
        what = QStringLiteral(" fails: ") + vkt_lint_one_line(outcome.message);
        break;
    case VKT_LINT_COMMANDS::TIMED_OUT:
        check = "cmd-timeout";
        what = QStringLiteral(" does not end within %1 seconds").arg(commands->time_limit_seconds());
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

/*
 *----------------------------------------------------------------------
 *
 * VKT_LINT_DIALOG::check_combobox_names --
 *
 *	A component that is not filed by name (a combo box) cannot be
 *	preset; one named like a filed component looks as if a preset of
 *	that name set it, and two alike cannot be told apart by their
 *	captions.
 *
 *----------------------------------------------------------------------
 */
void VKT_LINT_DIALOG::check_combobox_names()
{
    for (const COMPONENT& combobox : m_components) {
        if (combobox.kind->filed_by_name || combobox.name.isEmpty()) {
            continue;
        }
        const COMPONENT* other = nullptr;
        for (const COMPONENT& candidate : m_components) {
            if (&candidate == &combobox) {
                continue;
            }
            const bool earlier_unfiled = !candidate.kind->filed_by_name && candidate.number < combobox.number;
            if (candidate.name == combobox.name && (candidate.kind->filed_by_name || earlier_unfiled)) {
                other = &candidate;
                break;
            }
        }
        if (other == nullptr) {
            continue;
        }
        const QString consequence = !other->kind->filed_by_name
                                        ? QStringLiteral("their captions cannot be told apart")
                                        : QStringLiteral("a preset of that name sets the %1").arg(kind_word(other->kind));
        m_file.report(combobox.element, VKT_LINT_SEVERITY::WARNING, "combobox-name-clash",
                      QStringLiteral("%1 is named like the %2 at line %3: a combo box cannot be preset, %4")
                          .arg(describe(combobox), kind_word(other->kind),
                               QString::number(m_file.line_of(other->element)), consequence));
    }
}

/*
 *----------------------------------------------------------------------
 *
 * VKT_LINT_DIALOG::check_template --
 *
 *	Checks the command template against the contributing components:
 *	markers that fill nothing, and components that no marker reaches.
 *	A component is reached by its marker in the template, or in the value
 *	of a reached component before it: each component's pass replaces its
 *	marker also in what earlier passes inserted.
 *
 *----------------------------------------------------------------------
 */
void VKT_LINT_DIALOG::check_template()
{
    const QString tcl = get_xml_child_text(m_dialog, latin(voc::k_tcl));
    if (m_first_tcl == nullptr) {
        m_file.report(m_dialog, VKT_LINT_SEVERITY::WARNING, "no-tcl",
                      QStringLiteral("the dialog has no %1: OK emits an empty command").arg(vkt_lint_tag(voc::k_tcl)));
        return;
    }
    if (tcl.trimmed().isEmpty()) {
        m_file.report(m_first_tcl, VKT_LINT_SEVERITY::WARNING, "no-tcl",
                      QStringLiteral("the %1 is empty: OK emits an empty command").arg(vkt_lint_tag(voc::k_tcl)));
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
            m_file.report_in_text(m_first_tcl, nullptr, marker.position, VKT_LINT_SEVERITY::WARNING,
                                  "marker-beyond",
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
            m_file.report(component.element, VKT_LINT_SEVERITY::WARNING, "unreached-component",
                          QStringLiteral("%1 fills %2, which the template does not hold: it never reaches the "
                                         "command")
                              .arg(describe(component), marker));
        }
    }
}
