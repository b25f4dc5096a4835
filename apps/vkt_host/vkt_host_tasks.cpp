// SPDX-License-Identifier: BSD-3-Clause
#include "apps/vkt_host/vkt_host_tasks.h"

#include "apps/vkt_host/vkt_host_command_origin.h"
#include "apps/vkt_host/vkt_host_console.h"
#include "apps/vkt_host/vkt_host_diagnostics.h"
#include "apps/vkt_host/vkt_host_module.h"
#include "apps/vkt_host/vkt_host_module_log.h"
#include "apps/vkt_host/vkt_host_tcl.h"

#include "checker/vkt_tasks_vocabulary.h"
#include "host/zorp_internal_error.h"
#include "omba/vkt/vkt_object_names.h"
#include "omba/vkt/vkt_vocabulary.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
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
    , m_registry(new VKT_HOST_DIALOG_REGISTRY(this))
    , m_origin(std::make_unique<VKT_HOST_COMMAND_ORIGIN>(m_registry, dialog_parent))
    , m_diagnostics(std::make_unique<VKT_HOST_DIAGNOSTICS>())
    , m_module_log(
          std::make_unique<VKT_HOST_MODULE_LOG>([this](const QString& message) { report_module_warning(message); }))
{
    if (m_tcl != nullptr) {
        connect(m_tcl, &VKT_HOST_TCL::quiet_post_stopped, this, &VKT_HOST_TASKS::report_stopped_command);
        connect(m_tcl, &VKT_HOST_TCL::quiet_post_overran, this, &VKT_HOST_TASKS::report_overrun_command);
    }
    // Dialogs built on first use are made under the parent at any time.
    if (m_dialog_parent != nullptr) {
        m_dialog_parent->installEventFilter(this);
    }
}

void VKT_HOST_TASKS::show_dialog(const QString& subsystem, const QString& id, bool reset)
{
    m_module->show_dialog(subsystem, id, reset);
    attach_built(subsystem, id);
}

void VKT_HOST_TASKS::attach_built(const QString& subsystem, const QString& id)
{
    if (m_unattached.isEmpty() || m_registry->dialog_widget(subsystem, id) != nullptr) {
        return;
    }
    for (int i = m_unattached.size() - 1; i >= 0; --i) {
        QObject* child = m_unattached.at(i);
        if (child == nullptr) {
            m_unattached.removeAt(i);
            continue;
        }
        // A dialog still being built (its combo box's command made this
        // request) is not shown yet.
        auto* widget = static_cast<QWidget*>(child);
        if (child->parent() != m_dialog_parent || !child->inherits(vkt_object_names::k_dialog_class)
            || !widget->isVisible()) {
            continue;
        }
        m_unattached.removeAt(i);
        if (m_registry->attach(subsystem, id, widget)) {
            connect(widget, SIGNAL(run_cmd(QString)), this, SLOT(forward_emitted(QString)));
        }
        return;
    }
}

VKT_HOST_TASKS::~VKT_HOST_TASKS() = default;

void VKT_HOST_TASKS::forward_emitted(const QString& command)
{
    if (auto* dialog = qobject_cast<QWidget*>(sender())) {
        emit dialog_emitted(dialog, command);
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
    const QList<VKT_HOST_DIALOG_REGISTRY::OPEN_DIALOG> open = m_registry->open_dialogs();

    int problems = 0;
    SUBSYSTEMS fresh;
    m_diagnostics->begin();
    for (const QString& file : m_files) {
        if (!load_file(file, &fresh)) {
            ++problems;
        }
    }

    for (const SUBSYSTEM& old : m_registry->subsystems()) {
        if (fresh.find(old.name) != nullptr) {
            continue;
        }
        tinyxml2::XMLDocument empty;
        tinyxml2::XMLElement* element = empty.NewElement(vkt_vocabulary::k_subsystem);
        empty.InsertEndChild(element);
        m_module->add_dialogs(old.name, element, m_dialog_parent);
        m_registry->retire(old.dialogs, nullptr);
        m_console->append(VKT_HOST_CONSOLE::LINE_INFO,
                          QStringLiteral("the subsystem \"%1\" is in no tasks file any more").arg(old.name));
    }
    m_registry->set_subsystems(fresh);
    m_problems = problems;
    reopen(open);
    emit loaded();
    return problems;
}

/*
 * VKT_HOST_TASKS::reopen --
 *	Opens again, reset and where it stood, each dialog of `open` that the
 *	load replaced with a new window, also one that an earlier load had
 *	left out and this one brings back. Once the new window is open the
 *	old one, which the manager no longer reaches, is hidden, and so
 *	deleted: a dialog has one window on screen however often it is
 *	loaded.
 */
void VKT_HOST_TASKS::reopen(const QList<VKT_HOST_DIALOG_REGISTRY::OPEN_DIALOG>& open)
{
    for (const VKT_HOST_DIALOG_REGISTRY::OPEN_DIALOG& dialog : open) {
        QWidget* now = dialog_widget(dialog.subsystem, dialog.id);
        if (now == dialog.widget) {
            continue;
        }
        if (now == nullptr) {
            // Not built yet (on first use) or no longer registered.
            const SUBSYSTEM* subsystem = m_registry->find(dialog.subsystem);
            if (subsystem == nullptr || subsystem->find(dialog.id) == nullptr) {
                continue;
            }
        }
        // The new window opens where the old one stood, before the old one
        // goes, so that one window of the dialog stays on screen.
        if (now == nullptr || !now->isVisible()) {
            if (now != nullptr) {
                now->move(dialog.position);
            }
            show_dialog(dialog.subsystem, dialog.id, true);
            if (now == nullptr && (now = dialog_widget(dialog.subsystem, dialog.id)) != nullptr) {
                now->move(dialog.position);
            }
        }
        if (dialog.widget != nullptr) {
            dialog.widget->hide();
        }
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
bool VKT_HOST_TASKS::load_file(const QString& file, SUBSYSTEMS* subsystems)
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
void VKT_HOST_TASKS::keep_earlier(const QString& name, SUBSYSTEMS* subsystems) const
{
    if (subsystems->find(name) == nullptr) {
        const SUBSYSTEM* earlier = m_registry->find(name);
        if (earlier != nullptr) {
            subsystems->put(*earlier);
        }
    }
}

// The same for every subsystem that the last load registered from `file`.
void VKT_HOST_TASKS::keep_earlier_of_file(const QString& file, SUBSYSTEMS* subsystems) const
{
    for (const SUBSYSTEM& earlier : m_registry->subsystems()) {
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
                                   const QSet<const tinyxml2::XMLElement*>& refused, SUBSYSTEMS* subsystems)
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
        const SUBSYSTEM* replaced = subsystems->find(name);
        if (replaced == nullptr) {
            replaced = m_registry->find(name);
        }
        if (replaced != nullptr) {
            m_registry->retire(replaced->dialogs, &subsystem);
        }
        subsystems->put(subsystem);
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

    // The windows that the manager makes are noted as they come: it deletes
    // what a failed call made before the exception arrives here.
    m_begun.clear();
    m_counting = true;
    m_registering = name;
    m_registering_elements = elements;
    try {
        m_module->add_dialogs(name, element, m_dialog_parent);
    } catch (const ZORP_INTERNAL_ERROR_EXCEPTION& report) {
        const int begun = stop_counting_dialogs();
        // The dialog that failed had been begun; it is the last one.
        const tinyxml2::XMLElement* failed = begun >= 1 && begun <= elements.size() ? elements.at(begun - 1) : element;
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

    const QList<QWidget*> made = dialogs_begun();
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
            m_registry->watch(made.at(i));
            // The module's type is not known here: by the signal's signature.
            connect(made.at(i), SIGNAL(run_cmd(QString)), this, SLOT(forward_emitted(QString)));
        }
        // The manager keeps the later of two dialogs with one id.
        if (QWidget* earlier = subsystem->file_dialog(dialog)) {
            m_registry->retire_widget(earlier);
        }
    }
    return true;
}

// The dialog windows that the manager made during the registration, in the
// order in which they were made.
QList<QWidget*> VKT_HOST_TASKS::dialogs_begun() const
{
    QList<QWidget*> made;
    for (const QPointer<QObject>& child : m_begun) {
        if (child != nullptr && child->parent() == m_dialog_parent
            && child->inherits(vkt_object_names::k_dialog_class)) {
            made.append(static_cast<QWidget*>(child.data()));
        }
    }
    return made;
}

// Ends the count of register_subsystem and returns it.
int VKT_HOST_TASKS::stop_counting_dialogs()
{
    m_counting = false;
    m_registering.clear();
    m_registering_elements.clear();
    return m_begun.size();
}

bool VKT_HOST_TASKS::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_dialog_parent && event->type() == QEvent::ChildAdded) {
        QObject* child = static_cast<QChildEvent*>(event)->child();
        if (child->isWidgetType()) {
            (m_counting ? m_begun : m_unattached).append(child);
        }
    }
    return QObject::eventFilter(watched, event);
}

// The origin of the quiet command running now; during a registration the
// window being built is named by its definition.
VKT_HOST_COMMAND_ORIGIN::ORIGIN VKT_HOST_TASKS::quiet_command_origin() const
{
    if (!m_counting) {
        return m_origin->origin();
    }
    VKT_HOST_COMMAND_ORIGIN::REGISTRATION registration;
    registration.subsystem = m_registering;
    registration.elements = m_registering_elements;
    registration.begun = m_begun.size();
    return m_origin->origin(&registration);
}

// Reports in the console a quiet command that the time limit stopped,
// naming the command and what it ran for.
void VKT_HOST_TASKS::report_stopped_command(const QString& command, const QString& message, int milliseconds)
{
    const VKT_HOST_COMMAND_ORIGIN::ORIGIN origin = quiet_command_origin();
    const QString what = origin.dialog.isEmpty() ? tr("a quiet command")
                                                 : tr("the command of %1 of %2").arg(origin.component, origin.dialog);
    m_console->append(VKT_HOST_CONSOLE::LINE_ERROR,
                      tr("%1 ran longer than %2 s and was stopped (%3): %4")
                          .arg(what, QString::number(milliseconds / 1000.0),
                               message == QLatin1String("time limit exceeded") ? tr("time limit exceeded") : message,
                               command));
}

// A quiet command that Tcl's time limit could not stop: one command of it
// blocked (a program run with exec) until after the time was up.
void VKT_HOST_TASKS::report_overrun_command(const QString& command, qint64 took_milliseconds, int limit_milliseconds)
{
    const VKT_HOST_COMMAND_ORIGIN::ORIGIN origin = quiet_command_origin();
    const QString what = origin.dialog.isEmpty() ? tr("a quiet command")
                                                 : tr("the command of %1 of %2").arg(origin.component, origin.dialog);
    m_console->append(VKT_HOST_CONSOLE::LINE_ERROR,
                      tr("%1 took %2 s, longer than %3 s, and could not be stopped in time (Tcl cannot "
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
    if (message.startsWith(QLatin1String(vkt_object_names::k_combobox_message_prefix))) {
        const VKT_HOST_COMMAND_ORIGIN::ORIGIN origin = quiet_command_origin();
        if (!origin.dialog.isEmpty()) {
            text = tr("%1 of %2: %3").arg(origin.component, origin.dialog, text);
        }
    }
    m_console->append(VKT_HOST_CONSOLE::LINE_WARNING, text);
}
