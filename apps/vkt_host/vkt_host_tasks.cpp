#include "apps/vkt_host/vkt_host_tasks.h"

#include "apps/vkt_host/vkt_host_console.h"
#include "apps/vkt_host/vkt_host_module.h"
#include "apps/vkt_host/vkt_host_tcl.h"

#include "host/zorp_internal_error.h"
#include "omba/vkt/vkt_vocabulary.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEvent>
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
{
    if (m_tcl != nullptr) {
        connect(m_tcl, &VKT_HOST_TCL::quiet_post_stopped, this, &VKT_HOST_TASKS::report_stopped_command);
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
 *	Sources the files' Tcl files. Dialog windows that the manager can no
 *	longer reach are deleted, at once when hidden, otherwise when they are
 *	next hidden. Emits loaded().
 */
int VKT_HOST_TASKS::load()
{
    int problems = 0;
    QList<SUBSYSTEM> fresh;
    QStringList seen;
    for (const QString& file : m_files) {
        if (!load_file(file, &fresh, &seen)) {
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
    emit loaded();
    return problems;
}

/*
 * VKT_HOST_TASKS::load_file --
 *	Reads one tasks file, sources its Tcl file and registers each of its
 *	subsystems into *subsystems.
 *
 * Results:
 *	False when anything was reported. A file that does not parse keeps
 *	the subsystems that it registered before; so does a subsystem whose
 *	definitions the module rejected.
 */
bool VKT_HOST_TASKS::load_file(const QString& file, QList<SUBSYSTEM>* subsystems, QStringList* seen)
{
    auto keep_earlier = [&](const QString& name) {
        if (find(*subsystems, name) == nullptr) {
            const SUBSYSTEM* earlier = find(m_subsystems, name);
            if (earlier != nullptr) {
                subsystems->append(*earlier);
            }
        }
    };
    auto keep_earlier_of_file = [&]() {
        for (const SUBSYSTEM& earlier : m_subsystems) {
            if (earlier.file == file) {
                keep_earlier(earlier.name);
            }
        }
    };

    tinyxml2::XMLDocument document;
    if (document.LoadFile(QFile::encodeName(file).constData()) != tinyxml2::XML_SUCCESS) {
        m_console->append(VKT_HOST_CONSOLE::LINE_ERROR,
                          located(file, document.ErrorLineNum(),
                                  QStringLiteral("cannot read the tasks file: %1").arg(utf8(document.ErrorStr()))));
        keep_earlier_of_file();
        return false;
    }
    tinyxml2::XMLElement* root = document.RootElement();
    if (root == nullptr || !has_name(root, vkt_vocabulary::k_tasks)) {
        m_console->append(VKT_HOST_CONSOLE::LINE_ERROR,
                          located(file, root != nullptr ? root->GetLineNum() : 0,
                                  QStringLiteral("the root element is <%1>; a tasks file holds <tasks>")
                                      .arg(root != nullptr ? utf8(root->Value()) : QString())));
        keep_earlier_of_file();
        return false;
    }

    bool clean = true;
    const QString source = utf8(root->Attribute(vkt_vocabulary::k_source));
    if (!source.isEmpty()) {
        const QString path = QFileInfo(file).absoluteDir().absoluteFilePath(source);
        clean = m_tcl->source_file(path) && clean;
    }

    for (tinyxml2::XMLElement* child = root->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement()) {
        if (!has_name(child, vkt_vocabulary::k_subsystem)) {
            continue;
        }
        const QString name = utf8(child->Attribute(vkt_vocabulary::k_name));
        if (name.isEmpty()) {
            m_console->append(VKT_HOST_CONSOLE::LINE_ERROR,
                              located(file, child->GetLineNum(), QStringLiteral("a <subsystem> needs a name")));
            clean = false;
            continue;
        }

        SUBSYSTEM subsystem;
        if (!register_subsystem(name, child, file, &subsystem)) {
            keep_earlier(name);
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
        if (seen->contains(name)) {
            m_console->append(VKT_HOST_CONSOLE::LINE_INFO,
                              located(file, child->GetLineNum(),
                                      QStringLiteral("the subsystem \"%1\" replaces the one read before").arg(name)));
        }
        seen->append(name);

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
 * VKT_HOST_TASKS::report_stopped_command --
 *	Reports in the console a quiet command that the time limit stopped,
 *	naming the command and, as far as the application can tell from
 *	outside the module, its dialog and combo box. While a dialog is being
 *	built, its window is the newest dialog that is hidden and not yet
 *	filed, and the command is that of its last combo box, since the module
 *	fills each combo box as soon as it has laid it out. Later a command
 *	runs for something done in an open dialog (the one with the keyboard
 *	focus, else the current one): the command of one of its combo boxes,
 *	which only the command itself tells apart, or that of a field's name
 *	picker while the picker's window is up.
 */
void VKT_HOST_TASKS::report_stopped_command(const QString& command, const QString& message, int milliseconds)
{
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

    QString what = QStringLiteral("a quiet command");
    if (dialog != nullptr) {
        // "Title" (subsystem/id), as far as each is known.
        const QString title = dialog->windowTitle();
        const QString filed = filed_as(dialog);
        QString name = title.isEmpty() ? filed : QStringLiteral("\"%1\"").arg(title);
        if (!title.isEmpty() && !filed.isEmpty()) {
            name += QStringLiteral(" (%1)").arg(filed);
        }
        const QString of_dialog =
            name.isEmpty() ? QStringLiteral("a dialog being registered") : QStringLiteral("the dialog ") + name;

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
            what = QStringLiteral("the command of the combo box \"%1\" of %2").arg(caption, of_dialog);
        } else if (dialog->findChild<QWidget*>(QStringLiteral("lom_stev_picker")) != nullptr) {
            what = QStringLiteral("the command of the name picker of ") + of_dialog;
        } else {
            what = QStringLiteral("the command of a combo box of ") + of_dialog;
        }
    }
    m_console->append(VKT_HOST_CONSOLE::LINE_ERROR,
                      QStringLiteral("%1 ran longer than %2 s and was stopped (%3): %4")
                          .arg(what, QString::number(milliseconds / 1000.0), message, command));
}
