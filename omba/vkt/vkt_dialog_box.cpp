#include "omba/vkt/vkt_dialog_box.h"

#include "omba/vkt/vkt_checkbox.h"
#include "omba/vkt/vkt_combobox.h"
#include "omba/vkt/vkt_component.h"
#include "omba/vkt/vkt_field.h"
#include "omba/vkt/vkt_internal_error.h"
#include "omba/vkt/vkt_label.h"
#include "omba/vkt/vkt_posted_events.h"
#include "omba/vkt/vkt_xml.h"
#include "host/huv_util.h"
#include "host/keft_initializer.h"
#include "host/plix_dialog.h"

#include <tinyxml2.h>

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStringView>
#include <QVector>

static KEFT_INITIALIZER s_keft_initializer("VKT");

namespace {

bool is_ascii_digit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

/*
 * Whether a contribution can take part in no marker but its own: it holds
 * no "%", so no later pass finds a marker in it, and it does not begin with
 * a digit, so it cannot lengthen the number of a marker whose "%" stands
 * just before it. When every contribution is like that, the passes give the
 * same command as one scan of the template.
 */
bool joins_no_marker(const QString& argument)
{
    return !argument.contains(QLatin1Char('%')) && (argument.isEmpty() || !is_ascii_digit(argument.at(0)));
}

/*
 *----------------------------------------------------------------------
 *
 * replace_markers_pass_by_pass --
 *
 *	One pass per contribution, in order: the pass for n replaces every
 *	"%n" that no further digit follows. Each pass searches the whole
 *	command, what earlier passes inserted included, but not what it
 *	inserts itself. The pass of a contribution that is not `present`
 *	is skipped, and its marker stays.
 *
 * Results:
 *	The command, not yet simplified.
 *
 *----------------------------------------------------------------------
 */
QString replace_markers_pass_by_pass(const QString& command_template, const QVector<QString>& arguments,
                                     const QVector<bool>& present)
{
    QString command = command_template;
    QString rebuilt;
    for (int i = 0; i < arguments.size(); ++i) {
        if (!present.at(i)) {
            continue;
        }
        const QString& argument = arguments.at(i);
        const QString placeholder = QString("%%1").arg(i + 1);

        // One scan: copy the text between the markers and the arguments
        // into `rebuilt`; the command is copied only when a marker occurs.
        int copied = 0;
        int from = 0;
        bool replaced = false;
        for (;;) {
            const int found = command.indexOf(placeholder, from, Qt::CaseSensitive);
            if (found < 0) {
                break;
            }
            const int end = found + placeholder.size();
            if (end < command.size() && is_ascii_digit(command.at(end))) {
                // A longer number: not this component's marker.
                from = end;
                continue;
            }
            if (!replaced) {
                rebuilt.clear();
                rebuilt.reserve(command.size() + argument.size());
                replaced = true;
            }
            rebuilt.append(QStringView(command).mid(copied, found - copied));
            rebuilt.append(argument);
            copied = end;
            from = end;
        }
        if (replaced) {
            rebuilt.append(QStringView(command).mid(copied));
            command.swap(rebuilt);
        }
    }
    return command;
}

/*
 *----------------------------------------------------------------------
 *
 * replace_markers_in_one_scan --
 *
 *	The same replacement in one scan of the template, for contributions
 *	that pass joins_no_marker: every "%" followed by a run of digits
 *	without a leading zero whose number is 1 to the number of
 *	contributions becomes that contribution; anything else stays.
 *
 * Results:
 *	The command, not yet simplified.
 *
 *----------------------------------------------------------------------
 */
QString replace_markers_in_one_scan(const QString& command_template, const QVector<QString>& arguments)
{
    const int size = command_template.size();
    QString command;
    int copied = 0;
    int from = 0;
    for (;;) {
        const int percent = command_template.indexOf(QLatin1Char('%'), from);
        if (percent < 0) {
            break;
        }
        int end = percent + 1;
        qint64 number = 0;
        while (end < size && is_ascii_digit(command_template.at(end))) {
            if (number <= arguments.size()) {
                number = number * 10 + (command_template.at(end).unicode() - '0');
            }
            ++end;
        }
        from = end;
        const bool marker = end > percent + 1 && command_template.at(percent + 1) != QLatin1Char('0');
        if (!marker || number > arguments.size()) {
            continue;
        }
        if (command.isNull()) {
            command.reserve(size + 64);
        }
        command.append(QStringView(command_template).mid(copied, percent - copied));
        command.append(arguments.at(int(number) - 1));
        copied = end;
    }
    if (copied == 0) {
        return command_template;
    }
    command.append(QStringView(command_template).mid(copied));
    return command;
}

}  // namespace

/*
 *----------------------------------------------------------------------
 *
 * VKT_DIALOG_BOX::VKT_DIALOG_BOX --
 *
 *	Makes an empty dialog with its fixed form: no components, an empty
 *	template and preview, the pushpin, OK, Cancel and Help.
 *
 * Side effects:
 *	The form's widgets and layouts become children of the dialog; OK and
 *	Cancel reach their slots by name. The dialog is not shown. When no
 *	event loop runs, the form leaves no request queued (see
 *	vkt_drop_building_requests).
 *
 *----------------------------------------------------------------------
 */
VKT_DIALOG_BOX::VKT_DIALOG_BOX(QWidget* parent)
    : PLIX_DIALOG(parent, Qt::WindowFlags())
    , m_valid(true)
{
    m_ui.setupUi(this);
    vkt_drop_building_requests(this);
}

/*
 *----------------------------------------------------------------------
 *
 * VKT_DIALOG_BOX::~VKT_DIALOG_BOX --
 *
 *	Deletes the contributing components, each once; labels and the form
 *	go with the widget tree.
 *
 * Side effects:
 *	Each entry of the component list is nulled before its component is
 *	deleted, so that a rebuild of the preview triggered while a component
 *	is going never reaches it.
 *
 *----------------------------------------------------------------------
 */
VKT_DIALOG_BOX::~VKT_DIALOG_BOX()
{
    for (int i = 0; i < m_component_list.size(); ++i) {
        VKT_COMPONENT* component = m_component_list[i];
        if (component != nullptr) {
            m_component_list[i] = nullptr;
            delete component;
        }
    }
}

/*
 *----------------------------------------------------------------------
 *
 * VKT_DIALOG_BOX::setup_dialog_box --
 *
 *	Applies a definition given as XML text: the first element of the
 *	parsed text, whatever its name. Errors of the XML are not reported. A
 *	text that leaves no element is applied as an empty definition: the
 *	dialog keeps its title and gets no components, an empty preview and
 *	no pushpin, as a definition without any of these items would.
 *
 * Side effects:
 *	See the overload taking an element. The parsed document lives only
 *	for this call.
 *
 *----------------------------------------------------------------------
 */
void VKT_DIALOG_BOX::setup_dialog_box(const QString& definition)
{
    const std::unique_ptr<tinyxml2::XMLDocument> document = vkt_make_definition_document();
    setup_dialog_box(vkt_parse_definition(*document, definition));
}

/*
 *----------------------------------------------------------------------
 *
 * VKT_DIALOG_BOX::setup_dialog_box --
 *
 *	Applies a definition element: title, components, command template,
 *	first preview, pushpin and size, in that order. A null element reads
 *	as an element without attributes or children.
 *
 * Side effects:
 *	Creates and connects the components, runs every combo box's item
 *	command once, and resizes the dialog to the preferred size of its
 *	scrolled contents. Broken definitions are internal errors (see
 *	create_components_from_xml).
 *
 *----------------------------------------------------------------------
 */
void VKT_DIALOG_BOX::setup_dialog_box(tinyxml2::XMLElement* element)
{
    update_title_from_xml(element);
    create_components_from_xml(element);
    m_tcl_command_template = get_xml_child_text(element, QStringLiteral("tcl"));
    update_tcl_command();
    setup_pushpin_from_xml(element);
    resize_to_contents();
}

/*
 *----------------------------------------------------------------------
 *
 * VKT_DIALOG_BOX::resize_to_contents --
 *
 *	Sizes the dialog so that the scroll area holds its contents at their
 *	preferred size: the contents' size hint, plus the button row below
 *	the scroll area, the spacing between them and the window's margins.
 *	Sized to the contents alone, the button row would take its height
 *	from the scroll area, which would cut the command row and scroll.
 *
 * Side effects:
 *	Resizes the dialog, within its minimum size.
 *
 *----------------------------------------------------------------------
 */
void VKT_DIALOG_BOX::resize_to_contents()
{
    const QSize contents = m_ui.main_scroll_area_contents->sizeHint();
    const QSize buttons = m_ui.horizontalLayout->sizeHint();
    const QMargins margins = m_ui.verticalLayout_2->contentsMargins();
    resize(qMax(contents.width(), buttons.width()) + margins.left() + margins.right(),
           contents.height() + m_ui.verticalLayout_2->spacing() + buttons.height() + margins.top()
               + margins.bottom());
}

// A non-empty "title" child becomes the window title, and the OK button
// then reads the fixed, untranslated "OK".
void VKT_DIALOG_BOX::update_title_from_xml(tinyxml2::XMLElement* element)
{
    const QString title = get_xml_child_text(element, QStringLiteral("title"));
    if (!title.isEmpty()) {
        setWindowTitle(title);
        m_ui.m_ok_button->setText(QStringLiteral("OK"));
    }
}

// Shows the pushpin with its icon when "pushpin" is exactly "true", hides it
// otherwise. Its checked state is left alone.
void VKT_DIALOG_BOX::setup_pushpin_from_xml(tinyxml2::XMLElement* element)
{
    if (get_xml_flag(element, QStringLiteral("pushpin"))) {
        m_ui.pushpin->setIcon(plix_get_icon(PLIX_ICON_PUSHPIN));
        m_ui.pushpin->show();
    } else {
        m_ui.pushpin->hide();
    }
}

/*
 *----------------------------------------------------------------------
 *
 * VKT_DIALOG_BOX::create_components_from_xml --
 *
 *	Makes one component from every child element named "checkbox",
 *	"field", "combobox" or "label", in document order; other children are
 *	skipped. Check boxes, fields and combo boxes contribute to the command
 *	in that order; labels go into the form above them. Check boxes and
 *	fields are filed by name, fields also in the field map, where a combo
 *	box finds the field named by its "linked_field".
 *
 * Side effects:
 *	The components become children of the dialog and are laid out and
 *	connected; a linked combo box follows its field's changes. Every
 *	combo box runs its item command once. When no event loop runs, each
 *	component leaves no request queued (see vkt_drop_building_requests). A
 *	name filed twice, and a linked field that is not filed before the
 *	combo box, are internal errors.
 *
 *----------------------------------------------------------------------
 */
void VKT_DIALOG_BOX::create_components_from_xml(tinyxml2::XMLElement* element)
{
    if (element == nullptr) {
        return;
    }
    QWidget* form_widget = m_ui.main_scroll_area_contents;
    for (tinyxml2::XMLElement* child = element->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement()) {
        // A component is a child of the dialog, its widgets children of the form widget.
        const int components_before = children().size();
        const int widgets_before = form_widget->children().size();
        const char* name = child->Value();
        if (huv_strcmp(name, "checkbox") == 0) {
            VKT_CHECKBOX* checkbox = new VKT_CHECKBOX(child, this);
            if (m_component_map.find(checkbox->get_name()) != m_component_map.end()) {
                VKT_INTERNAL_ERROR("m_component_map.find(checkbox->get_name()) == m_component_map.end()");
            }
            m_component_map.insert(checkbox->get_name(), checkbox);
            add_component_to_layout(checkbox);
        } else if (huv_strcmp(name, "field") == 0) {
            VKT_FIELD* field = new VKT_FIELD(child, this);
            if (m_component_map.find(field->get_name()) != m_component_map.end()) {
                VKT_INTERNAL_ERROR("m_component_map.find(field->get_name()) == m_component_map.end()");
            }
            m_component_map.insert(field->get_name(), field);
            add_component_to_layout(field);
            m_field_map.insert(field->get_name(), field);
        } else if (huv_strcmp(name, "combobox") == 0) {
            VKT_COMBOBOX* combobox = new VKT_COMBOBOX(child, this);
            add_component_to_layout(combobox);
            if (combobox->has_linked_field()) {
                const QString linked_field = combobox->get_linked_field_name();
                const auto found = m_field_map.find(linked_field);
                if (found == m_field_map.end()) {
                    VKT_INTERNAL_ERROR("m_field_map.find(linked_field) != m_field_map.end()");
                }
                combobox->set_linked_field(found.value());
                connect(found.value(), &VKT_COMPONENT::changed, combobox, &VKT_COMBOBOX::update_combobox,
                        Qt::AutoConnection);
            }
            combobox->update_combobox();
        } else if (huv_strcmp(name, "label") == 0) {
            VKT_LABEL* label = new VKT_LABEL(child, this);
            label->add_to_layout(m_ui.label_layout);
        }
        vkt_drop_building_requests(this, components_before);
        vkt_drop_building_requests(form_widget, widgets_before);
    }
}

/*
 *----------------------------------------------------------------------
 *
 * VKT_DIALOG_BOX::add_component_to_layout --
 *
 *	Makes `component` the next contributing member: it fills the place
 *	marker numbered by its position in the list, counting from 1.
 *
 * Side effects:
 *	Lays the component out in the form, appends it to the list and
 *	connects its changed() to the preview. The preview is not rebuilt
 *	here. A null component is the internal error "no component parameter".
 *
 *----------------------------------------------------------------------
 */
void VKT_DIALOG_BOX::add_component_to_layout(VKT_COMPONENT* component)
{
    if (component == nullptr) {
        VKT_INTERNAL_ERROR("no component parameter");
    }
    component->add_to_layout(m_ui.formLayout);
    m_component_list.append(component);
    connect(component, &VKT_COMPONENT::changed, this, &VKT_DIALOG_BOX::update_tcl_command, Qt::AutoConnection);
}

/*
 *----------------------------------------------------------------------
 *
 * VKT_DIALOG_BOX::append_to_m_component_map --
 *
 *	Files every entry of `components` under its key, in key order. The
 *	components are neither laid out nor numbered nor connected.
 *
 * Side effects:
 *	A key that is already filed is an internal error; the entries before
 *	it stay filed.
 *
 *----------------------------------------------------------------------
 */
void VKT_DIALOG_BOX::append_to_m_component_map(QMap<QString, VKT_COMPONENT*> components)
{
    for (auto i = components.constBegin(); i != components.constEnd(); ++i) {
        if (m_component_map.find(i.key()) != m_component_map.end()) {
            VKT_INTERNAL_ERROR("m_component_map.find(i.key()) == m_component_map.end()");
        }
        m_component_map.insert(i.key(), i.value());
    }
}

VKT_COMPONENT* VKT_DIALOG_BOX::get_component(const QString& name) const
{
    return m_component_map.value(name, nullptr);
}

QString VKT_DIALOG_BOX::get_tcl_command() const
{
    return m_ui.tcl_command_line_edit->text();
}

// Shows `text` unchanged in the preview line, from its start, and as the
// line's tool tip.
void VKT_DIALOG_BOX::set_tcl_command(const QString& text)
{
    m_ui.tcl_command_line_edit->setText(text);
    m_ui.tcl_command_line_edit->home(false);
    m_ui.tcl_command_line_edit->setToolTip(text);
}

bool VKT_DIALOG_BOX::is_valid() const
{
    return m_valid;
}

void VKT_DIALOG_BOX::set_valid(bool valid)
{
    m_valid = valid;
}

/*
 *----------------------------------------------------------------------
 *
 * VKT_DIALOG_BOX::update_tcl_command --
 *
 *	Rebuilds the command: the template with the place marker of every
 *	contributing component replaced by its contribution, one pass per
 *	component in list order, then every run of whitespace collapsed to
 *	one blank and the ends trimmed.
 *
 *	A place marker is "%" with its whole run of digits, so the pass for
 *	"%1" leaves "%10" to "%19" alone. Each pass searches the whole
 *	command, what earlier passes inserted included, but not what it
 *	inserts itself. A marker numbered beyond the last component stays as
 *	written.
 *
 *	Every keystroke comes here, so when no contribution can join another
 *	marker (joins_no_marker) the template is scanned once instead, which
 *	gives the same command.
 *
 * Side effects:
 *	Shows the command in the preview line and as its tool tip, replacing
 *	whatever the user typed there.
 *
 *----------------------------------------------------------------------
 */
void VKT_DIALOG_BOX::update_tcl_command()
{
    // No template, no command: as while the components are being made,
    // each combo box filled rebuilding the preview.
    if (m_tcl_command_template.isEmpty()) {
        set_tcl_command(QString());
        return;
    }
    QVector<QString> arguments;
    arguments.reserve(m_component_list.size());
    // A QVector, not a std::vector: the standard library's out-of-line
    // template code would be exported from the module.
    QVector<bool> present;
    present.reserve(m_component_list.size());
    bool one_scan = true;
    for (VKT_COMPONENT* component : qAsConst(m_component_list)) {
        // An entry is null only while the dialog is being destroyed; its
        // marker then stays.
        present.append(component != nullptr);
        arguments.append(component != nullptr ? component->get_tcl_argument() : QString());
        one_scan = one_scan && component != nullptr && joins_no_marker(arguments.constLast());
    }
    const QString command = one_scan ? replace_markers_in_one_scan(m_tcl_command_template, arguments)
                                     : replace_markers_pass_by_pass(m_tcl_command_template, arguments, present);
    set_tcl_command(command.simplified());
}

/*
 *----------------------------------------------------------------------
 *
 * VKT_DIALOG_BOX::reset --
 *
 *	Restores every contributing component's default, unless
 *	`reset_only_if_visible` is true and the dialog is hidden, and in
 *	every case rebuilds the command. The pushpin keeps its state.
 *
 * Side effects:
 *	Components may emit changed(), each rebuilding the preview.
 *
 *----------------------------------------------------------------------
 */
void VKT_DIALOG_BOX::reset(bool reset_only_if_visible)
{
    if (!reset_only_if_visible || isVisible()) {
        for (VKT_COMPONENT* component : qAsConst(m_component_list)) {
            if (component != nullptr) {
                component->reset_to_default();
            }
        }
    }
    update_tcl_command();
}

/*
 *----------------------------------------------------------------------
 *
 * VKT_DIALOG_BOX::on_m_ok_button_clicked --
 *
 *	The OK action: hides the dialog unless it is pinned, lets every
 *	contributing component do its OK work in list order, then emits
 *	run_cmd with the preview line's text as it stands, hand edits
 *	included.
 *
 * Side effects:
 *	The receivers of run_cmd see the dialog already hidden.
 *
 *----------------------------------------------------------------------
 */
void VKT_DIALOG_BOX::on_m_ok_button_clicked()
{
    if (!m_ui.pushpin->isChecked()) {
        hide();
    }
    for (VKT_COMPONENT* component : qAsConst(m_component_list)) {
        if (component != nullptr) {
            component->process_ok();
        }
    }
    emit run_cmd(get_tcl_command());
}

// The Cancel action: hides the dialog; values, pushpin and preview stay.
void VKT_DIALOG_BOX::on_m_close_button_clicked()
{
    hide();
}
