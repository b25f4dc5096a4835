#include "apps/vkt_host/vkt_host_tasks.h"

#include "apps/vkt_host/vkt_host_console.h"
#include "apps/vkt_host/vkt_host_diagnostics.h"
#include "apps/vkt_host/vkt_host_module.h"
#include "apps/vkt_host/vkt_host_module_log.h"
#include "apps/vkt_host/vkt_host_tcl.h"

#include "checker/vkt_tasks_vocabulary.h"
#include "host/zorp_internal_error.h"
#include "omba/vkt/vkt_vocabulary.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QWidget>

#include <tinyxml2.h>

#include <cstring>

namespace {

bool has_name(const tinyxml2::XMLElement* element, const char* name)
{
    return std::strcmp(element->Value(), name) == 0;
}

QString utf8(const char* text)
{
    return QString::fromUtf8(text != nullptr ? text : "");
}

// "file:line: message", or "file: message" when the line is not known.
QString located(const QString& file, int line, const QString& message)
{
    if (line > 0) {
        return QStringLiteral("%1:%2: %3").arg(file, QString::number(line), message);
    }
    return QStringLiteral("%1: %2").arg(file, message);
}

// The direct "dialog" children of a subsystem element, in document order,
// as the manager walks them.
QList<tinyxml2::XMLElement*> dialog_elements(tinyxml2::XMLElement* subsystem)
{
    QList<tinyxml2::XMLElement*> elements;
    for (tinyxml2::XMLElement* child = subsystem->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement()) {
        if (has_name(child, vkt_vocabulary::k_dialog)) {
            elements.append(child);
        }
    }
    return elements;
}

}  // namespace

VKT_HOST_TASKS::VKT_HOST_TASKS(VKT_HOST_MODULE* module, VKT_HOST_TCL* tcl, VKT_HOST_CONSOLE* console,
                               QWidget* dialog_parent, REPORTER reporter, QObject* parent)
    : QObject(parent)
    , m_module(module)
    , m_tcl(tcl)
    , m_console(console)
    , m_dialog_parent(dialog_parent)
    , m_reporter(std::move(reporter))
    , m_diagnostics(std::make_unique<VKT_HOST_DIAGNOSTICS>())
    , m_module_log(std::make_unique<VKT_HOST_MODULE_LOG>([this](const QString& message) {
        report_module_warning(message);
    }))
{
    if (m_tcl != nullptr) {
        connect(m_tcl, &VKT_HOST_TCL::quiet_post_stopped, this, &VKT_HOST_TASKS::report_stopped_command);
        connect(m_tcl, &VKT_HOST_TCL::quiet_post_overran, this, &VKT_HOST_TASKS::report_overrun_command);
    }
}

VKT_HOST_TASKS::~VKT_HOST_TASKS() = default;

int VKT_HOST_TASKS::dialog_count() const
{
    int count = 0;
    for (const SUBSYSTEM& subsystem : m_subsystems) {
        count += subsystem.dialogs.size();
    }
    return count;
}

const VKT_HOST_TASKS::SUBSYSTEM* VKT_HOST_TASKS::find(const QList<SUBSYSTEM>& subsystems, const QString& name) const
{
    for (const SUBSYSTEM& subsystem : subsystems) {
        if (subsystem.name == name) {
            return &subsystem;
        }
    }
    return nullptr;
}

QWidget* VKT_HOST_TASKS::dialog_widget(const QString& subsystem, const QString& id) const
{
    const SUBSYSTEM* found = find(m_subsystems, subsystem);
    if (found == nullptr) {
        return nullptr;
    }
    for (const DIALOG& dialog : found->dialogs) {
        if (dialog.id == id) {
            return dialog.widget;
        }
    }
    return nullptr;
}

QWidget* VKT_HOST_TASKS::current_dialog() const
{
    if (m_none_current) {
        return nullptr;
    }
    for (int i = m_shown.size() - 1; i >= 0; --i) {
        QWidget* widget = m_shown.at(i);
        if (widget != nullptr && widget->isVisible() && !m_retiring.contains(widget)) {
            return widget;
        }
    }
    return nullptr;
}

bool VKT_HOST_TASKS::locate(const QWidget* widget, QString* subsystem, QString* id) const
{
    if (widget == nullptr || m_retiring.contains(const_cast<QWidget*>(widget))) {
        return false;
    }
    for (const SUBSYSTEM& candidate : m_subsystems) {
        for (const DIALOG& dialog : candidate.dialogs) {
            if (dialog.widget == widget) {
                *subsystem = candidate.name;
                *id = dialog.id;
                return true;
            }
        }
    }
    return false;
}

void VKT_HOST_TASKS::forward_emitted(const QString& command)
{
    if (auto* dialog = qobject_cast<QWidget*>(sender())) {
        emit dialog_emitted(dialog, command);
    }
}

void VKT_HOST_TASKS::set_current_dialog(QWidget* dialog)
{
    m_none_current = dialog == nullptr;
    if (dialog != nullptr) {
        m_shown.removeAll(QPointer<QWidget>(dialog));
        m_shown.append(dialog);
    }
}

QStringList VKT_HOST_TASKS::watched_files() const
{
    QStringList files;
    for (const QString& file : m_files) {
        files.append(QFileInfo(file).absoluteFilePath());
        const QString source = m_sources.value(file);
        if (!source.isEmpty() && !files.contains(source)) {
            files.append(source);
        }
    }
    return files;
}

/*
 * VKT_HOST_TASKS::load --
 *	Reads the tasks files in order and registers their subsystems. A
 *	subsystem that an earlier file or an earlier load registered is
 *	replaced by the later one; one that no file holds any more is emptied
 *	in the manager, so that vkt_open_dialog no longer finds its dialogs.
 *
 * Results:
 *	The number of problems reported in the console.
 *
 * Side effects:
 *	Shows the checker's diagnostics and sources the files' Tcl files.
 *	Dialog windows that the manager can no longer reach are deleted, at
 *	once when hidden, otherwise when they are next hidden; a replaced
 *	dialog that was open is hidden and its new window opened, reset, in
 *	its place. Emits loaded().
 */
int VKT_HOST_TASKS::load()
{
    // The open dialogs, in the order in which they were shown, so that the
    // one current before is current again after.
    QList<OPEN_DIALOG> open;
    for (const QPointer<QWidget>& widget : m_shown) {
        if (widget == nullptr || !widget->isVisible() || m_retiring.contains(widget)) {
            continue;
        }
        for (const SUBSYSTEM& subsystem : m_subsystems) {
            for (const DIALOG& dialog : subsystem.dialogs) {
                if (dialog.widget == widget) {
                    open.append(OPEN_DIALOG{subsystem.name, dialog.id, widget, widget->pos()});
                }
            }
        }
    }

    int problems = 0;
    QList<SUBSYSTEM> fresh;
    m_diagnostics->begin();
    for (const QString& file : m_files) {
        if (!load_file(file, &fresh)) {
            ++problems;
        }
    }

    for (const SUBSYSTEM& old : m_subsystems) {
        if (find(fresh, old.name) != nullptr) {
            continue;
        }
        tinyxml2::XMLDocument empty;
        tinyxml2::XMLElement* element = empty.NewElement(vkt_vocabulary::k_subsystem);
        empty.InsertEndChild(element);
        m_module->add_dialogs(old.name, element, m_dialog_parent);
        retire(old.dialogs, nullptr);
        m_console->append(VKT_HOST_CONSOLE::LINE_INFO,
                          QStringLiteral("the subsystem \"%1\" is in no tasks file any more").arg(old.name));
    }
    m_subsystems = fresh;
    m_problems = problems;
    reopen(open);
    emit loaded();
    return problems;
}

/*
 * VKT_HOST_TASKS::reopen --
 *	Opens again, reset and where it stood, each dialog of `open` that the
 *	load replaced with a new window. The old window, which the manager no
 *	longer reaches, is hidden, and so deleted.
 */
void VKT_HOST_TASKS::reopen(const QList<OPEN_DIALOG>& open)
{
    for (const OPEN_DIALOG& dialog : open) {
        QWidget* now = dialog_widget(dialog.subsystem, dialog.id);
        if (now == nullptr || now == dialog.widget) {
            continue;
        }
        if (dialog.widget != nullptr) {
            dialog.widget->hide();
        }
        now->move(dialog.position);
        m_module->show_dialog(dialog.subsystem, dialog.id, true);
    }
}

/*
 * VKT_HOST_TASKS::load_file --
 *	Reads one tasks file, checks it, sources its Tcl file and registers
 *	each of its subsystems into *subsystems, without the dialogs that the
 *	checker says the module would refuse.
 *
 * Results:
 *	False when anything was reported as an error. A file that does not
 *	parse keeps the subsystems that it registered before; so does a
 *	subsystem whose definitions the module rejected all the same.
 */
bool VKT_HOST_TASKS::load_file(const QString& file, QList<SUBSYSTEM>* subsystems)
{
    // The checker needs the text that the document is parsed from.
    tinyxml2::XMLDocument document;
    QFile input(file);
    if (input.open(QIODevice::ReadOnly)) {
        const QByteArray text = input.readAll();
        document.Parse(text.constData(), std::size_t(text.size()));
        QSet<const tinyxml2::XMLElement*> refused;
        const int errors = m_diagnostics->check(file, document, text, m_console, &refused);
        if (!document.Error()) {
            return register_file(file, &document, refused, subsystems) && errors == 0;
        }
        // The checker has said where and why the file does not parse.
    } else {
        m_console->append(VKT_HOST_CONSOLE::LINE_ERROR,
                          located(file, 0, QStringLiteral("cannot read the tasks file: %1").arg(input.errorString())));
    }
    keep_earlier_of_file(file, subsystems);
    return false;
}

// Keeps in *subsystems what the last load registered under `name`, unless
// *subsystems holds that name already.
void VKT_HOST_TASKS::keep_earlier(const QString& name, QList<SUBSYSTEM>* subsystems) const
{
    if (find(*subsystems, name) == nullptr) {
        const SUBSYSTEM* earlier = find(m_subsystems, name);
        if (earlier != nullptr) {
            subsystems->append(*earlier);
        }
    }
}

// The same for every subsystem that the last load registered from `file`.
void VKT_HOST_TASKS::keep_earlier_of_file(const QString& file, QList<SUBSYSTEM>* subsystems) const
{
    for (const SUBSYSTEM& earlier : m_subsystems) {
        if (earlier.file == file) {
            keep_earlier(earlier.name, subsystems);
        }
    }
}

/*
 * VKT_HOST_TASKS::register_file --
 *	Sources the Tcl file of a parsed tasks file and registers each of its
 *	named subsystems into *subsystems. The checker has reported what is
 *	wrong in it; `refused` are the dialog elements that it says the
 *	module would refuse.
 *
 * Results:
 *	False when the root is not <tasks>, the Tcl file fails, or the module
 *	rejected a subsystem all the same.
 *
 * Side effects:
 *	Removes the refused dialog elements from `document`.
 */
bool VKT_HOST_TASKS::register_file(const QString& file, tinyxml2::XMLDocument* document,
                                   const QSet<const tinyxml2::XMLElement*>& refused, QList<SUBSYSTEM>* subsystems)
{
    tinyxml2::XMLElement* root = document->RootElement();
    if (root == nullptr || !has_name(root, vkt_vocabulary::k_tasks)) {
        m_console->append(VKT_HOST_CONSOLE::LINE_ERROR,
                          located(file, root != nullptr ? root->GetLineNum() : 0,
                                  QStringLiteral("the root element is <%1>; a tasks file holds <tasks>")
                                      .arg(root != nullptr ? utf8(root->Value()) : QString())));
        keep_earlier_of_file(file, subsystems);
        return false;
    }

    bool clean = true;
    const QString source = utf8(root->Attribute(vkt_vocabulary::k_source));
    m_sources.remove(file);
    if (!source.isEmpty()) {
        const QString path = QFileInfo(file).absoluteDir().absoluteFilePath(source);
        m_sources.insert(file, path);
        clean = m_tcl->source_file(path) && clean;
    }

    for (tinyxml2::XMLElement* child = root->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement()) {
        // The checker has said that a subsystem without a name is skipped.
        const QString name = utf8(child->Attribute(vkt_vocabulary::k_name));
        if (!has_name(child, vkt_vocabulary::k_subsystem) || name.isEmpty()) {
            continue;
        }
        leave_out_refused(file, name, child, refused);

        SUBSYSTEM subsystem;
        if (!register_subsystem(name, child, file, &subsystem)) {
            keep_earlier(name, subsystems);
            clean = false;
            continue;
        }
        // What the manager held under this name before is out of its reach now.
        const SUBSYSTEM* replaced = find(*subsystems, name);
        if (replaced == nullptr) {
            replaced = find(m_subsystems, name);
        }
        if (replaced != nullptr) {
            retire(replaced->dialogs, &subsystem);
        }

        bool replaced_in_list = false;
        for (SUBSYSTEM& existing : *subsystems) {
            if (existing.name == name) {
                existing = subsystem;
                replaced_in_list = true;
            }
        }
        if (!replaced_in_list) {
            subsystems->append(subsystem);
        }
    }
    return clean;
}

// Removes from a subsystem element the dialogs that the module would
// refuse, each reported after the checker's diagnostic that says why.
void VKT_HOST_TASKS::leave_out_refused(const QString& file, const QString& subsystem, tinyxml2::XMLElement* element,
                                       const QSet<const tinyxml2::XMLElement*>& refused)
{
    for (tinyxml2::XMLElement* dialog : dialog_elements(element)) {
        if (!refused.contains(dialog)) {
            continue;
        }
        m_console->append(VKT_HOST_CONSOLE::LINE_ERROR,
                          located(file, dialog->GetLineNum(),
                                  tr("the dialog \"%1\" is left out; the other dialogs of the subsystem \"%2\" "
                                     "are registered")
                                      .arg(utf8(dialog->Attribute(vkt_vocabulary::k_id)), subsystem)));
        element->DeleteChild(dialog);
    }
}

/*
 * VKT_HOST_TASKS::register_subsystem --
 *	Hands one subsystem element to the manager and pairs the dialog
 *	windows that it made, in order, with the element's dialog children.
 *
 * Results:
 *	True with the subsystem in *subsystem; false after an internal error,
 *	which is reported with the file and the line of the dialog that failed.
 *
 * Side effects:
 *	On failure the manager has deleted the windows that it made during
 *	the call and kept its earlier dialogs of the subsystem, since it
 *	files a subsystem only after all its dialogs are built.
 */
bool VKT_HOST_TASKS::register_subsystem(const QString& name, tinyxml2::XMLElement* element, const QString& file,
                                        SUBSYSTEM* subsystem)
{
    const QList<tinyxml2::XMLElement*> elements = dialog_elements(element);
    const QObjectList children = m_dialog_parent->children();
    const QSet<QObject*> before(children.begin(), children.end());

    // The manager deletes what a failed call made before the exception
    // arrives here, so the windows it began are counted as they come.
    m_dialogs_begun = 0;
    m_registering = name;
    m_registering_elements = elements;
    m_dialog_parent->installEventFilter(this);
    try {
        m_module->add_dialogs(name, element, m_dialog_parent);
    } catch (const ZORP_INTERNAL_ERROR_EXCEPTION& report) {
        const int begun = stop_counting_dialogs();
        // The dialog that failed had been begun; it is the last one.
        const tinyxml2::XMLElement* failed =
            begun >= 1 && begun <= elements.size() ? elements.at(begun - 1) : element;
        m_reporter(QString::fromUtf8(report.what()));
        QString what = QStringLiteral("the subsystem \"%1\" keeps its earlier dialogs").arg(name);
        if (failed != element) {
            const QString id = utf8(failed->Attribute(vkt_vocabulary::k_id));
            what = QStringLiteral("the dialog \"%1\" was not built; ").arg(id) + what;
        }
        m_console->append(VKT_HOST_CONSOLE::LINE_ERROR, located(file, failed->GetLineNum(), what));
        return false;
    }
    stop_counting_dialogs();

    const QList<QWidget*> made = dialogs_since(before);
    subsystem->name = name;
    subsystem->file = file;
    for (int i = 0; i < elements.size(); ++i) {
        tinyxml2::XMLElement* definition = elements.at(i);
        DIALOG dialog;
        dialog.id = utf8(definition->Attribute(vkt_vocabulary::k_id));
        const tinyxml2::XMLElement* title = definition->FirstChildElement(vkt_vocabulary::k_title);
        dialog.title = title != nullptr ? utf8(title->GetText()).simplified() : QString();
        dialog.line = definition->GetLineNum();
        if (made.size() == elements.size()) {
            dialog.widget = made.at(i);
            made.at(i)->installEventFilter(this);
            // The module's type is not known here: by the signal's signature.
            connect(made.at(i), SIGNAL(run_cmd(QString)), this, SLOT(forward_emitted(QString)));
        }
        bool replaced = false;
        for (DIALOG& existing : subsystem->dialogs) {
            if (existing.id == dialog.id) {
                // The manager keeps the later of two dialogs with one id.
                if (existing.widget != nullptr) {
                    retire_widget(existing.widget);
                }
                existing = dialog;
                replaced = true;
            }
        }
        if (!replaced) {
            subsystem->dialogs.append(dialog);
        }
    }
    return true;
}

// The dialog windows among the parent's children that are not in `before`,
// in the order in which they were made.
QList<QWidget*> VKT_HOST_TASKS::dialogs_since(const QSet<QObject*>& before) const
{
    QList<QWidget*> made;
    for (QObject* child : m_dialog_parent->children()) {
        if (!before.contains(child) && child->isWidgetType() && child->inherits("VKT_DIALOG_BOX")) {
            made.append(static_cast<QWidget*>(child));
        }
    }
    return made;
}

// Retires the windows of `dialogs` except those that `keep` holds.
void VKT_HOST_TASKS::retire(const QList<DIALOG>& dialogs, const SUBSYSTEM* keep)
{
    for (const DIALOG& dialog : dialogs) {
        if (dialog.widget == nullptr) {
            continue;
        }
        bool kept = false;
        if (keep != nullptr) {
            for (const DIALOG& other : keep->dialogs) {
                kept = kept || other.widget == dialog.widget;
            }
        }
        if (!kept) {
            retire_widget(dialog.widget);
        }
    }
}

// A window that the manager no longer reaches goes now, or, while the user
// still has it open, when it is next hidden (its OK still runs its command).
void VKT_HOST_TASKS::retire_widget(QWidget* widget)
{
    m_shown.removeAll(QPointer<QWidget>(widget));
    if (widget->isVisible()) {
        m_retiring.insert(widget);
    } else {
        widget->deleteLater();
    }
}

// Ends the count of register_subsystem and returns it.
int VKT_HOST_TASKS::stop_counting_dialogs()
{
    if (m_dialog_parent != nullptr) {
        m_dialog_parent->removeEventFilter(this);
    }
    const int begun = m_dialogs_begun;
    m_dialogs_begun = -1;
    m_registering.clear();
    m_registering_elements.clear();
    return begun;
}

bool VKT_HOST_TASKS::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_dialog_parent) {
        if (event->type() == QEvent::ChildAdded && m_dialogs_begun >= 0 &&
            static_cast<QChildEvent*>(event)->child()->isWidgetType()) {
            ++m_dialogs_begun;
        }
        return QObject::eventFilter(watched, event);
    }
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (!m_retiring.contains(widget)) {
            m_shown.removeAll(QPointer<QWidget>(widget));
            m_shown.append(widget);
            m_none_current = false;
        }
    } else if (event->type() == QEvent::Hide && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (m_retiring.remove(widget)) {
            widget->deleteLater();
        }
    }
    return QObject::eventFilter(watched, event);
}

/*
 * VKT_HOST_TASKS::quiet_command_origin --
 *	Tells, as far as the application can from outside the module, what
 *	the quiet command running now runs for. While a dialog is being
 *	built, its window is the newest dialog that is hidden and not yet
 *	filed, and the command is that of its last combo box, since the
 *	module fills each combo box as soon as it has laid it out. Later a
 *	command runs for something done in an open dialog (the one with the
 *	keyboard focus, else the current one): the command of one of its
 *	combo boxes, which only the command itself tells apart, or that of a
 *	field's name picker while the picker's window is up.
 *
 * Results:
 *	The component ("the combo box "Branch"", "a combo box", "the name
 *	picker") and the dialog ("the dialog "Title" (subsystem/id)", "a
 *	dialog being registered"); both empty when no dialog can be told.
 */
VKT_HOST_TASKS::ORIGIN VKT_HOST_TASKS::quiet_command_origin() const
{
    auto filed_title = [this](const QWidget* widget) -> QString {
        for (const SUBSYSTEM& subsystem : m_subsystems) {
            for (const DIALOG& dialog : subsystem.dialogs) {
                if (dialog.widget == widget) {
                    return dialog.title;
                }
            }
        }
        return QString();
    };
    auto filed_as = [this](const QWidget* widget) -> QString {
        for (const SUBSYSTEM& subsystem : m_subsystems) {
            for (const DIALOG& dialog : subsystem.dialogs) {
                if (dialog.widget == widget) {
                    return QStringLiteral("%1/%2").arg(subsystem.name, dialog.id);
                }
            }
        }
        return QString();
    };

    QWidget* building = nullptr;
    for (QObject* child : m_dialog_parent->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget != nullptr && widget->inherits("VKT_DIALOG_BOX") && !widget->isVisible()
            && filed_as(widget).isEmpty()) {
            building = widget;
        }
    }
    QWidget* dialog = building;
    if (dialog == nullptr) {
        QWidget* focus = QApplication::focusWidget();
        dialog = focus != nullptr && !filed_as(focus->window()).isEmpty() ? focus->window() : current_dialog();
    }

    ORIGIN origin;
    if (dialog == nullptr) {
        return origin;
    }
    // "Title" (subsystem/id), as far as each is known: the title of the
    // definition, not the window's default one. The window being built
    // is the latest begun of the registration that runs.
    QString title = dialog->windowTitle();
    QString filed = filed_as(dialog);
    const int begun = m_dialogs_begun - 1;
    if (dialog == building && begun >= 0 && begun < m_registering_elements.size()) {
        const tinyxml2::XMLElement* definition = m_registering_elements.at(begun);
        filed = QStringLiteral("%1/%2").arg(m_registering, utf8(definition->Attribute(vkt_vocabulary::k_id)));
        const tinyxml2::XMLElement* element = definition->FirstChildElement(vkt_vocabulary::k_title);
        title = element != nullptr ? utf8(element->GetText()).simplified() : QString();
    } else if (!filed.isEmpty()) {
        title = filed_title(dialog);
    }
    QString name = title.isEmpty() ? filed : QStringLiteral("\"%1\"").arg(title);
    if (!title.isEmpty() && !filed.isEmpty()) {
        name += QStringLiteral(" (%1)").arg(filed);
    }
    origin.dialog = name.isEmpty() ? QStringLiteral("a dialog being registered") : QStringLiteral("the dialog ") + name;

    // The caption of the newest combo box laid out: "Branch:".
    QString caption;
    if (dialog == building) {
        for (QFormLayout* form : dialog->findChildren<QFormLayout*>()) {
            for (QComboBox* combo : dialog->findChildren<QComboBox*>()) {
                if (auto* label = qobject_cast<QLabel*>(form->labelForField(combo))) {
                    caption = label->text();
                }
            }
        }
        if (caption.endsWith(QLatin1Char(':'))) {
            caption.chop(1);
        }
    }
    if (!caption.isEmpty()) {
        origin.component = QStringLiteral("the combo box \"%1\"").arg(caption);
    } else if (dialog->findChild<QWidget*>(QStringLiteral("lom_stev_picker")) != nullptr) {
        origin.component = QStringLiteral("the name picker");
    } else {
        origin.component = QStringLiteral("a combo box");
    }
    return origin;
}

// Reports in the console a quiet command that the time limit stopped,
// naming the command and what it ran for.
void VKT_HOST_TASKS::report_stopped_command(const QString& command, const QString& message, int milliseconds)
{
    const ORIGIN origin = quiet_command_origin();
    const QString what = origin.dialog.isEmpty()
                             ? QStringLiteral("a quiet command")
                             : QStringLiteral("the command of %1 of %2").arg(origin.component, origin.dialog);
    m_console->append(VKT_HOST_CONSOLE::LINE_ERROR,
                      QStringLiteral("%1 ran longer than %2 s and was stopped (%3): %4")
                          .arg(what, QString::number(milliseconds / 1000.0), message, command));
}

// A quiet command that Tcl's time limit could not stop: one command of it
// blocked (a program run with exec) until after the time was up.
void VKT_HOST_TASKS::report_overrun_command(const QString& command, qint64 took_milliseconds, int limit_milliseconds)
{
    const ORIGIN origin = quiet_command_origin();
    const QString what = origin.dialog.isEmpty()
                             ? QStringLiteral("a quiet command")
                             : QStringLiteral("the command of %1 of %2").arg(origin.component, origin.dialog);
    m_console->append(VKT_HOST_CONSOLE::LINE_ERROR,
                      QStringLiteral("%1 took %2 s, longer than %3 s, and could not be stopped in time (Tcl cannot "
                                     "stop a program that it waits for, as with exec): %4")
                          .arg(what, QString::number(took_milliseconds / 1000.0, 'f', 1),
                               QString::number(limit_milliseconds / 1000.0), command));
}

/*
 * VKT_HOST_TASKS::report_module_warning --
 *	Shows a warning of the module in the console, without the name of the
 *	module's operation that wrote it. A combo box's warning names only its
 *	command, so the combo box and its dialog are put in front as far as
 *	they can be told.
 */
void VKT_HOST_TASKS::report_module_warning(const QString& message)
{
    QString text = VKT_HOST_MODULE_LOG::without_origin(message);
    if (message.startsWith(QLatin1String("VKT_COMBOBOX::"))) {
        const ORIGIN origin = quiet_command_origin();
        if (!origin.dialog.isEmpty()) {
            text = tr("%1 of %2: %3").arg(origin.component, origin.dialog, text);
        }
    }
    m_console->append(VKT_HOST_CONSOLE::LINE_WARNING, text);
}
