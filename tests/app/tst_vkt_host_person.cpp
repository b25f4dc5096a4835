// vkt_host as a person uses it with the keyboard: opening a dialog that is
// open already, Help and F1, the console's Clear and its error trace, a
// combo box whose command failed, and where the focus shows. Keys go
// through the application object, as in vkt_host.

#include "apps/vkt_host/vkt_host_application.h"
#include "apps/vkt_host/vkt_host_console.h"
#include "apps/vkt_host/vkt_host_console_input.h"
#include "apps/vkt_host/vkt_host_module.h"
#include "apps/vkt_host/vkt_host_tasks.h"
#include "apps/vkt_host/vkt_host_tcl.h"
#include "apps/vkt_host/vkt_host_window.h"

#include "host/wexl.h"
#include "tests/support/vkt_host_setup.h"

#include <QAbstractButton>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <tcl.h>

#include <cstdio>
#include <memory>

namespace {

VKT_HOST_MODULE* s_module = nullptr;

void write_file(const QString& path, const QByteArray& text)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    file.write(text);
}

// The line edit of the dialog's first field (the preview line is not one).
QLineEdit* field_line(QWidget* dialog)
{
    for (QLineEdit* line : dialog->findChildren<QLineEdit*>()) {
        if (line->objectName() != QLatin1String("tcl_command_line_edit")) {
            return line;
        }
    }
    return nullptr;
}

// The tree's row of the dialog `id`.
QTreeWidgetItem* dialog_row(QTreeWidget* tree, const QString& id)
{
    const QList<QTreeWidgetItem*> rows = tree->findItems(id, Qt::MatchExactly | Qt::MatchRecursive, 0);
    return rows.isEmpty() ? nullptr : rows.first();
}

}  // namespace

class TST_VKT_HOST_PERSON : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void enter_on_an_open_dialog_raises_it_unchanged();

private:
    QString path(const QString& name) const { return m_folder->filePath(name); }
    void load(const QByteArray& dialogs);
    QWidget* dialog(const QString& id) const
    {
        return m_window->tasks()->dialog_widget(QStringLiteral("person"), id);
    }

    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<VKT_HOST_WINDOW> m_window;
};

void TST_VKT_HOST_PERSON::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    m_window = std::make_unique<VKT_HOST_WINDOW>(s_module);
    m_window->console()->set_echo_to_stdout(false);
    static_cast<VKT_HOST_APPLICATION*>(qApp)->set_reporter(
        [this](const QString& report) { m_window->report(report); });
}

void TST_VKT_HOST_PERSON::cleanup()
{
    static_cast<VKT_HOST_APPLICATION*>(qApp)->set_reporter(nullptr);
    wexl_set_quiet_post_time_limit(5000);
    m_window.reset();
    m_folder.reset();
}

// One subsystem "person" holding `dialogs`, registered.
void TST_VKT_HOST_PERSON::load(const QByteArray& dialogs)
{
    write_file(path("tasks.xml"), "<tasks>\n<subsystem name=\"person\">\n" + dialogs + "</subsystem>\n</tasks>\n");
    m_window->tasks()->set_files({path("tasks.xml")});
    m_window->reload();
}

// Enter on the row of an open dialog brings it forward as it is, what was
// typed and the pin included; once closed, Enter opens it reset, and the
// pin, which is no value of the command, stays as it was.
void TST_VKT_HOST_PERSON::enter_on_an_open_dialog_raises_it_unchanged()
{
    load("<dialog id=\"g\" pushpin=\"true\"><title>Grant</title>"
         "<field value=\"-user\" default=\"nobody\">User</field><tcl>grant %1</tcl></dialog>\n");
    QTreeWidget* tree = m_window->tree();
    tree->setCurrentItem(dialog_row(tree, QStringLiteral("g")));
    QTest::keyClick(tree, Qt::Key_Return);
    QWidget* grant = dialog(QStringLiteral("g"));
    QVERIFY(grant != nullptr && grant->isVisible());
    QLineEdit* user = field_line(grant);
    user->selectAll();
    QTest::keyClicks(user, QStringLiteral("bob"));
    auto* pin = grant->findChild<QPushButton*>(QStringLiteral("pushpin"));
    pin->setChecked(true);

    QTest::keyClick(tree, Qt::Key_Return);
    QVERIFY(grant->isVisible());
    QCOMPARE(user->text(), QStringLiteral("bob"));
    QCOMPARE(grant->findChild<QLineEdit*>(QStringLiteral("tcl_command_line_edit"))->text(),
             QStringLiteral("grant -user bob"));

    QTest::mouseClick(grant->findChild<QPushButton*>(QStringLiteral("m_close_button")), Qt::LeftButton);
    QVERIFY(!grant->isVisible());
    QTest::keyClick(tree, Qt::Key_Return);
    QVERIFY(grant->isVisible());
    QCOMPARE(user->text(), QStringLiteral("nobody"));
    QVERIFY(pin->isChecked());
}

// The application object, the interpreter and the module, as vkt_host makes
// them, for the whole suite.
int main(int argc, char** argv)
{
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0) // Qt 6 always draws them so.
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
#endif
    VKT_HOST_APPLICATION application(argc, argv);
    std::string error;
    Tcl_Interp* interp = vkt_host_setup::set_up(&error);
    if (interp == nullptr) {
        std::fprintf(stderr, "cannot create the Tcl interpreter: %s\n", error.c_str());
        return 1;
    }
    VKT_HOST_MODULE module;
    QString load_error;
    if (!module.load(VKT_HOST_MODULE::default_library_folder(), false, &load_error)) {
        std::fprintf(stderr, "%s\n", qPrintable(load_error));
        return 1;
    }
    s_module = &module;
    TST_VKT_HOST_PERSON test;
    const int result = QTest::qExec(&test, argc, argv);
    vkt_host_setup::take_down(interp);
    return result;
}

#include "tst_vkt_host_person.moc"
