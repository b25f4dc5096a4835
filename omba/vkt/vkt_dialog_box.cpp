// SPDX-License-Identifier: BSD-3-Clause
#include "omba/vkt/vkt_dialog_box.h"

#include "omba/vkt/vkt_announcer.h"
#include "omba/vkt/vkt_checkbox.h"
#include "omba/vkt/vkt_combobox.h"
#include "omba/vkt/vkt_command_syntax.h"
#include "omba/vkt/vkt_command_template.h"
#include "omba/vkt/vkt_component.h"
#include "omba/vkt/vkt_field.h"
#include "omba/vkt/vkt_focus_frame.h"
#include "omba/vkt/vkt_internal_error.h"
#include "omba/vkt/vkt_key_binding.h"
#include "omba/vkt/vkt_label.h"
#include "omba/vkt/vkt_log.h"
#include "omba/vkt/vkt_vocabulary.h"
#include "omba/vkt/vkt_posted_events.h"
#include "omba/vkt/vkt_xml.h"
#include "host/huv_util.h"
#include "host/keft_initializer.h"
#include "host/plix_dialog.h"

#include <tinyxml2.h>

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QPointer>
#include <QEvent>
#include <QFormLayout>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QStyle>
#include <QToolButton>
#include <QToolTip>
#include <QVarLengthArray>

#include <utility>

static KEFT_INITIALIZER s_keft_initializer("VKT");

namespace {

// The key that toggles the pushpin while the dialog is active, translated
// with the pushpin's name, whose initial it is.
QKeySequence pushpin_key()
{
    return QKeySequence(QCoreApplication::translate("VKT_DIALOG_BOX", "Alt+K"), QKeySequence::PortableText);
}

// The key that moves the focus to the command line and back.
QKeySequence command_key()
{
    return QKeySequence(Qt::Key_F6);
}

// The pause after the last keystroke in a line before the command is
// spoken: a person typing hears the command once, when they stop.
const int k_typing_pause_ms = 1000;

// The widget that had the focus before the command key took it to the
// command line, by dialog.
const char* const k_focus_before_command = "vkt_focus_before_command";

// The inputs of one form row: a check box or combo box, or a field's line
// and "..." button. Held in place, as rows are named one by one while a
// dialog is built.
using ROW_INPUTS = QVarLengthArray<QWidget*, 4>;

/*
 * collect_inputs --
 *	Appends to `inputs` the widgets of a form row that take the keyboard
 *	focus with Tab, in layout order: a check box or combo box itself, a
 *	field's line and then its "..." button.
 */
void collect_inputs(QLayoutItem* item, ROW_INPUTS* inputs)
{
    if (item == nullptr) {
        return;
    }
    if (QWidget* widget = item->widget()) {
        if ((widget->focusPolicy() & Qt::TabFocus) != 0) {
            inputs->append(widget);
        } else if (widget->layout() != nullptr) {
            collect_inputs(widget->layout(), inputs);
        }
        return;
    }
    if (QLayout* layout = item->layout()) {
        for (int i = 0; i < layout->count(); ++i) {
            collect_inputs(layout->itemAt(i), inputs);
        }
    }
}

// The inputs of row `row` of `form`, in layout order.
ROW_INPUTS row_inputs(QFormLayout* form, int row)
{
    ROW_INPUTS inputs;
    // A row holds a field or spans both columns, never both.
    QLayoutItem* field = form->itemAt(row, QFormLayout::FieldRole);
    collect_inputs(field != nullptr ? field : form->itemAt(row, QFormLayout::SpanningRole), &inputs);
    return inputs;
}

// The caption of row `row` of `form`, null when it has none.
QLabel* row_caption(QFormLayout* form, int row)
{
    QLayoutItem* caption_item = form->itemAt(row, QFormLayout::LabelRole);
    return caption_item != nullptr ? qobject_cast<QLabel*>(caption_item->widget()) : nullptr;
}

/*
 * label_spacing --
 *	The gap that the style puts between a caption and its input when a
 *	form leaves the spacing to it.
 */
int label_spacing(const QWidget* widget)
{
    const QStyle* style = widget->style();
    const int spacing = style->pixelMetric(QStyle::PM_LayoutHorizontalSpacing, nullptr, widget);
    if (spacing >= 0) {
        return spacing;
    }
    return qMax(0, style->combinedLayoutSpacing(QSizePolicy::Label, QSizePolicy::LineEdit, Qt::Horizontal, nullptr,
                                                const_cast<QWidget*>(widget)));
}

/*
 * make_caption_buddy --
 *	Makes `caption` the buddy label of `input`. A caption with an
 *	ampersand stays without buddy: a label with a buddy reads "&" as the
 *	mark of a mnemonic and would no longer show its text as written.
 */
void make_caption_buddy(QLabel* caption, QWidget* input)
{
    if (!caption->text().contains(QLatin1Char('&'))) {
        caption->setBuddy(input);
    }
}

/*
 * show_pushpin_state --
 *	Gives a pushpin that shows its icon the host's icon of its state: the
 *	pin pushed in while it is checked, the loose pin otherwise. A
 *	pushpin without an icon (its definition hides it) stays without.
 */
void show_pushpin_state(QAbstractButton* pushpin)
{
    if (!pushpin->icon().isNull()) {
        pushpin->setIcon(plix_get_icon(pushpin->isChecked() ? PLIX_ICON_PUSHPIN_PINNED : PLIX_ICON_PUSHPIN));
    }
}

// The object name of the command line's mark of a command that Tcl cannot
// parse.
const char* const k_parse_mark = "tcl_command_parse_mark";

// What stops Tcl's parser in a command, as a person reads it: characters
// are counted from 1.
QString parse_problem_text(const vkt_command_syntax::RESULT& result)
{
    using vkt_command_syntax::PROBLEM;
    const int at = result.position + 1;
    QString problem;
    switch (result.problem) {
    case PROBLEM::UNCLOSED_BRACE:
        problem = QCoreApplication::translate("VKT_DIALOG_BOX", "the brace opened at character %1 is not closed");
        break;
    case PROBLEM::UNCLOSED_QUOTE:
        problem = QCoreApplication::translate("VKT_DIALOG_BOX", "the quote opened at character %1 is not closed");
        break;
    case PROBLEM::UNCLOSED_BRACKET:
        problem = QCoreApplication::translate("VKT_DIALOG_BOX", "the bracket opened at character %1 is not closed");
        break;
    case PROBLEM::UNCLOSED_VARIABLE:
        problem = QCoreApplication::translate("VKT_DIALOG_BOX",
                                              "the brace of the variable name at character %1 is not closed");
        break;
    case PROBLEM::UNCLOSED_PARENTHESIS:
        problem = QCoreApplication::translate("VKT_DIALOG_BOX", "the parenthesis opened at character %1 is not closed");
        break;
    case PROBLEM::AFTER_CLOSING_BRACE:
        problem = QCoreApplication::translate("VKT_DIALOG_BOX",
                                              "character %1 follows a closing brace without a blank between them");
        break;
    case PROBLEM::AFTER_CLOSING_QUOTE:
        problem = QCoreApplication::translate("VKT_DIALOG_BOX",
                                              "character %1 follows a closing quote without a blank between them");
        break;
    case PROBLEM::NONE:
    case PROBLEM::OTHER:
        problem = QCoreApplication::translate("VKT_DIALOG_BOX", "the parser stops at character %1");
        break;
    }
    return QCoreApplication::translate("VKT_DIALOG_BOX", "The command cannot be parsed: %1.").arg(problem.arg(at));
}

// The mark of `line`, shown or not; null before the first command that
// cannot be parsed.
QAction* find_parse_mark(const QLineEdit* line)
{
    return line->findChild<QAction*>(QLatin1String(k_parse_mark), Qt::FindDirectChildrenOnly);
}

/*
 * mark_parse_problem --
 *	Shows, at the end of the command line, the style's warning icon while
 *	its command cannot be parsed, with the problem as the icon's tool tip
 *	and name; removes it once the command parses. The command is parsed,
 *	never run, so a person sees the problem before OK hands the command
 *	on.
 */
void mark_parse_problem(QLineEdit* line)
{
    const vkt_command_syntax::RESULT result = vkt_command_syntax::check(line->text());
    QAction* mark = find_parse_mark(line);
    if (result.parses()) {
        if (mark != nullptr) {
            line->removeAction(mark);
        }
        return;
    }
    if (mark == nullptr) {
        mark = new QAction(line);
        mark->setObjectName(QLatin1String(k_parse_mark));
        mark->setIcon(line->style()->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, line));
    }
    const QString text = parse_problem_text(result);
    mark->setText(text);
    mark->setToolTip(text);
    if (!line->actions().contains(mark)) {
        line->addAction(mark, QLineEdit::TrailingPosition);
    }
}

/*
 * shows_as_set --
 *	Whether `line` shows `text` as setting it as the command would leave
 *	it: the same text from its start and as its tool tip, nothing
 *	selected, no edit to undo or redo, and no focus, in which an input
 *	method could be composing. Setting it again then changes nothing, and
 *	a dialog whose components rebuild the command while they are made
 *	(an empty one, before its template is read) does not pay for it.
 */
bool shows_as_set(const QLineEdit* line, const QString& text)
{
    return !line->hasFocus() && line->cursorPosition() == 0 && !line->hasSelectedText() && !line->isModified()
           && !line->isUndoAvailable() && !line->isRedoAvailable() && line->text() == text && line->toolTip() == text;
}

// The problem that the mark of `line` shows, empty while its command parses.
QString parse_problem(const QLineEdit* line)
{
    const QAction* mark = find_parse_mark(line);
    return mark != nullptr && line->actions().contains(const_cast<QAction*>(mark)) ? mark->text() : QString();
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
    set_up_keyboard_and_names();
    vkt_drop_building_requests(this);
}

/*
 *----------------------------------------------------------------------
 *
 * VKT_DIALOG_BOX::set_up_keyboard_and_names --
 *
 *	What the form leaves open for keyboard and screen-reader users and
 *	a hidden dialog already has: the scroll area takes no focus (it
 *	would hold the focus on opening and show nothing), and the command
 *	line and the pushpin, which keeps its NoFocus policy, are named. The
 *	pushpin's icon follows its state, and the command line's mark of a
 *	command that cannot be parsed follows its text, whether the dialog
 *	is shown or not: the mark takes room in the line. The rest waits for
 *	the first polish (set_up_for_showing).
 *
 * Side effects:
 *	The dialog filters its own events (eventFilter).
 *
 *----------------------------------------------------------------------
 */
void VKT_DIALOG_BOX::set_up_keyboard_and_names()
{
    m_ui.main_scroll_area->setFocusPolicy(Qt::NoFocus);
    // Texts that the form does not hold, translated like the form's.
    m_ui.tcl_command_line_edit->setAccessibleName(QCoreApplication::translate("VKT_DIALOG_BOX", "Tcl command"));
    m_ui.pushpin->setAccessibleName(QCoreApplication::translate("VKT_DIALOG_BOX", "Keep Open"));
    // Out of the Tab order, the pushpin is found by its description, and
    // its state is announced when it changes.
    m_ui.pushpin->setAccessibleDescription(
        QCoreApplication::translate("VKT_DIALOG_BOX", "Keeps the dialog open after OK. Key: %1.")
            .arg(pushpin_key().toString(QKeySequence::NativeText)));
    // A pinned pushpin looks pinned.
    connect(m_ui.pushpin, &QAbstractButton::toggled, this, [this]() { show_pushpin_state(m_ui.pushpin); });
    connect(m_ui.tcl_command_line_edit, &QLineEdit::textChanged, this,
            [this]() { mark_parse_problem(m_ui.tcl_command_line_edit); });
    installEventFilter(this);
}

/*
 *----------------------------------------------------------------------
 *
 * VKT_DIALOG_BOX::set_up_for_showing --
 *
 *	Readies the dialog for the keyboard and for screen readers, once,
 *	when it is first polished: Qt polishes a window before it first
 *	shows it, and whenever its size hints are asked. Until then a
 *	hidden dialog has no need of it, and a host that registers
 *	thousands of dialogs and shows a few does not pay for it.
 *
 *	The command line becomes its caption's buddy; Alt+K toggles the
 *	pushpin, and its state is announced; the command is spoken (see
 *	set_up_command_speech); the rows that wait get their buddies and
 *	Tab order, in row order, as they would have got them one by one
 *	when they were laid out; the focus shows on every input and button;
 *	and the size that the definition gave is kept within the minimum
 *	that the layout needs.
 *
 * Side effects:
 *	The pushpin's and the command line's events pass the dialog's
 *	filter. A dialog that the host resized after its definition keeps
 *	that size.
 *
 *----------------------------------------------------------------------
 */
void VKT_DIALOG_BOX::set_up_for_showing()
{
    if (m_set_up_for_showing) {
        return;
    }
    m_set_up_for_showing = true;
    make_caption_buddy(m_ui.tcl_command_label, m_ui.tcl_command_line_edit);
    // A shortcut of the pushpin's own: it is active only while the
    // pushpin is shown, in the dialog's window.
    QShortcut* shortcut = new QShortcut(pushpin_key(), m_ui.pushpin);
    connect(shortcut, &QShortcut::activated, m_ui.pushpin, &QAbstractButton::click);
    // The shortcut presses at once; the button's own would press 100 ms
    // later, and would not be exposed either, as the pushpin is checkable.
    vkt_expose_key_binding(m_ui.pushpin, pushpin_key());
    connect(m_ui.pushpin, &QAbstractButton::toggled, this, [this](bool pinned) {
        if (isActiveWindow()) {
            announcer()->announce(pinned ? QCoreApplication::translate("VKT_DIALOG_BOX", "Keep Open: pinned")
                                         : QCoreApplication::translate("VKT_DIALOG_BOX", "Keep Open: not pinned"));
        }
    });
    m_ui.pushpin->installEventFilter(this);
    set_up_command_speech();
    const QList<int> rows = m_rows_to_set_up;
    m_rows_to_set_up.clear();
    for (const int row : rows) {
        set_up_row(row);
    }
    order_fixed_widgets();
    // The focus shows on every input and button, OK with the focus unlike
    // OK as the default button.
    new VKT_FOCUS_FRAME(this);
    guard_first_size();
}

/*
 *----------------------------------------------------------------------
 *
 * VKT_DIALOG_BOX::set_up_command_speech --
 *
 *	The command line's description, which follows its text, hand edits
 *	included; its tool tip, shown with the command key; the command key
 *	itself; and the announcement of every change of the command.
 *
 * Side effects:
 *	The command line's events pass the dialog's filter.
 *
 *----------------------------------------------------------------------
 */
void VKT_DIALOG_BOX::set_up_command_speech()
{
    QShortcut* shortcut = new QShortcut(command_key(), this);
    connect(shortcut, &QShortcut::activated, this, [this]() { toggle_command_focus(); });
    // After the mark (set_up_keyboard_and_names), which the description tells.
    connect(m_ui.tcl_command_line_edit, &QLineEdit::textChanged, this, [this]() {
        describe_command_line();
        announce_command();
    });
    m_ui.tcl_command_line_edit->installEventFilter(this);
    describe_command_line();
    new VKT_ANNOUNCER(this);
}

// The line's accessible description: why its command cannot be parsed,
// when it cannot, and how to reach the line and leave it. Its text is what
// a reader reads as its value; a description that repeated it would be
// spoken anew on every keystroke in the line.
void VKT_DIALOG_BOX::describe_command_line()
{
    QString description = QCoreApplication::translate("VKT_DIALOG_BOX", "%1 moves here and back to the form.")
                              .arg(command_key().toString(QKeySequence::NativeText));
    const QString problem = parse_problem(m_ui.tcl_command_line_edit);
    if (!problem.isEmpty()) {
        description = problem + QLatin1Char(' ') + description;
    }
    m_ui.tcl_command_line_edit->setAccessibleDescription(description);
}

/*
 *----------------------------------------------------------------------
 *
 * VKT_DIALOG_BOX::announce_command --
 *
 *	Has the new command spoken while the focus is in an input of the
 *	active dialog: a person who changes a field, a check box or a combo
 *	box hears the command that OK would run, and, for a combo box, the
 *	item chosen first, and why the command cannot be parsed when it
 *	cannot. One keystroke is one announcement, however often
 *	it rebuilds the command; in a line, the command waits until the
 *	typing pauses. Hand edits in the command line itself are not
 *	announced: the reader speaks them as they are typed.
 *
 *----------------------------------------------------------------------
 */
void VKT_DIALOG_BOX::announce_command()
{
    QWidget* focused = focusWidget();
    if (!isActiveWindow() || focused == nullptr || focused == m_ui.tcl_command_line_edit) {
        return;
    }
    const QString command = get_tcl_command();
    if (command.isEmpty()) {
        return;
    }
    QString text = QCoreApplication::translate("VKT_DIALOG_BOX", "Tcl command: %1").arg(command);
    const QString problem = parse_problem(m_ui.tcl_command_line_edit);
    if (!problem.isEmpty()) {
        text += QStringLiteral(". ") + problem;
    }
    int pause_ms = 0;
    if (auto* combobox = qobject_cast<QComboBox*>(focused)) {
        text = combobox->currentText() + QStringLiteral(". ") + text;
    } else if (qobject_cast<QLineEdit*>(focused) != nullptr) {
        pause_ms = k_typing_pause_ms;
    }
    announcer()->announce(text, pause_ms);
}

// The dialog's announcer, made on first use.
VKT_ANNOUNCER* VKT_DIALOG_BOX::announcer()
{
    VKT_ANNOUNCER* found = findChild<VKT_ANNOUNCER*>(QString(), Qt::FindDirectChildrenOnly);
    return found != nullptr ? found : new VKT_ANNOUNCER(this);
}

/*
 *----------------------------------------------------------------------
 *
 * VKT_DIALOG_BOX::toggle_command_focus --
 *
 *	The command key: from anywhere in the dialog to the command line,
 *	and from the command line back to the widget that had the focus
 *	before (the first input when that is gone or hidden).
 *
 *----------------------------------------------------------------------
 */
void VKT_DIALOG_BOX::toggle_command_focus()
{
    QLineEdit* line = m_ui.tcl_command_line_edit;
    if (!line->hasFocus()) {
        setProperty(k_focus_before_command, QVariant::fromValue(QPointer<QWidget>(focusWidget())));
        line->setFocus(Qt::ShortcutFocusReason);
        return;
    }
    QPointer<QWidget> before = property(k_focus_before_command).value<QPointer<QWidget>>();
    if (before != nullptr && before->isVisible() && before->isEnabled() && before != line) {
        before->setFocus(Qt::ShortcutFocusReason);
    } else {
        focus_first_input();
    }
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
    // The template is the element text of the first "tcl" child, which
    // reading the components has met on its way.
    m_tcl_command_template = get_xml_text(read_components(element));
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
 *	The expanding spacer below the command row counts with its height
 *	of 0, not its preferred 40: it would show as an empty band above the
 *	buttons. It still takes whatever height the user adds.
 *
 *	The size stays within the available area of the dialog's screen,
 *	less the window frame (as the window system last drew it, or the
 *	frame that Qt's dialogs assume before their first showing): a taller
 *	or wider form scrolls, with room for its scroll bar, and the buttons
 *	stay on the screen.
 *
 * Side effects:
 *	Resizes the dialog, within its minimum size and, once it is polished
 *	(see guard_first_size), the minimum that its layout needs.
 *
 *----------------------------------------------------------------------
 */
void VKT_DIALOG_BOX::resize_to_contents()
{
    const QSize contents = m_ui.main_scroll_area_contents->sizeHint();
    const QSize buttons = m_ui.horizontalLayout->sizeHint();
    const QMargins margins = m_ui.verticalLayout_2->contentsMargins();
    const int spacer = m_ui.verticalSpacer->sizeHint().height();
    const QSize size(qMax(contents.width(), buttons.width()) + margins.left() + margins.right(),
                     contents.height() - spacer + m_ui.verticalLayout_2->spacing() + buttons.height() + margins.top()
                         + margins.bottom());
    m_unguarded_size = size;
    resize(fit_to_screen(size));
    // As the window's minimum and maximum size bound it.
    m_first_size = this->size();
    if (m_set_up_for_showing) {
        guard_first_size();
    }
}

/*
 *----------------------------------------------------------------------
 *
 * VKT_DIALOG_BOX::guard_first_size --
 *
 *	The scroll area is never lower than its own minimum, which a form of
 *	few rows can be: the size that resize_to_contents gave grows to the
 *	minimum that the dialog's layout needs, and stays within the screen.
 *	Asking that minimum polishes the whole dialog, which a hidden dialog
 *	does not need: set_up_for_showing asks it on the first polish, a
 *	dialog polished before at once.
 *
 * Side effects:
 *	Polishes every widget of the dialog. A dialog resized since
 *	resize_to_contents keeps its size.
 *
 *----------------------------------------------------------------------
 */
void VKT_DIALOG_BOX::guard_first_size()
{
    if (!m_first_size.isValid()) {
        return;
    }
    const QSize first = m_first_size;
    m_first_size = QSize();
    if (size() != first) {
        return;
    }
    // Called while the dialog itself is being polished, the minimum is
    // asked of children polished first, as the dialog's polish would.
    for (QObject* child : children()) {
        if (child->isWidgetType()) {
            static_cast<QWidget*>(child)->ensurePolished();
        }
    }
    resize(fit_to_screen(m_unguarded_size.expandedTo(minimumSizeHint())));
}

// Within the available area of the dialog's screen, less the window frame
// (see resize_to_contents), with room for a scroll bar that the form then
// needs.
QSize VKT_DIALOG_BOX::fit_to_screen(QSize size) const
{
    if (const QScreen* shown_on = screen()) {
        QSize frame = frameGeometry().size() - geometry().size();
        if (frame.isEmpty()) {
            frame = QSize(10, 40);
        }
        const QSize limit = shown_on->availableGeometry().size() - frame;
        // A form that must scroll one way also needs room for that scroll
        // bar, or it would scroll the other way too.
        const QSize bars(m_ui.main_scroll_area->verticalScrollBar()->sizeHint().width(),
                         m_ui.main_scroll_area->horizontalScrollBar()->sizeHint().height());
        if (size.width() > limit.width()) {
            size.rheight() += bars.height();
        }
        if (size.height() > limit.height()) {
            size.rwidth() += bars.width();
        }
        size = size.boundedTo(limit);
    }
    return size;
}

// A non-empty "title" child becomes the window title, and the OK button
// then reads the fixed, untranslated "OK".
void VKT_DIALOG_BOX::update_title_from_xml(tinyxml2::XMLElement* element)
{
    const QString title = get_xml_child_text(element, vkt_vocabulary::k_title);
    if (!title.isEmpty()) {
        setWindowTitle(title);
        m_ui.m_ok_button->setText(QStringLiteral("OK"));
    }
}

// Shows the pushpin with its icon when "pushpin" is exactly "true", hides it
// otherwise. Its checked state is left alone; a pushpin already pinned (by
// an earlier definition) keeps the pinned icon.
void VKT_DIALOG_BOX::setup_pushpin_from_xml(tinyxml2::XMLElement* element)
{
    if (get_xml_flag(element, vkt_vocabulary::k_pushpin)) {
        m_ui.pushpin->setIcon(plix_get_icon(PLIX_ICON_PUSHPIN));
        show_pushpin_state(m_ui.pushpin);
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
    read_components(element);
}

// create_components_from_xml, which also gives the first child element
// called "tcl", as get_xml_child_text would find it; null when there is
// none.
tinyxml2::XMLElement* VKT_DIALOG_BOX::read_components(tinyxml2::XMLElement* element)
{
    if (element == nullptr) {
        return nullptr;
    }
    tinyxml2::XMLElement* first_tcl = nullptr;
    // Room for a component and a row per child element, taken at once
    // rather than grown child by child.
    int child_count = 0;
    for (const tinyxml2::XMLElement* child = element->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement()) {
        ++child_count;
    }
    m_component_list.reserve(m_component_list.size() + child_count);
    if (!m_set_up_for_showing) {
        m_rows_to_set_up.reserve(m_rows_to_set_up.size() + child_count);
    }
    QWidget* form_widget = m_ui.main_scroll_area_contents;
    // The rows of one definition share the name of their "..." buttons
    // and the gap of their captions.
    ROWS_BEING_READ rows_being_read;
    m_rows_being_read = &rows_being_read;
    struct FORGET_ROWS_BEING_READ
    {
        ROWS_BEING_READ** held;
        ~FORGET_ROWS_BEING_READ() { *held = nullptr; }
    } forget_rows_being_read{&m_rows_being_read};
    const bool take_back_requests = !vkt_building_requests_delivered();
    for (tinyxml2::XMLElement* child = element->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement()) {
        // A component is a child of the dialog, its widgets children of the form widget.
        const int components_before = children().size();
        const int widgets_before = form_widget->children().size();
        const char* name = child->Value();
        VKT_COMPONENT* component = nullptr;
        VKT_FIELD* field = nullptr;
        VKT_COMBOBOX* combobox = nullptr;
        // The kinds are looked up in the vocabulary once, not per component.
        static const vkt_vocabulary::ELEMENT* const s_checkbox_kind =
            vkt_vocabulary::find_element(vkt_vocabulary::k_checkbox);
        static const vkt_vocabulary::ELEMENT* const s_field_kind = vkt_vocabulary::find_element(vkt_vocabulary::k_field);
        static const vkt_vocabulary::ELEMENT* const s_combobox_kind =
            vkt_vocabulary::find_element(vkt_vocabulary::k_combobox);
        const vkt_vocabulary::ELEMENT* kind = nullptr;
        if (huv_strcmp(name, vkt_vocabulary::k_checkbox) == 0) {
            component = new VKT_CHECKBOX(child, this);
            kind = s_checkbox_kind;
        } else if (huv_strcmp(name, vkt_vocabulary::k_field) == 0) {
            component = field = new VKT_FIELD(child, this);
            kind = s_field_kind;
        } else if (huv_strcmp(name, vkt_vocabulary::k_combobox) == 0) {
            component = combobox = new VKT_COMBOBOX(child, this);
            kind = s_combobox_kind;
        } else if (huv_strcmp(name, vkt_vocabulary::k_label) == 0) {
            VKT_LABEL* label = new VKT_LABEL(child, this);
            label->add_to_layout(m_ui.label_layout);
        } else if (first_tcl == nullptr && huv_strcmp(name, vkt_vocabulary::k_tcl) == 0) {
            first_tcl = child;
        }
        if (component != nullptr) {
            if (kind->filed_by_name) {
                file_component(component->get_name(), component, kind->name, "->get_name()");
            }
            add_component_to_layout(component);
        }
        if (field != nullptr) {
            m_field_map.insert(field->get_name(), field);
        }
        if (combobox != nullptr) {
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
        }
        if (take_back_requests) {
            vkt_take_back_building_requests(this, components_before);
            vkt_take_back_building_requests(form_widget, widgets_before);
        }
    }
    return first_tcl;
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
    const int first_row = m_ui.formLayout->rowCount();
    component->add_to_layout(m_ui.formLayout);
    for (int row = first_row; row < m_ui.formLayout->rowCount(); ++row) {
        set_up_row_names(component, row);
        if (m_set_up_for_showing) {
            set_up_row(row);
            order_fixed_widgets();
        } else {
            m_rows_to_set_up.append(row);
        }
    }
    m_component_list.append(component);
    connect(component, &VKT_COMPONENT::changed, this, &VKT_DIALOG_BOX::update_tcl_command, Qt::AutoConnection);
}

/*
 *----------------------------------------------------------------------
 *
 * VKT_DIALOG_BOX::set_up_row_names --
 *
 *	Names row `row` of the form, just laid out by `component`: its
 *	first input is named after the component, a "..." button after it
 *	is named, and the caption keeps a gap to its input.
 *	A hidden dialog has them: a host finds an input by its name, and the
 *	gap is part of the row's width, and so of the size that the
 *	definition gives.
 *
 * Side effects:
 *	The caption's texts stay as they are: its gap is a right margin, so
 *	that the form keeps its horizontal spacing of 0.
 *
 *----------------------------------------------------------------------
 */
void VKT_DIALOG_BOX::set_up_row_names(VKT_COMPONENT* component, int row)
{
    if (QLabel* caption = row_caption(m_ui.formLayout, row)) {
        caption->setContentsMargins(0, 0, caption_gap(), 0);
    }
    const ROW_INPUTS inputs = row_inputs(m_ui.formLayout, row);
    for (int i = 0; i < inputs.size(); ++i) {
        QWidget* input = inputs[i];
        if (i == 0) {
            input->setAccessibleName(component->get_name());
        } else if (qobject_cast<QToolButton*>(input) != nullptr) {
            input->setAccessibleName(choose_names_text());
        }
    }
}

// The name of a field's "..." button, translated once for the rows of a
// definition that create_components_from_xml reads, and for each row
// otherwise.
QString VKT_DIALOG_BOX::choose_names_text()
{
    if (m_rows_being_read == nullptr) {
        return QCoreApplication::translate("VKT_DIALOG_BOX", "Choose names");
    }
    if (m_rows_being_read->choose_names.isNull()) {
        m_rows_being_read->choose_names = QCoreApplication::translate("VKT_DIALOG_BOX", "Choose names");
    }
    return m_rows_being_read->choose_names;
}

// The gap between a caption and its input (label_spacing), asked of the
// style once for the rows of a definition that create_components_from_xml
// reads, and for each row otherwise.
int VKT_DIALOG_BOX::caption_gap()
{
    if (m_rows_being_read == nullptr) {
        return label_spacing(this);
    }
    if (m_rows_being_read->caption_gap < 0) {
        m_rows_being_read->caption_gap = label_spacing(this);
    }
    return m_rows_being_read->caption_gap;
}

/*
 *----------------------------------------------------------------------
 *
 * VKT_DIALOG_BOX::set_up_row --
 *
 *	Readies row `row` of the form for the keyboard: its first input is
 *	the buddy of the caption, a "..." button after it shows its name as
 *	its tool tip, and the row's inputs join the Tab order
 *	after those of the rows above it. Rows are set up in row order (see
 *	set_up_for_showing), and order_fixed_widgets puts the command line
 *	and the buttons after them.
 *
 *----------------------------------------------------------------------
 */
void VKT_DIALOG_BOX::set_up_row(int row)
{
    const ROW_INPUTS inputs = row_inputs(m_ui.formLayout, row);
    QLabel* caption = row_caption(m_ui.formLayout, row);
    for (int i = 0; i < inputs.size(); ++i) {
        QWidget* input = inputs[i];
        if (i == 0 && caption != nullptr) {
            make_caption_buddy(caption, input);
        } else if (i > 0 && qobject_cast<QToolButton*>(input) != nullptr) {
            // The "..." button says what its name says.
            input->setToolTip(input->accessibleName());
        }

        // The inputs so far stand in row order, the last one remembered.
        if (m_last_input != nullptr) {
            setTabOrder(m_last_input, input);
        }
        m_last_input = input;
    }
}

/*
 *----------------------------------------------------------------------
 *
 * VKT_DIALOG_BOX::order_fixed_widgets --
 *
 *	Puts the command line, OK, Cancel and Help after the last input in
 *	the Tab order. Called once after the rows that are set up together,
 *	not after each of them: Qt's setTabOrder takes time in the length of
 *	the focus chain between the two widgets that it orders, and moving
 *	the command line behind each row in turn would walk past every row
 *	made after it, for every row.
 *
 *----------------------------------------------------------------------
 */
void VKT_DIALOG_BOX::order_fixed_widgets()
{
    if (m_last_input != nullptr) {
        setTabOrder(m_last_input, m_ui.tcl_command_line_edit);
        setTabOrder(m_ui.tcl_command_line_edit, m_ui.m_ok_button);
        setTabOrder(m_ui.m_ok_button, m_ui.m_close_button);
        setTabOrder(m_ui.m_close_button, m_ui.m_help_button);
    }
}

/*
 *----------------------------------------------------------------------
 *
 * VKT_DIALOG_BOX::focus_first_input --
 *
 *	Gives the keyboard focus to the first input of the form, in row
 *	order, and scrolls the form to show it. A dialog without inputs
 *	forgets its focus widget instead: the command line, first in the Tab
 *	order then, takes the focus when the window is activated, with the
 *	command shown from its start (given the focus directly, the line
 *	would select its text and show its end).
 *
 * Side effects:
 *	On a hidden dialog the input becomes the dialog's focus widget, which
 *	takes the focus when the window is activated.
 *
 *----------------------------------------------------------------------
 */
void VKT_DIALOG_BOX::focus_first_input()
{
    for (int row = 0; row < m_ui.formLayout->rowCount(); ++row) {
        for (QWidget* input : row_inputs(m_ui.formLayout, row)) {
            if (!input->isHidden() && input->isEnabled()) {
                input->setFocus(Qt::OtherFocusReason);
                m_ui.main_scroll_area->ensureWidgetVisible(input);
                return;
            }
        }
    }
    if (QWidget* focused = focusWidget()) {
        focused->clearFocus();
    }
}

/*
 *----------------------------------------------------------------------
 *
 * VKT_DIALOG_BOX::eventFilter --
 *
 *	Shows the pushpin's tool tip followed by its key, "Keep Open
 *	(Alt+K)", while its tool tip property keeps the form's text; readies
 *	the dialog for showing when it is first polished (see
 *	set_up_for_showing); and puts the focus on the first input each time
 *	the dialog is shown by the program after being hidden (not when the
 *	window system merely restores it).
 *
 * Results:
 *	True for the pushpin's tool tip event, which is handled here;
 *	otherwise the base's answer.
 *
 *----------------------------------------------------------------------
 */
bool VKT_DIALOG_BOX::eventFilter(QObject* watched, QEvent* event)
{
    // Every event of the dialog passes here: those that nothing below
    // handles go on at once.
    switch (event->type()) {
    case QEvent::ToolTip:
    case QEvent::Polish:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::KeyPress:
        break;
    default:
        return PLIX_DIALOG::eventFilter(watched, event);
    }
    if (watched == m_ui.pushpin && event->type() == QEvent::ToolTip && !m_ui.pushpin->toolTip().isEmpty()) {
        const QString text = QStringLiteral("%1 (%2)").arg(m_ui.pushpin->toolTip(),
                                                           pushpin_key().toString(QKeySequence::NativeText));
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text, m_ui.pushpin, QRect(),
                           m_ui.pushpin->toolTipDuration());
        return true;
    }
    if (watched == m_ui.tcl_command_line_edit && event->type() == QEvent::ToolTip) {
        // The command as it stands, hand edits included, and the key.
        const QString text = QStringLiteral("%1\n%2").arg(m_ui.tcl_command_line_edit->text(),
                                                          m_ui.tcl_command_line_edit->accessibleDescription());
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text, m_ui.tcl_command_line_edit);
        return true;
    }
    if (watched == this && event->type() == QEvent::Polish) {
        set_up_for_showing();
    }
    // The window system's own hides and shows (minimized, restored) do not
    // count, and neither does a show() of a dialog already shown, which
    // Qt 6.8 delivers as a Show event after a restore.
    if (watched == this && event->type() == QEvent::Show && !event->spontaneous() && !m_shown_by_program) {
        m_shown_by_program = true;
        focus_first_input();
    }
    if (watched == this && event->type() == QEvent::Hide && !event->spontaneous()) {
        m_shown_by_program = false;
    }
    if (watched == this && event->type() == QEvent::KeyPress && press_focused_button(static_cast<QKeyEvent*>(event))) {
        return true;
    }
    return PLIX_DIALOG::eventFilter(watched, event);
}

/*
 *----------------------------------------------------------------------
 *
 * VKT_DIALOG_BOX::press_focused_button --
 *
 *	Enter or Return that reaches the dialog itself, not taken by the
 *	widget that has the focus: when that widget is a push or tool
 *	button, it is pressed, as Space would press it. A push button of the dialog takes
 *	Enter itself and never comes here; a tool button, the "..." of a
 *	field, ignores the key, and the dialog would press OK instead. With
 *	the focus in an input the key goes on to the dialog, which presses
 *	OK.
 *
 * Results:
 *	True when a button was pressed.
 *
 *----------------------------------------------------------------------
 */
bool VKT_DIALOG_BOX::press_focused_button(const QKeyEvent* event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
        return false;
    }
    if ((event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        return false;
    }
    // A check box is an input: Enter on it is OK.
    QWidget* focused = focusWidget();
    QAbstractButton* button = qobject_cast<QToolButton*>(focused);
    if (button == nullptr) {
        button = qobject_cast<QPushButton*>(focused);
    }
    if (button == nullptr || !button->hasFocus() || !button->isVisible() || !button->isEnabled()) {
        return false;
    }
    button->click();
    return true;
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
        file_component(i.key(), i.value(), "i.key()", "");
    }
}

// Files `component` under `name`. A name filed already is an internal
// error that names the key as the caller wrote it, `key_object` followed by
// `key_call`; the text is made only then. The map is searched once: the
// place found is where the name goes.
void VKT_DIALOG_BOX::file_component(const QString& name, VKT_COMPONENT* component, const char* key_object,
                                    const char* key_call)
{
    const auto place = m_component_map.lowerBound(name);
    if (place != m_component_map.end() && !(name < place.key())) {
        VKT_INTERNAL_ERROR(std::string("m_component_map.find(") + key_object + key_call
                           + ") == m_component_map.end()");
    }
    m_component_map.insert(place, name, component);
}

VKT_COMPONENT* VKT_DIALOG_BOX::get_component(const QString& name) const
{
    return m_component_map.value(name, nullptr);
}

QString VKT_DIALOG_BOX::get_tcl_command() const
{
    return m_ui.tcl_command_line_edit->text();
}

/*
 *----------------------------------------------------------------------
 *
 * VKT_DIALOG_BOX::set_tcl_command --
 *
 *	Shows `text` unchanged in the preview line, from its start, and as
 *	the line's tool tip; a line that shows it so already is left as it
 *	is (see shows_as_set). A text longer than vkt_vocabulary::
 *	k_longest_command is not shown: see show_command_too_long.
 *
 *----------------------------------------------------------------------
 */
void VKT_DIALOG_BOX::set_tcl_command(const QString& text)
{
    if (text.size() > vkt_vocabulary::k_longest_command) {
        show_command_too_long();
        return;
    }
    if (m_command_too_long) {
        m_command_too_long = false;
        m_ui.tcl_command_line_edit->setPlaceholderText(QString());
    } else if (shows_as_set(m_ui.tcl_command_line_edit, text)) {
        return;
    }
    m_ui.tcl_command_line_edit->setText(text);
    m_ui.tcl_command_line_edit->home(false);
    m_ui.tcl_command_line_edit->setToolTip(text);
}

// The text that the preview line and the OK action show in place of a
// command that is too long.
QString VKT_DIALOG_BOX::command_too_long_text()
{
    return QCoreApplication::translate("VKT_DIALOG_BOX",
                                       "The command is longer than %L1 characters: it cannot be shown or run.")
        .arg(vkt_vocabulary::k_longest_command);
}

/*
 *----------------------------------------------------------------------
 *
 * VKT_DIALOG_BOX::show_command_too_long --
 *
 *	Stands in for a command that is too long to show: Qt's text layout
 *	cannot take a line of any length, and a cut command must never run.
 *	The preview line is emptied and says, in grey, that the command is
 *	too long, as does its tool tip; OK then refuses (see
 *	on_m_ok_button_clicked) until a rebuild gives a command that fits or
 *	the person types one.
 *
 * Side effects:
 *	Warns in the module's log, once each time a dialog's command becomes
 *	too long.
 *
 *----------------------------------------------------------------------
 */
void VKT_DIALOG_BOX::show_command_too_long()
{
    const QString text = command_too_long_text();
    if (!m_command_too_long) {
        m_command_too_long = true;
        qCWarning(vkt_log).noquote() << "VKT_DIALOG_BOX: the command of the dialog" << windowTitle() << "has more than"
                                     << vkt_vocabulary::k_longest_command
                                     << "characters; it is not shown, and OK does not run it";
    }
    m_ui.tcl_command_line_edit->clear();
    m_ui.tcl_command_line_edit->setPlaceholderText(text);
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
 *	contributing component replaced by its contribution, then every run
 *	of whitespace collapsed to one blank and the ends trimmed
 *	(vkt_command_template::make_command). The contributions come in
 *	parts (get_tcl_argument_parts), so that later passes search what the
 *	definition gave and never what a person or a command put there.
 *
 * Side effects:
 *	Asks every component for its contribution. Shows the command in the
 *	preview line and as its tool tip, replacing whatever the user typed
 *	there.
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
    vkt_command_template::CONTRIBUTIONS contributions;
    contributions.reserve(m_component_list.size());
    for (VKT_COMPONENT* component : qAsConst(m_component_list)) {
        // An entry is null only while the dialog is being destroyed; its
        // marker then stays.
        vkt_command_template::CONTRIBUTION contribution;
        contribution.present = component != nullptr;
        if (component != nullptr) {
            contribution.parts = component->get_tcl_argument_parts();
        }
        contributions.append(std::move(contribution));
    }
    // The command is made only as far as it can be shown: beyond that it
    // would only take memory.
    QString command;
    if (!vkt_command_template::make_command(m_tcl_command_template, contributions, vkt_vocabulary::k_longest_command,
                                            &command)) {
        show_command_too_long();
        return;
    }
    set_tcl_command(command);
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
    // A command too long to show is not run, and the dialog stays as it
    // is; a command the person typed in its place is run.
    if (m_command_too_long && get_tcl_command().isEmpty()) {
        refuse_command_too_long();
        return;
    }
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

// Tells the person, in a message over the dialog, and the host, in the
// module's log, that OK runs nothing.
void VKT_DIALOG_BOX::refuse_command_too_long()
{
    qCWarning(vkt_log).noquote() << "VKT_DIALOG_BOX: OK of the dialog" << windowTitle()
                                 << "runs nothing: its command is too long";
    QMessageBox* message = new QMessageBox(QMessageBox::Warning, windowTitle(), command_too_long_text(),
                                           QMessageBox::Ok, this);
    message->setAttribute(Qt::WA_DeleteOnClose);
    message->open();
}

// The Cancel action: hides the dialog; values, pushpin and preview stay.
void VKT_DIALOG_BOX::on_m_close_button_clicked()
{
    hide();
}
