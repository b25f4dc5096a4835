// SPDX-License-Identifier: BSD-3-Clause
#include "apps/vkt_host/vkt_host_window.h"

#include "apps/vkt_host/vkt_host_accessible_viewport.h"
#include "apps/vkt_host/vkt_host_application.h"
#include "apps/vkt_host/vkt_host_combobox_watch.h"
#include "apps/vkt_host/vkt_host_commands.h"
#include "apps/vkt_host/vkt_host_console.h"
#include "apps/vkt_host/vkt_host_focus_frame.h"
#include "apps/vkt_host/vkt_host_help.h"
#include "apps/vkt_host/vkt_host_module.h"
#include "apps/vkt_host/vkt_host_snapshot.h"
#include "apps/vkt_host/vkt_host_tasks.h"
#include "apps/vkt_host/vkt_host_tasks_tree.h"
#include "apps/vkt_host/vkt_host_tcl.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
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

}  // namespace

VKT_HOST_WINDOW::VKT_HOST_WINDOW(VKT_HOST_MODULE* module, QWidget* parent)
    : QMainWindow(parent)
    , m_module(module)
{
    setObjectName(QStringLiteral("vkt_host_window"));
    setWindowTitle(QStringLiteral("vkt_host"));
    VKT_HOST_ACCESSIBLE_VIEWPORT::install();

    m_tree = new VKT_HOST_TASKS_TREE(this);
    m_tree->setObjectName(QStringLiteral("vkt_host_tasks_tree"));
    m_tree->setColumnCount(2);
    m_tree->setHeaderLabels({tr("Subsystem / dialog"), tr("Title")});
    m_tree->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_tree->setRootIsDecorated(true);
    m_tree->setUniformRowHeights(true);
    m_tree->setAccessibleName(tr("Tasks"));
    m_tree->setAccessibleDescription(tr("The subsystems and their dialogs; Enter opens a dialog"));
    // itemActivated covers the double-click and Enter (and the platform's
    // other ways of activating an item) with one signal. Enter on a
    // subsystem row is taken before it (eventFilter), since the tree's
    // double-click already expands and collapses.
    connect(m_tree, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item, int) { open_item(item); });
    m_tree->installEventFilter(this);

    m_console = new VKT_HOST_CONSOLE(this);
    m_tcl = new VKT_HOST_TCL(m_console, this);
    connect(m_tcl, &VKT_HOST_TCL::exit_requested, this, [](int code) { QCoreApplication::exit(code); });
    connect(m_console, &VKT_HOST_CONSOLE::command_entered, this,
            [this](const QString& command) { m_tcl->run_command(command); });

    m_tasks = new VKT_HOST_TASKS(
        m_module, m_tcl, m_console, this, [this](const QString& text) { report(text); }, this);
    connect(m_tasks, &VKT_HOST_TASKS::loaded, this, &VKT_HOST_WINDOW::rebuild_tree);
    connect(m_tasks, &VKT_HOST_TASKS::dialog_emitted, this, &VKT_HOST_WINDOW::reopen_failed_dialog);

    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(m_tree);
    splitter->addWidget(m_console);
    splitter->setStretchFactor(0, 2);
    splitter->setStretchFactor(1, 3);
    setCentralWidget(splitter);

    QMenu* file_menu = menuBar()->addMenu(tr("&File"));
    m_open_action = file_menu->addAction(tr("&Open..."), this, &VKT_HOST_WINDOW::choose_tasks_file);
    m_open_action->setObjectName(QStringLiteral("vkt_host_open"));
    m_open_action->setShortcut(QKeySequence::Open);
    m_open_action->setStatusTip(tr("Add a tasks file and register its dialogs"));
    m_reload_action = file_menu->addAction(tr("&Reload"), this, &VKT_HOST_WINDOW::reload);
    m_reload_action->setObjectName(QStringLiteral("vkt_host_reload"));
    m_reload_action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    m_reload_action->setStatusTip(tr("Register the tasks files again"));
    file_menu->addSeparator();
    QAction* quit = file_menu->addAction(tr("&Quit"), this, &QWidget::close);
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

    QMenu* console_menu = menuBar()->addMenu(tr("&Console"));
    m_clear_action = console_menu->addAction(tr("&Clear"), m_console, &VKT_HOST_CONSOLE::clear);
    m_clear_action->setObjectName(QStringLiteral("vkt_host_clear"));
    m_clear_action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    m_clear_action->setStatusTip(tr("Empty the console's output"));

    QMenu* help_menu = menuBar()->addMenu(tr("&Help"));
    m_about_action = help_menu->addAction(tr("&About vkt_host"), this, &VKT_HOST_WINDOW::show_about);
    m_about_action->setObjectName(QStringLiteral("vkt_host_about"));

    // The application does not link the module, so VKT_MANAGER's type is
    // not known here (manager() is a plain QObject) and a member-pointer
    // connect cannot name its signal: the connection goes through the
    // meta-object, by the signal's normalized signature.
    if (m_module->manager() != nullptr) {
        connect(m_module->manager(), SIGNAL(run_cmd(QString)), this, SLOT(run_emitted_command(QString)));
    }
    vkt_host_create_commands(m_tcl, m_tasks, this);
    m_tcl->create_command(QStringLiteral("::vkt_host::clear"),
                          [this](Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
                              if (objc != 1) {
                                  Tcl_WrongNumArgs(interp, 1, objv, "");
                                  return TCL_ERROR;
                              }
                              m_console->clear();
                              return TCL_OK;
                          });
    m_help = new VKT_HOST_HELP(m_tasks, this);
    new VKT_HOST_COMBOBOX_WATCH(m_tasks, m_console, this);
    // The focus frame lies around the focused widget: the tree and the
    // console keep that much room from the window's edges.
    const auto* focus_frame = new VKT_HOST_FOCUS_FRAME(this);
    const int room = focus_frame->width();
    splitter->setContentsMargins(room, room, room, room);
    resize(960, 680);
    fit_to_screen();
    m_tree->setFocus();
}

VKT_HOST_WINDOW::~VKT_HOST_WINDOW() = default;

QTreeWidget* VKT_HOST_WINDOW::tree() const
{
    return m_tree;
}

// The size is in Qt's pixels, so a scale factor (QT_SCALE_FACTOR, a
// high-resolution screen) shrinks the room and the window with it, and the
// console input and the status bar stay on the screen. Without a display the
// offscreen platform's screen is a fiction, and the pictures made there keep
// the window's own size.
void VKT_HOST_WINDOW::fit_to_screen()
{
    QScreen* screen = this->screen();
    if (screen == nullptr || !VKT_HOST_APPLICATION::has_display()) {
        return;
    }
    const QRect available = screen->availableGeometry();
    // The frame is not known before the window is shown: a title bar and
    // borders of this size are what common window managers draw.
    const QSize frame(16, 48);
    const QSize room = (available.size() - frame).expandedTo(QSize(1, 1));
    resize(size().boundedTo(room));
    const QSize outer = size() + frame;
    move(available.x() + qMax(0, (available.width() - outer.width()) / 2),
         available.y() + qMax(0, (available.height() - outer.height()) / 2));
}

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

// A failure is kept until the tasks object names the dialog that emitted
// the command (reopen_failed_dialog), which comes right after this.
void VKT_HOST_WINDOW::run_emitted_command(const QString& command)
{
    m_console->add_to_history(command);
    QString result;
    const int code = m_tcl->run_command(command, true, &result);
    if (code != TCL_OK && !m_tcl->is_exit_requested()) {
        m_failed = FAILED_COMMAND{command, result};
    } else {
        m_failed = FAILED_COMMAND();
    }
}

// Not reset, so that what the user entered is there to be corrected.
void VKT_HOST_WINDOW::reopen_failed_dialog(QWidget* dialog, const QString& command)
{
    const FAILED_COMMAND failed = m_failed;
    m_failed = FAILED_COMMAND();
    QString subsystem;
    QString id;
    if (failed.command.isNull() || failed.command != command || !m_tasks->locate(dialog, &subsystem, &id)) {
        return;
    }
    m_tasks->show_dialog(subsystem, id, false);
    dialog->raise();
    dialog->activateWindow();
    m_console->append(VKT_HOST_CONSOLE::LINE_INFO,
                      tr("the dialog \"%1\" is open again as it was, so that its values can be corrected")
                          .arg(id.isEmpty() ? tr("(no id)") : id));
    if (VKT_HOST_APPLICATION::has_display()) {
        auto* box = new QMessageBox(QMessageBox::Warning, tr("Command failed"),
                                    tr("The dialog's command failed:\n%1").arg(failed.error), QMessageBox::Ok, dialog);
        box->setObjectName(QStringLiteral("vkt_host_failure_box"));
        box->setInformativeText(tr("Correct the values and press OK again."));
        box->setDetailedText(command);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setWindowModality(Qt::WindowModal);
        box->show();
    }
}

void VKT_HOST_WINDOW::add_tasks_file(const QString& file)
{
    const QString added = QFileInfo(file).absoluteFilePath();
    QStringList files = m_tasks->files();
    bool known = false;
    for (const QString& existing : files) {
        known = known || QFileInfo(existing).absoluteFilePath() == added;
    }
    if (!known) {
        files.append(added);
        m_tasks->set_files(files);
    }
    reload();
}

void VKT_HOST_WINDOW::choose_tasks_file()
{
    const QString folder = m_tasks->files().isEmpty() ? QDir::currentPath()
                                                      : QFileInfo(m_tasks->files().last()).absolutePath();
    const QString file = QFileDialog::getOpenFileName(this, tr("Open Tasks File"), folder,
                                                      tr("Tasks files (*.xml);;All files (*)"));
    if (!file.isEmpty()) {
        add_tasks_file(file);
    }
}

QString VKT_HOST_WINDOW::about_text() const
{
    int major = 0;
    int minor = 0;
    int patch = 0;
    Tcl_GetVersion(&major, &minor, &patch, nullptr);
    return tr("vkt_host %1\n\nThe host application of omba_vkt: the dialogs of the tasks files, the host's Tcl "
              "interpreter and a console.\n\nModule: ::morvane::vkt %2\nQt: %3\nTcl: %4")
        .arg(QCoreApplication::applicationVersion(),
             m_module->version().isEmpty() ? tr("not loaded") : m_module->version(), QString::fromLatin1(qVersion()),
             QStringLiteral("%1.%2.%3").arg(major).arg(minor).arg(patch));
}

// Not modal: the console stays usable while the box is open.
void VKT_HOST_WINDOW::show_about()
{
    auto* box = new QMessageBox(QMessageBox::Information, tr("About vkt_host"), about_text(), QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("vkt_host_about_box"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->show();
}

// Enter on a subsystem row expands or collapses it; on a dialog row it goes
// on to the tree, which activates the item.
bool VKT_HOST_WINDOW::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_tree && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        QTreeWidgetItem* item = m_tree->current_row();
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && item != nullptr
            && !item->data(0, ROLE_IS_DIALOG).toBool()) {
            item->setExpanded(!item->isExpanded());
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// A closed dialog opens reset to its defaults; its pin keeps its state,
// which is not one of the dialog's values.
void VKT_HOST_WINDOW::open_item(QTreeWidgetItem* item)
{
    if (item == nullptr || !item->data(0, ROLE_IS_DIALOG).toBool()) {
        return;
    }
    const QString subsystem = item->data(0, ROLE_SUBSYSTEM).toString();
    const QString id = item->data(0, ROLE_ID).toString();
    QWidget* open = m_tasks->dialog_widget(subsystem, id);
    // A dialog that is open already is only brought to the front: what the
    // person typed into it stays.
    if (open == nullptr || !open->isVisible()) {
        m_tasks->show_dialog(subsystem, id, true);
    }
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
    if (QTreeWidgetItem* current = m_tree->current_row()) {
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
            child->setToolTip(
                0, QStringLiteral("%1:%2").arg(QFileInfo(subsystem.file).fileName(), QString::number(dialog.line)));
            if (first_dialog == nullptr) {
                first_dialog = child;
            }
            if (subsystem.name == current_subsystem && dialog.id == current_id) {
                make_current = child;
            }
        }
        top->setExpanded(true);
    }
    m_tree->set_current_row(make_current != nullptr ? make_current : first_dialog);
    statusBar()->showMessage(tr("%1 in %2 from %3")
                                 .arg(tr("%n dialog(s)", nullptr, m_tasks->dialog_count()),
                                      tr("%n subsystem(s)", nullptr, int(m_tasks->subsystems().size())),
                                      tr("%n tasks file(s)", nullptr, int(m_tasks->files().size()))));
}

bool VKT_HOST_WINDOW::write_screenshots(const QString& folder)
{
    bool written = true;
    auto save = [&](QWidget* widget, const QString& name) {
        const QString path = QDir(folder).absoluteFilePath(name);
        if (vkt_host_save_png(widget, path)) {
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
    // A copy: showing a dialog built on first use files its window.
    const QList<VKT_HOST_TASKS::SUBSYSTEM> subsystems = m_tasks->subsystems();
    for (const VKT_HOST_TASKS::SUBSYSTEM& subsystem : subsystems) {
        for (const VKT_HOST_TASKS::DIALOG& dialog : subsystem.dialogs) {
            m_tasks->show_dialog(subsystem.name, dialog.id, true);
            // Built just now when the module builds on first use.
            QWidget* widget = m_tasks->dialog_widget(subsystem.name, dialog.id);
            if (widget == nullptr) {
                continue;
            }
            save(widget, vkt_host_picture_name(subsystem.name, dialog.id));
            widget->hide();
        }
    }
    return written;
}
