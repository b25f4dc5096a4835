// SPDX-License-Identifier: BSD-3-Clause
// Lifetimes of dialogs, their parent widgets and the manager: the host may
// destroy the parent widget of registered dialogs before it uses or destroys
// the manager, may replace a subsystem while one of its dialogs is open, and
// may make and destroy dialogs for as long as it runs. None of it may touch
// a destroyed object (the sanitizer build checks that) or keep memory.

#include "omba/vkt/vkt_dialog_box.h"
#include "omba/vkt/vkt_field.h"
#include "omba/vkt/vkt_manager.h"
#include "omba/vkt/vkt_tcl_args_auto.h"
#include "tests/support/vkt_host_setup.h"
#include "tests/support/vkt_test_support.h"
#include "tests/support/vkt_test_tasks.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QSignalSpy>
#include <QWidget>

#include <tcl.h>

#include <unistd.h>

#include <cstdio>
#include <memory>

namespace {

// A container of two dialogs, as the tasks window hands it over.
const char* const s_tasks = "<subsystem>"
                            "<dialog id='copy'>"
                            "<title>Copy</title>"
                            "<field value='-from' quotes='true' default='a'>from</field>"
                            "<checkbox value='-force'>force</checkbox>"
                            "<combobox value='-mode' cmd='list fast slow'>mode</combobox>"
                            "<tcl>copy %1 %2 %3</tcl>"
                            "</dialog>"
                            "<dialog id='move'><field value='-to'>to</field><tcl>move %1</tcl></dialog>"
                            "</subsystem>";

// The same subsystem after the host has read its tasks again.
const char* const s_tasks_again =
    "<subsystem><dialog id='copy'><title>Copy again</title><tcl>copy2</tcl></dialog></subsystem>";

// The resident size of the process, in bytes.
std::size_t resident_bytes()
{
    unsigned long pages = 0;
    unsigned long resident = 0;
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm != nullptr) {
        if (std::fscanf(statm, "%lu %lu", &pages, &resident) != 2) {
            resident = 0;
        }
        std::fclose(statm);
    }
    return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

void flush_deferred_deletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

}  // namespace

class TST_VKT_LIFETIMES : public QObject
{
    Q_OBJECT

private slots:
    void parent_destroyed_first_data();
    void parent_destroyed_first();
    void subsystem_replaced_while_open();
    void manager_destroyed_while_open();
    void dialog_destroyed_while_picking_data();
    void dialog_destroyed_while_picking();
    void linked_command_reopens_its_dialog();
    void thousand_dialogs_keep_no_memory();
};

void TST_VKT_LIFETIMES::parent_destroyed_first_data()
{
    QTest::addColumn<QString>("then");
    QTest::newRow("show") << "show";
    QTest::newRow("show after reset") << "show reset";
    QTest::newRow("preset") << "preset";
    QTest::newRow("register again") << "register";
    QTest::newRow("destroy manager") << "destroy";
}

// The host destroys the parent widget of registered dialogs (they go with
// it), then goes on using the manager: the manager must find nothing and
// must not touch the destroyed dialogs, its destructor included.
void TST_VKT_LIFETIMES::parent_destroyed_first()
{
    QFETCH(QString, then);
    VKT_TEST_TASKS tasks(s_tasks);
    auto manager = std::make_unique<VKT_MANAGER>();
    QSignalSpy spy(manager.get(), &VKT_MANAGER::run_cmd);
    QVERIFY(spy.isValid());
    auto parent = std::make_unique<QWidget>();
    manager->add_dialogs_from_tasks_window(QStringLiteral("files"), tasks.element(), parent.get());
    QPointer<VKT_DIALOG_BOX> copy = parent->findChild<VKT_DIALOG_BOX*>();
    QVERIFY(copy);
    manager->show_dialog(QStringLiteral("files"), QStringLiteral("copy"), false);
    QVERIFY(copy->isVisible());

    parent.reset();
    QVERIFY(!copy);

    if (then == "show") {
        manager->show_dialog(QStringLiteral("files"), QStringLiteral("copy"), false);
        manager->show_dialog(QStringLiteral("files"), QStringLiteral("move"), false);
    } else if (then == "show reset") {
        manager->show_dialog(QStringLiteral("files"), QStringLiteral("copy"), true);
    } else if (then == "preset") {
        manager->set_and_show_dialog_values(QStringLiteral("files"), QStringLiteral("copy"),
                                            {QStringLiteral("from=b"), QStringLiteral("force=true")});
    } else if (then == "register") {
        // the subsystem is filed again, now without a parent widget
        manager->add_dialogs_from_tasks_window(QStringLiteral("files"), tasks.element(), nullptr);
        manager->show_dialog(QStringLiteral("files"), QStringLiteral("copy"), true);
    }
    manager.reset();
    QCOMPARE(spy.count(), 0);
}

// A subsystem is registered again while one of its dialogs is open. The old
// dialog stays open and its OK still reaches the manager; the new one is
// what the manager shows from then on.
void TST_VKT_LIFETIMES::subsystem_replaced_while_open()
{
    VKT_TEST_TASKS tasks(s_tasks);
    VKT_TEST_TASKS tasks_again(s_tasks_again);
    VKT_MANAGER manager;
    QSignalSpy spy(&manager, &VKT_MANAGER::run_cmd);
    QVERIFY(spy.isValid());
    QWidget parent;
    manager.add_dialogs_from_tasks_window(QStringLiteral("files"), tasks.element(), &parent);
    manager.show_dialog(QStringLiteral("files"), QStringLiteral("copy"), true);
    QPointer<VKT_DIALOG_BOX> old_copy = parent.findChild<VKT_DIALOG_BOX*>();
    QVERIFY(old_copy);
    QVERIFY(old_copy->isVisible());

    manager.add_dialogs_from_tasks_window(QStringLiteral("files"), tasks_again.element(), &parent);
    flush_deferred_deletes();
    QVERIFY(old_copy);
    QVERIFY(old_copy->isVisible());

    auto* ok = old_copy->findChild<QPushButton*>(QStringLiteral("m_ok_button"));
    QVERIFY(ok != nullptr);
    ok->click();
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("copy -from \"a\" -mode fast"));
    QVERIFY(!old_copy->isVisible());

    manager.show_dialog(QStringLiteral("files"), QStringLiteral("copy"), true);
    VKT_DIALOG_BOX* new_copy = nullptr;
    for (VKT_DIALOG_BOX* dialog : parent.findChildren<VKT_DIALOG_BOX*>()) {
        if (dialog->windowTitle() == QStringLiteral("Copy again")) {
            new_copy = dialog;
        }
    }
    QVERIFY(new_copy != nullptr);
    QVERIFY(new_copy->isVisible());
    QVERIFY(!old_copy->isVisible());
    new_copy->findChild<QPushButton*>(QStringLiteral("m_ok_button"))->click();
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(1).at(0).toString(), QStringLiteral("copy2"));
    // "move" went with the replacement
    manager.show_dialog(QStringLiteral("files"), QStringLiteral("move"), true);
    for (VKT_DIALOG_BOX* dialog : parent.findChildren<VKT_DIALOG_BOX*>()) {
        QVERIFY(dialog == new_copy || !dialog->isVisible());
    }
}

// The manager goes while one of its dialogs is open: the dialog goes with it
// and its parent widget is left without it.
void TST_VKT_LIFETIMES::manager_destroyed_while_open()
{
    VKT_TEST_TASKS tasks(s_tasks);
    QWidget parent;
    auto manager = std::make_unique<VKT_MANAGER>();
    manager->add_dialogs_from_tasks_window(QStringLiteral("files"), tasks.element(), &parent);
    manager->show_dialog(QStringLiteral("files"), QStringLiteral("copy"), true);
    QCOMPARE(parent.findChildren<VKT_DIALOG_BOX*>().size(), 2);
    manager.reset();
    flush_deferred_deletes();
    QCOMPARE(parent.findChildren<VKT_DIALOG_BOX*>().size(), 0);
}

void TST_VKT_LIFETIMES::dialog_destroyed_while_picking_data()
{
    QTest::addColumn<QString>("destroy");
    QTest::newRow("parent widget") << "parent";
    QTest::newRow("manager") << "manager";
}

// The name picker runs modally inside the click of a field's "..." button.
// While it is open, the host destroys the dialog (through its parent widget
// or the manager): the picker's window goes with the field, the click
// returns, and nothing may touch the destroyed field afterwards.
void TST_VKT_LIFETIMES::dialog_destroyed_while_picking()
{
    QFETCH(QString, destroy);
    VKT_TEST_TASKS tasks("<subsystem><dialog id='pick'><field value='-who' show_name_picker='true'>who</field>"
                         "<combobox cmd='list %1' linked_field='who'>echo</combobox><tcl>pick %1 %2</tcl></dialog>"
                         "</subsystem>");
    auto parent = std::make_unique<QWidget>();
    auto manager = std::make_unique<VKT_MANAGER>();
    manager->add_dialogs_from_tasks_window(QStringLiteral("s"), tasks.element(), parent.get());
    manager->show_dialog(QStringLiteral("s"), QStringLiteral("pick"), true);
    QPointer<VKT_DIALOG_BOX> dialog = parent->findChild<VKT_DIALOG_BOX*>();
    QVERIFY(dialog);
    QToolButton* picker_button = nullptr;
    for (QToolButton* button : dialog->findChildren<QToolButton*>()) {
        if (button->text() == QStringLiteral("...")) {
            picker_button = button;
        }
    }
    QVERIFY(picker_button != nullptr);

    bool picker_was_open = false;
    QTimer::singleShot(0, [&]() {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->objectName() == QStringLiteral("lom_stev_picker") && window->isVisible()) {
                picker_was_open = true;
            }
        }
        if (destroy == "parent") {
            parent.reset();
        } else {
            manager.reset();
        }
    });
    picker_button->click();
    QVERIFY(picker_was_open);
    QVERIFY(!dialog);
    for (QWidget* window : QApplication::topLevelWidgets()) {
        QVERIFY(window->objectName() != QStringLiteral("lom_stev_picker"));
    }
    manager.reset();
    parent.reset();
}

// A preset reaches a linked combo box's command unquoted, so it can run
// vkt_open_dialog for the same dialog from inside the refill that the
// preset started: the dialog is reset and preset again while the outer
// preset is still in progress. The calls must nest and return. The inner
// preset is the last to set the field; the outer refill is the last to
// finish, so its items (the inner call's empty result first) stay.
void TST_VKT_LIFETIMES::linked_command_reopens_its_dialog()
{
    Tcl_Interp* interp = vkt_test::interpreter();
    QVERIFY(interp != nullptr);
    QCOMPARE(Vkt_Init(interp), TCL_OK);
    VKT_TEST_TASKS tasks("<subsystem><dialog id='one'>"
                         "<field value='-name' default='d'>name</field>"
                         "<combobox value='-item' cmd='list %1 b c' linked_field='name'>item</combobox>"
                         "<tcl>one %1 %2</tcl></dialog></subsystem>");
    QWidget parent;
    VKT_MANAGER* manager = VKT_MANAGER::get_vkt_manager();
    manager->add_dialogs_from_tasks_window(QStringLiteral("reenter"), tasks.element(), &parent);
    VKT_DIALOG_BOX* dialog = parent.findChild<VKT_DIALOG_BOX*>();
    QVERIFY(dialog != nullptr);

    const char* script = "proc ::reopen {} { vkt_open_dialog -subsystem reenter -name one -params name=inner }\n"
                         "vkt_open_dialog -subsystem reenter -name one -params {{name=[::reopen]}}";
    QCOMPARE(Tcl_EvalEx(interp, script, -1, TCL_EVAL_GLOBAL), TCL_OK);
    QVERIFY(dialog->isVisible());
    auto* field = static_cast<VKT_FIELD*>(dialog->get_component(QStringLiteral("name")));
    QVERIFY(field != nullptr);
    QCOMPARE(field->get_line_edit()->text(), QStringLiteral("inner"));
    auto* combo = dialog->findChild<QComboBox*>();
    QVERIFY(combo != nullptr);
    QCOMPARE(combo->count(), 3);
    QCOMPARE(combo->itemText(0), QString());
    QCOMPARE(combo->itemText(1), QStringLiteral("b"));
    QCOMPARE(dialog->get_tcl_command(), QStringLiteral("one -name inner -item"));
    // the subsystem is emptied again for the other tests
    VKT_TEST_TASKS empty("<subsystem/>");
    manager->add_dialogs_from_tasks_window(QStringLiteral("reenter"), empty.element(), nullptr);
}

// 1,000 dialogs made from a definition with every kind of component, shown,
// used and destroyed, one after the other. After a warm-up (Qt's style,
// font and pixmap caches fill on first use), the heap in use may not grow
// by more than 256 KiB over the loop: a single dialog kept by mistake
// costs far more than 256 bytes, so any leak of a dialog, a component or a
// widget per round exceeds the bound many times over. In the sanitizer
// build the loop runs for LeakSanitizer, without the figures.
void TST_VKT_LIFETIMES::thousand_dialogs_keep_no_memory()
{
    const QString definition = QStringLiteral(
        "<dialog pushpin='true'>"
        "<title>Loop</title>"
        "<label word_wrap='true'>A label that wraps over the width of the dialog.</label>"
        "<field value='-f' quotes='true' default='x' show_name_picker='true'>f</field>"
        "<checkbox value='-c' default='true'>c</checkbox>"
        "<combobox value='-m' cmd='list %1 b c' linked_field='f'>m</combobox>"
        "<combobox value='-n' cmd='list 1 2 3'>n</combobox>"
        "<tcl>loop %1 %2 %3 %4</tcl>"
        "</dialog>");
    QWidget parent;
    auto round = [&]() {
        auto* dialog = new VKT_DIALOG_BOX(&parent);
        dialog->setup_dialog_box(definition);
        dialog->show();
        dialog->reset(false);
        dialog->findChild<QPushButton*>(QStringLiteral("m_ok_button"))->click();
        delete dialog;
    };
    for (int i = 0; i < 50; ++i) {
        round();
    }
    flush_deferred_deletes();
    const std::size_t heap_before = vkt_host_setup::heap_in_use();
    const std::size_t resident_before = resident_bytes();
    for (int i = 0; i < 1000; ++i) {
        round();
    }
    flush_deferred_deletes();
    const std::size_t heap_after = vkt_host_setup::heap_in_use();
    const std::size_t resident_after = resident_bytes();
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer's allocator holds freed memory in quarantine, so the
    // figures mean nothing here; LeakSanitizer checks this build at exit.
    Q_UNUSED(heap_after);
    Q_UNUSED(resident_after);
    QCOMPARE(parent.findChildren<VKT_DIALOG_BOX*>().size(), 0);
    return;
#endif
    qInfo("1000 dialogs: heap in use %zu -> %zu bytes (%+lld), resident %zu -> %zu bytes (%+lld)", heap_before,
          heap_after, static_cast<long long>(heap_after) - static_cast<long long>(heap_before), resident_before,
          resident_after, static_cast<long long>(resident_after) - static_cast<long long>(resident_before));
    QVERIFY2(heap_after <= heap_before + 256 * 1024,
             qPrintable(QStringLiteral("heap grew by %1 bytes").arg(qint64(heap_after) - qint64(heap_before))));
    QCOMPARE(parent.findChildren<VKT_DIALOG_BOX*>().size(), 0);
}

VKT_TEST_MAIN(TST_VKT_LIFETIMES)
#include "tst_vkt_lifetimes.moc"
