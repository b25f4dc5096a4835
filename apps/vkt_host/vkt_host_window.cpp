#include "apps/vkt_host/vkt_host_window.h"

#include "apps/vkt_host/vkt_host_application.h"
#include "apps/vkt_host/vkt_host_console.h"
#include "apps/vkt_host/vkt_host_module.h"
#include "apps/vkt_host/vkt_host_tasks.h"
#include "apps/vkt_host/vkt_host_tcl.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QSplitter>
#include <QStatusBar>
#include <QTreeWidget>

#include <tcl.h>

namespace {

enum ITEM_ROLE
{
    ROLE_SUBSYSTEM = Qt::UserRole,
    ROLE_ID,
    ROLE_IS_DIALOG,
};

Tcl_Obj* tcl_text(const QString& text)
{
    return Tcl_NewStringObj(text.toUtf8().constData(), -1);
}

int tcl_error(Tcl_Interp* interp, const QString& message)
{
    Tcl_SetObjResult(interp, tcl_text(message));
    return TCL_ERROR;
}

QString word(Tcl_Obj* object)
{
    return QString::fromUtf8(Tcl_GetString(object));
}

// The input widget in the form row whose caption reads `caption`: a line
// edit, a combo box, or a check box (whose own text is its caption); else
// the dialog's button with that text.
QWidget* find_input(QWidget* dialog, const QString& caption)
{
    for (QFormLayout* form : dialog->findChildren<QFormLayout*>()) {
        for (int row = 0; row < form->rowCount(); ++row) {
            QLayoutItem* label_item = form->itemAt(row, QFormLayout::LabelRole);
            QLayoutItem* field_item = form->itemAt(row, QFormLayout::FieldRole);
            if (field_item == nullptr) {
                field_item = form->itemAt(row, QFormLayout::SpanningRole);
            }
            QWidget* field = field_item != nullptr ? field_item->widget() : nullptr;
            if (field == nullptr) {
                continue;
            }
            const auto* label = label_item != nullptr ? qobject_cast<QLabel*>(label_item->widget()) : nullptr;
            const auto* button = qobject_cast<QAbstractButton*>(field);
            const bool matches = (label != nullptr && label->text() == caption) ||
                                 (label == nullptr && button != nullptr && button->text() == caption);
            if (!matches) {
                continue;
            }
            if (qobject_cast<QLineEdit*>(field) != nullptr || qobject_cast<QComboBox*>(field) != nullptr ||
                button != nullptr) {
                return field;
            }
            if (auto* line = field->findChild<QLineEdit*>()) {
                return line;
            }
            return field;
        }
    }
    // Not a row of the form: one of the dialog's own buttons ("OK", "Cancel").
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
        if (button->text() == caption && button->isVisible()) {
            return button;
        }
    }
    return nullptr;
}

// A file name part made of letters, digits, "-" and "_" only.
QString file_part(const QString& text, const QString& fallback)
{
    QString part;
    for (const QChar c : text) {
        part += (c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_')) ? c : QLatin1Char('_');
    }
    return part.isEmpty() ? fallback : part;
}

}  // namespace

VKT_HOST_WINDOW::VKT_HOST_WINDOW(VKT_HOST_MODULE* module, QWidget* parent)
    : QMainWindow(parent)
    , m_module(module)
{
    setObjectName(QStringLiteral("vkt_host_window"));
    setWindowTitle(QStringLiteral("vkt_host"));

    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("vkt_host_tasks_tree"));
    m_tree->setColumnCount(2);
    m_tree->setHeaderLabels({tr("Subsystem / dialog"), tr("Title")});
    m_tree->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_tree->setRootIsDecorated(true);
    m_tree->setUniformRowHeights(true);
    // itemActivated covers the double-click and Enter (and the platform's
    // other ways of activating an item) with one signal.
    connect(m_tree, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item, int) { open_item(item); });

    m_console = new VKT_HOST_CONSOLE(this);
    m_tcl = new VKT_HOST_TCL(m_console, this);
    connect(m_tcl, &VKT_HOST_TCL::exit_requested, this, [](int code) { QCoreApplication::exit(code); });
    connect(m_console, &VKT_HOST_CONSOLE::command_entered, this,
            [this](const QString& command) { m_tcl->run_command(command); });

    m_tasks = new VKT_HOST_TASKS(m_module, m_tcl, m_console, this, [this](const QString& text) { report(text); },
                                 this);
    connect(m_tasks, &VKT_HOST_TASKS::loaded, this, &VKT_HOST_WINDOW::rebuild_tree);

    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(m_tree);
    splitter->addWidget(m_console);
    splitter->setStretchFactor(0, 2);
    splitter->setStretchFactor(1, 3);
    setCentralWidget(splitter);

    QMenu* file_menu = menuBar()->addMenu(tr("&File"));
    m_reload_action = file_menu->addAction(tr("&Reload"), this, &VKT_HOST_WINDOW::reload);
    m_reload_action->setObjectName(QStringLiteral("vkt_host_reload"));
    m_reload_action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    m_reload_action->setStatusTip(tr("Register the tasks files again"));
    file_menu->addSeparator();
    QAction* quit = file_menu->addAction(tr("&Quit"), this, &QWidget::close);
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

    if (m_module->manager() != nullptr) {
        connect(m_module->manager(), SIGNAL(run_cmd(QString)), this, SLOT(run_emitted_command(QString)));
    }
    create_commands();
    resize(960, 680);
    m_tree->setFocus();
}

VKT_HOST_WINDOW::~VKT_HOST_WINDOW() = default;

void VKT_HOST_WINDOW::report(const QString& report)
{
    m_console->append(VKT_HOST_CONSOLE::LINE_REPORT, report);
    if (VKT_HOST_APPLICATION::has_display()) {
        auto* box = new QMessageBox(QMessageBox::Warning, tr("Internal error"), report, QMessageBox::Ok, this);
        box->setObjectName(QStringLiteral("vkt_host_report_box"));
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setModal(false);
        box->show();
    }
}

void VKT_HOST_WINDOW::reload()
{
    m_console->append(VKT_HOST_CONSOLE::LINE_INFO,
                      tr("registering %1").arg(m_tasks->files().join(QStringLiteral(", "))));
    m_tasks->load();
}

void VKT_HOST_WINDOW::run_emitted_command(const QString& command)
{
    m_tcl->run_command(command, true);
}

void VKT_HOST_WINDOW::open_item(QTreeWidgetItem* item)
{
    if (item == nullptr || !item->data(0, ROLE_IS_DIALOG).toBool()) {
        return;
    }
    const QString subsystem = item->data(0, ROLE_SUBSYSTEM).toString();
    const QString id = item->data(0, ROLE_ID).toString();
    m_module->show_dialog(subsystem, id, true);
    if (QWidget* dialog = m_tasks->dialog_widget(subsystem, id)) {
        dialog->raise();
        dialog->activateWindow();
    }
}

// The tree shows what is registered now; the item that was current stays
// current when it is still there, otherwise the first dialog is.
void VKT_HOST_WINDOW::rebuild_tree()
{
    QString current_subsystem;
    QString current_id;
    if (QTreeWidgetItem* current = m_tree->currentItem()) {
        current_subsystem = current->data(0, ROLE_SUBSYSTEM).toString();
        current_id = current->data(0, ROLE_ID).toString();
    }
    m_tree->clear();
    QTreeWidgetItem* make_current = nullptr;
    QTreeWidgetItem* first_dialog = nullptr;
    for (const VKT_HOST_TASKS::SUBSYSTEM& subsystem : m_tasks->subsystems()) {
        auto* top = new QTreeWidgetItem(m_tree, {subsystem.name, QString()});
        QFont bold = top->font(0);
        bold.setBold(true);
        top->setFont(0, bold);
        top->setData(0, ROLE_SUBSYSTEM, subsystem.name);
        top->setData(0, ROLE_IS_DIALOG, false);
        top->setToolTip(0, QDir::toNativeSeparators(subsystem.file));
        for (const VKT_HOST_TASKS::DIALOG& dialog : subsystem.dialogs) {
            auto* child = new QTreeWidgetItem(top, {dialog.id.isEmpty() ? tr("(no id)") : dialog.id, dialog.title});
            child->setData(0, ROLE_SUBSYSTEM, subsystem.name);
            child->setData(0, ROLE_ID, dialog.id);
            child->setData(0, ROLE_IS_DIALOG, true);
            child->setToolTip(0, QStringLiteral("%1:%2").arg(QFileInfo(subsystem.file).fileName(), QString::number(dialog.line)));
            if (first_dialog == nullptr) {
                first_dialog = child;
            }
            if (subsystem.name == current_subsystem && dialog.id == current_id) {
                make_current = child;
            }
        }
        top->setExpanded(true);
    }
    m_tree->setCurrentItem(make_current != nullptr ? make_current : first_dialog);
    auto count = [](int n, const QString& one, const QString& many) {
        return QStringLiteral("%1 %2").arg(n).arg(n == 1 ? one : many);
    };
    statusBar()->showMessage(tr("%1 in %2 from %3")
                                 .arg(count(m_tasks->dialog_count(), tr("dialog"), tr("dialogs")),
                                      count(m_tasks->subsystems().size(), tr("subsystem"), tr("subsystems")),
                                      count(m_tasks->files().size(), tr("tasks file"), tr("tasks files"))));
}

bool VKT_HOST_WINDOW::write_screenshots(const QString& folder)
{
    bool written = true;
    auto save = [&](QWidget* widget, const QString& name) {
        QCoreApplication::processEvents();
        const QString path = QDir(folder).absoluteFilePath(name);
        if (widget->grab().save(path, "PNG")) {
            m_console->append(VKT_HOST_CONSOLE::LINE_INFO, tr("wrote %1").arg(path));
        } else {
            m_console->append(VKT_HOST_CONSOLE::LINE_ERROR, tr("cannot write %1").arg(path));
            written = false;
        }
    };
    if (!QDir().mkpath(folder)) {
        m_console->append(VKT_HOST_CONSOLE::LINE_ERROR, tr("cannot make the folder %1").arg(folder));
        return false;
    }
    show();
    save(this, QStringLiteral("vkt_host.png"));
    for (const VKT_HOST_TASKS::SUBSYSTEM& subsystem : m_tasks->subsystems()) {
        for (const VKT_HOST_TASKS::DIALOG& dialog : subsystem.dialogs) {
            m_module->show_dialog(subsystem.name, dialog.id, true);
            QWidget* widget = dialog.widget;
            if (widget == nullptr) {
                continue;
            }
            save(widget, QStringLiteral("%1_%2.png")
                             .arg(file_part(subsystem.name, QStringLiteral("subsystem")),
                                  file_part(dialog.id, QStringLiteral("dialog"))));
            widget->hide();
        }
    }
    return written;
}

QWidget* VKT_HOST_WINDOW::current_dialog_or_error(Tcl_Interp* interp) const
{
    QWidget* dialog = m_tasks->current_dialog();
    if (dialog == nullptr) {
        tcl_error(interp, QStringLiteral("no dialog is open"));
    }
    return dialog;
}

// The ::vkt_host:: commands described in the header.
void VKT_HOST_WINDOW::create_commands()
{
    m_tcl->create_command(QStringLiteral("::vkt_host::dialogs"), [this](Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
        if (objc != 1) {
            Tcl_WrongNumArgs(interp, 1, objv, nullptr);
            return TCL_ERROR;
        }
        Tcl_Obj* list = Tcl_NewListObj(0, nullptr);
        for (const VKT_HOST_TASKS::SUBSYSTEM& subsystem : m_tasks->subsystems()) {
            for (const VKT_HOST_TASKS::DIALOG& dialog : subsystem.dialogs) {
                Tcl_Obj* pair[2] = {tcl_text(subsystem.name), tcl_text(dialog.id)};
                Tcl_ListObjAppendElement(interp, list, Tcl_NewListObj(2, pair));
            }
        }
        Tcl_SetObjResult(interp, list);
        return TCL_OK;
    });

    auto press = [this](const char* button_name) {
        return [this, button_name](Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
            if (objc != 1) {
                Tcl_WrongNumArgs(interp, 1, objv, nullptr);
                return TCL_ERROR;
            }
            QWidget* dialog = current_dialog_or_error(interp);
            if (dialog == nullptr) {
                return TCL_ERROR;
            }
            auto* button = dialog->findChild<QAbstractButton*>(QString::fromLatin1(button_name));
            if (button == nullptr) {
                return tcl_error(interp, QStringLiteral("the dialog has no button %1").arg(QString::fromLatin1(button_name)));
            }
            button->click();
            return TCL_OK;
        };
    };
    m_tcl->create_command(QStringLiteral("::vkt_host::ok"), press("m_ok_button"));
    m_tcl->create_command(QStringLiteral("::vkt_host::cancel"), press("m_close_button"));

    m_tcl->create_command(QStringLiteral("::vkt_host::preview"), [this](Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
        if (objc != 1) {
            Tcl_WrongNumArgs(interp, 1, objv, nullptr);
            return TCL_ERROR;
        }
        QWidget* dialog = current_dialog_or_error(interp);
        if (dialog == nullptr) {
            return TCL_ERROR;
        }
        auto* line = dialog->findChild<QLineEdit*>(QStringLiteral("tcl_command_line_edit"));
        Tcl_SetObjResult(interp, tcl_text(line != nullptr ? line->text() : QString()));
        return TCL_OK;
    });

    m_tcl->create_command(QStringLiteral("::vkt_host::items"), [this](Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
        if (objc != 2) {
            Tcl_WrongNumArgs(interp, 1, objv, "caption");
            return TCL_ERROR;
        }
        QWidget* dialog = current_dialog_or_error(interp);
        if (dialog == nullptr) {
            return TCL_ERROR;
        }
        auto* combo = qobject_cast<QComboBox*>(find_input(dialog, word(objv[1])));
        if (combo == nullptr) {
            return tcl_error(interp, QStringLiteral("no combo box \"%1\" in the dialog").arg(word(objv[1])));
        }
        Tcl_Obj* list = Tcl_NewListObj(0, nullptr);
        for (int i = 0; i < combo->count(); ++i) {
            Tcl_ListObjAppendElement(interp, list, tcl_text(combo->itemText(i)));
        }
        Tcl_SetObjResult(interp, list);
        return TCL_OK;
    });

    m_tcl->create_command(QStringLiteral("::vkt_host::geometry"), [this](Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
        if (objc != 2) {
            Tcl_WrongNumArgs(interp, 1, objv, "caption");
            return TCL_ERROR;
        }
        QWidget* dialog = current_dialog_or_error(interp);
        if (dialog == nullptr) {
            return TCL_ERROR;
        }
        QWidget* input = find_input(dialog, word(objv[1]));
        if (input == nullptr) {
            return tcl_error(interp, QStringLiteral("no row \"%1\" in the dialog").arg(word(objv[1])));
        }
        const QPoint origin = input->mapTo(dialog, QPoint(0, 0));
        Tcl_SetObjResult(interp, tcl_text(QStringLiteral("%1 %2 %3 %4")
                                              .arg(origin.x())
                                              .arg(origin.y())
                                              .arg(input->width())
                                              .arg(input->height())));
        return TCL_OK;
    });

    m_tcl->create_command(QStringLiteral("::vkt_host::screenshot"), [this](Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
        const bool whole_window = objc == 3 && word(objv[2]) == QLatin1String("-window");
        if (objc < 2 || objc > 3 || (objc == 3 && !whole_window)) {
            Tcl_WrongNumArgs(interp, 1, objv, "file ?-window?");
            return TCL_ERROR;
        }
        QWidget* widget = whole_window ? this : current_dialog_or_error(interp);
        if (widget == nullptr) {
            return TCL_ERROR;
        }
        const QString path = QFileInfo(word(objv[1])).absoluteFilePath();
        QDir().mkpath(QFileInfo(path).absolutePath());
        QCoreApplication::processEvents();
        if (!widget->grab().save(path, "PNG")) {
            return tcl_error(interp, QStringLiteral("cannot write %1").arg(path));
        }
        Tcl_SetObjResult(interp, tcl_text(path));
        return TCL_OK;
    });
}
