// SPDX-License-Identifier: BSD-3-Clause
// The dialog manager: the singleton, registration of a subsystem's dialogs
// and its replacement, lookup by case-sensitive keys, show and reset,
// presets, forwarding of the dialogs' commands, and ownership of dialogs
// whose parent widget may go first or whose registration an internal error
// stopped.

#include "omba/vkt/vkt_manager.h"

#include "omba/vkt/vkt_checkbox.h"
#include "omba/vkt/vkt_dialog_box.h"
#include "omba/vkt/vkt_field.h"
#include "tests/support/vkt_test_support.h"
#include "tests/support/vkt_test_tasks.h"

#include <QLineEdit>
#include <QMetaMethod>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QWidget>

#include <cstdlib>
#include <memory>
#include <new>

// ---------------------------------------------------------------------------
// A non-throwing allocation that can be made to fail once, so that the
// singleton's report of a failed creation can be seen. Everything else is
// served by the ordinary allocation, which the ordinary delete releases.

namespace {
// Armed by a test and cleared by the operator below as soon as it has refused one request.
bool s_fail_next_nothrow_new = false;
}

// Replaces the global non-throwing operator new for the whole test program, so requests written as
// new (std::nothrow) come here, including those made inside the manager.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    if (s_fail_next_nothrow_new) {
        // Cleared before the refusal is returned, so that later requests, such as those made while
        // the error is being reported, succeed again.
        s_fail_next_nothrow_new = false;
        return nullptr;
    }
    // The ordinary operator throws when memory runs out. The exception must not leave this
    // noexcept function, which would end the program, so it is turned into the null pointer that
    // callers of this form expect.
    try {
        return ::operator new(size);
    } catch (...) {
        return nullptr;
    }
}

namespace {

// The titles of the dialogs of `parent` that are visible now.
QStringList visible_titles(const QWidget& parent)
{
    QStringList titles;
    for (VKT_DIALOG_BOX* dialog : vkt_test_dialogs_of(parent)) {
        // The tests do not show the parent widgets, so a dialog counts as visible here only as a
        // window of its own that was shown explicitly.
        if (dialog->isVisible()) {
            titles << dialog->windowTitle();
        }
    }
    return titles;
}

// Used between two requests in one test. Without it, a dialog left open by the first request would
// make the second look successful.
void hide_all(const QWidget& parent)
{
    for (VKT_DIALOG_BOX* dialog : vkt_test_dialogs_of(parent)) {
        dialog->hide();
    }
}

// Looks the button up by its object name; the result is null if the dialog has no such button.
QPushButton* ok_button(VKT_DIALOG_BOX* dialog)
{
    return dialog->findChild<QPushButton*>(QStringLiteral("m_ok_button"));
}

// Records the warnings of the module's logging category while it lives;
// every other message goes to the handler installed before.
class WARNING_CAPTURE
{
public:
    WARNING_CAPTURE()
    {
        // The list is static and would otherwise still hold the messages of an earlier capture.
        s_messages.clear();
        // Qt takes a plain function pointer, so the handler has no object to work on and the state
        // has to be static. Only one capture may live at a time: a second one would store this
        // same handler as the previous one, and passing a message on would then call itself
        // without end.
        s_previous = qInstallMessageHandler(&WARNING_CAPTURE::handle);
    }
    ~WARNING_CAPTURE() { qInstallMessageHandler(s_previous); }

    QStringList messages() const { return s_messages; }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        // qstrcmp accepts a null category, which strcmp would not. Both the type and the category
        // must match, so a warning of another module is passed on and does not disturb the
        // comparison in a test.
        if (type == QtWarningMsg && qstrcmp(context.category, "omba.vkt") == 0) {
            s_messages << message;
        } else if (s_previous != nullptr) {
            s_previous(type, context, message);
        }
    }

    static QStringList s_messages;
    static QtMessageHandler s_previous;
};

QStringList WARNING_CAPTURE::s_messages;
QtMessageHandler WARNING_CAPTURE::s_previous = nullptr;

// One dialog with a field, two check boxes (one checked by default), a
// combo box and a label, filed as "d" in the subsystem "s" by the tests.
const char* const s_preset_tasks = "<tasks><dialog id=\"d\">"
                                   "<label>note</label>"
                                   "<field value=\"-path\" default=\"def\">path</field>"
                                   "<checkbox value=\"-verbose\" default=\"true\">verbose</checkbox>"
                                   "<checkbox value=\"-quiet\">quiet</checkbox>"
                                   "<combobox value=\"-mode\" cmd=\"list fast slow\">mode</combobox>"
                                   "<tcl>run %1 %2 %3 %4</tcl>"
                                   "</dialog></tasks>";

// The command of the untouched dialog. %1 becomes "-path def", %2 "-verbose", %3 nothing because
// quiet is unchecked, and %4 "-mode fast", the first entry of the list. The label takes no number,
// and the empty %3 leaves no second blank.
const char* const s_preset_default_command = "run -path def -verbose -mode fast";

// The dialog of s_preset_tasks registered as "d" in the subsystem "s" of a
// manager of its own, with its field and check boxes.
struct PRESET_DIALOG
{
    PRESET_DIALOG()
        : tasks(s_preset_tasks)
    {
        manager.add_dialogs_from_tasks_window(QStringLiteral("s"), tasks.element(), &parent);
        const QList<VKT_DIALOG_BOX*> dialogs = vkt_test_dialogs_of(parent);
        // With any other number of dialogs the pointers stay null. The constructor does not report
        // this itself, so a test has to check is_built() before it uses them.
        if (dialogs.size() == 1) {
            dialog = dialogs.first();
            // qobject_cast gives null if the component is of another class, so is_built() also
            // confirms the kinds of the three components.
            field = qobject_cast<VKT_FIELD*>(dialog->get_component(QStringLiteral("path")));
            verbose = qobject_cast<VKT_CHECKBOX*>(dialog->get_component(QStringLiteral("verbose")));
            quiet = qobject_cast<VKT_CHECKBOX*>(dialog->get_component(QStringLiteral("quiet")));
        }
    }

    // One dialog was made, and its field and check boxes were found.
    bool is_built() const { return dialog != nullptr && field != nullptr && verbose != nullptr && quiet != nullptr; }

    // The order of the members matters: they are destroyed from last to first, so the manager goes
    // before the parent and deletes its dialogs while the parent still exists.
    QWidget parent;
    VKT_MANAGER manager;
    VKT_TEST_TASKS tasks;
    VKT_DIALOG_BOX* dialog = nullptr;
    VKT_FIELD* field = nullptr;
    VKT_CHECKBOX* verbose = nullptr;
    VKT_CHECKBOX* quiet = nullptr;
};

// Builds the exact text that the manager is expected to log. The comparison is character by
// character, so a change of wording in the manager has to be made here too.
QString preset_warning(const QString& entry)
{
    return QStringLiteral("VKT_MANAGER::set_and_show_dialog_values: skipped preset \"%1\" of dialog \"d\" "
                          "in subsystem \"s\": not of the form name=value")
        .arg(entry);
}

}  // namespace

// Qt Test runs the slots in the order of their declaration, and a slot ending in _data supplies
// the rows for the slot named before that ending. Apart from the first two tests, which use the
// singleton, each test makes its own manager, so no registration carries over.
class TST_VKT_MANAGER : public QObject
{
    Q_OBJECT

private slots:
    // Must run first: the singleton is made only once per process.
    void singleton_creation_failure_is_reported();
    void singleton();
    void metaobject();

    void replacement_of_a_subsystem_data();
    void replacement_of_a_subsystem();
    void null_element_changes_nothing();
    void rejected_registration_leaves_nothing_behind_data();
    void rejected_registration_leaves_nothing_behind();
    void keys_data();
    void keys();

    void show_dialog_data();
    void show_dialog();
    void presets_data();
    void presets();
    void requests_for_unknown_keys_do_nothing();

    void forwarding_of_commands();
    void replaced_open_dialog_still_forwards();

    void destructor_deletes_reachable_dialogs_once();
    void destroyed_parent_leaves_no_dangling_dialog();
};

void TST_VKT_MANAGER::singleton_creation_failure_is_reported()
{
    // Armed directly before the call, so that the refused request is the one that creates the
    // manager. The null pointer then has to lead to an internal error instead of being returned.
    s_fail_next_nothrow_new = true;
    const ZORP_INTERNAL_ERROR_EXCEPTION report = vkt_test::catch_internal_error(
        []() { VKT_MANAGER::get_vkt_manager(); });
    if (s_fail_next_nothrow_new) {
        // A memory checker such as valgrind serves allocations itself.
        s_fail_next_nothrow_new = false;
        QSKIP("the allocation functions are replaced by the environment");
    }
    // The report names the pointer that was found null, then the module and the source file
    // without its extension.
    QCOMPARE(QString::fromStdString(report.message()), QStringLiteral("s_vkt_manager"));
    QCOMPARE(QString::fromStdString(report.module()), QStringLiteral("VKT"));
    QCOMPARE(QString::fromStdString(report.file()), QStringLiteral("vkt_manager"));
}

void TST_VKT_MANAGER::singleton()
{
    // When the failed creation was simulated, this is the call that has to create the manager, so
    // it also shows that a failure does not block a later attempt.
    VKT_MANAGER* manager = VKT_MANAGER::get_vkt_manager();
    QVERIFY(manager != nullptr);
    QCOMPARE(VKT_MANAGER::get_vkt_manager(), manager);
    // Without a parent, no other QObject deletes the singleton.
    QVERIFY(manager->parent() == nullptr);
}

void TST_VKT_MANAGER::metaobject()
{
    VKT_MANAGER manager;
    const QMetaObject* meta = manager.metaObject();
    QCOMPARE(meta, &VKT_MANAGER::staticMetaObject);
    QCOMPARE(QString::fromLatin1(meta->className()), QStringLiteral("VKT_MANAGER"));
    QCOMPARE(meta->superClass(), &QObject::staticMetaObject);

    // methodCount() includes inherited methods and methodOffset() is the number of those, so the
    // difference is what the class adds itself: one method, the signal. A new slot or invokable
    // method in the manager would fail here.
    QCOMPARE(meta->methodCount() - meta->methodOffset(), 1);
    const QMetaMethod method = meta->method(meta->methodOffset());
    QCOMPARE(method.methodType(), QMetaMethod::Signal);
    QCOMPARE(method.access(), QMetaMethod::Public);
    // The normalised signature, which string-based connections have to match.
    QCOMPARE(method.methodSignature(), QByteArray("run_cmd(QString)"));
    QCOMPARE(method.parameterNames(), QList<QByteArray>{"command"});
    QCOMPARE(method, QMetaMethod::fromSignal(&VKT_MANAGER::run_cmd));

    // A count equal to its offset means that the class adds nothing of that kind to what it
    // inherits.
    QCOMPARE(meta->propertyCount(), meta->propertyOffset());
    QCOMPARE(meta->enumeratorCount(), meta->enumeratorOffset());
    QCOMPARE(meta->classInfoCount(), meta->classInfoOffset());

    QCOMPARE(manager.qt_metacast("VKT_MANAGER"), static_cast<void*>(&manager));
    // The cast to QObject comes before the cast to void*, because the address of a base class need
    // not be that of the whole object.
    QCOMPARE(manager.qt_metacast("QObject"), static_cast<void*>(static_cast<QObject*>(&manager)));
    QVERIFY(manager.qt_metacast("VKT_DIALOG_BOX") == nullptr);
}

void TST_VKT_MANAGER::replacement_of_a_subsystem_data()
{
    // The first registration holds the dialogs "a" and "b". A row gives the tasks registered over
    // them, the id that is then asked for, and the titles expected to be visible.
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("shown_id");
    QTest::addColumn<QStringList>("visible");

    const QString new_ids = QStringLiteral("<t><dialog id=\"c\"><title>C</title></dialog></t>");
    const QString same_id = QStringLiteral("<t><dialog id=\"a\"><title>A2</title></dialog></t>");
    // An element that yields no dialog, since "dialogs" is a different element name. It still
    // replaces the subsystem and leaves it empty, unlike a null element, which changes nothing.
    const QString no_dialog = QStringLiteral("<t><label>x</label><dialogs id=\"a\"/></t>");

    QTest::newRow("old id gone") << new_ids << "a" << QStringList();
    QTest::newRow("other old id gone") << new_ids << "b" << QStringList();
    QTest::newRow("new id found") << new_ids << "c" << QStringList{"C"};
    // The same id in both registrations; the title A2 tells the new dialog from the old one, whose
    // title is A.
    QTest::newRow("same id is the new dialog") << same_id << "a" << QStringList{"A2"};
    QTest::newRow("same id, other old id gone") << same_id << "b" << QStringList();
    QTest::newRow("no dialog child, first id gone") << no_dialog << "a" << QStringList();
    QTest::newRow("no dialog child, second id gone") << no_dialog << "b" << QStringList();
}

void TST_VKT_MANAGER::replacement_of_a_subsystem()
{
    QFETCH(QString, second);
    QFETCH(QString, shown_id);
    QFETCH(QStringList, visible);

    QWidget parent;
    VKT_MANAGER manager;
    VKT_TEST_TASKS first(QStringLiteral("<t><dialog id=\"a\"><title>A</title></dialog>"
                                        "<dialog id=\"b\"><title>B</title></dialog></t>"));
    // The same id "a" in a second subsystem. Ids count within their subsystem, so replacing "s"
    // must not touch this dialog.
    VKT_TEST_TASKS other(QStringLiteral("<t><dialog id=\"a\"><title>OA</title></dialog></t>"));
    manager.add_dialogs_from_tasks_window(QStringLiteral("s"), first.element(), &parent);
    manager.add_dialogs_from_tasks_window(QStringLiteral("other"), other.element(), &parent);

    VKT_TEST_TASKS replacement(second);
    manager.add_dialogs_from_tasks_window(QStringLiteral("s"), replacement.element(), &parent);
    // Goes over the old dialogs as well as the new ones, for replaced dialogs stay with their
    // parent. Registration alone must not show any of them.
    for (VKT_DIALOG_BOX* dialog : vkt_test_dialogs_of(parent)) {
        QVERIFY(!dialog->isVisible());
        QCOMPARE(dialog->minimumWidth(), 600);
    }

    manager.show_dialog(QStringLiteral("s"), shown_id, false);
    QCOMPARE(visible_titles(parent), visible);
    // The second way to show a dialog must find the same one. With an id that is gone, both calls
    // leave the list empty.
    manager.set_and_show_dialog_values(QStringLiteral("s"), shown_id, {});
    QCOMPARE(visible_titles(parent), visible);

    // The other subsystem keeps its dialog.
    hide_all(parent);
    manager.show_dialog(QStringLiteral("other"), QStringLiteral("a"), false);
    QCOMPARE(visible_titles(parent), QStringList{"OA"});
}

void TST_VKT_MANAGER::null_element_changes_nothing()
{
    QWidget parent;
    VKT_MANAGER manager;
    VKT_TEST_TASKS tasks(QStringLiteral("<t><dialog id=\"a\"><title>A</title></dialog></t>"));
    manager.add_dialogs_from_tasks_window(QStringLiteral("s"), tasks.element(), &parent);
    // A null element is tried for a name that is registered and for one that is not. Neither call
    // may create a dialog, and the first must not empty the subsystem.
    manager.add_dialogs_from_tasks_window(QStringLiteral("s"), nullptr, &parent);
    manager.add_dialogs_from_tasks_window(QStringLiteral("new"), nullptr, &parent);
    QCOMPARE(vkt_test_dialogs_of(parent).size(), 1);

    // The dialog registered first is still found, so the null element did not replace the
    // subsystem.
    manager.show_dialog(QStringLiteral("s"), QStringLiteral("a"), false);
    QCOMPARE(visible_titles(parent), QStringList{"A"});
}

void TST_VKT_MANAGER::rejected_registration_leaves_nothing_behind_data()
{
    QTest::addColumn<QString>("tasks");
    QTest::addColumn<bool>("with_parent");
    QTest::addColumn<QString>("report");

    // Components share one set of names across their kinds, so the check box "n" collides with the
    // field "n". The second dialog of the text is not reached.
    const QString duplicate_first = QStringLiteral("<t><dialog id=\"a\"><field>n</field><checkbox>n</checkbox></dialog>"
                                                   "<dialog id=\"b\"><title>B</title></dialog></t>");
    // Two dialogs built whole, then one that fails after its field and
    // combo box (which ran its command) were made.
    const QString linked_third = QStringLiteral(
        "<t><dialog id=\"a\"><title>A2</title></dialog>"
        "<dialog id=\"b\"><field>f</field><combobox cmd=\"list x y\">c</combobox></dialog>"
        "<dialog id=\"c\"><field>f</field><combobox cmd=\"list %1\" linked_field=\"g\">c</combobox>"
        "<field>g</field></dialog></t>");
    // The expected reports are the texts of the conditions that did not hold, compared in full.
    // They tell which check stopped the registration, so a failure for another reason does not
    // pass.
    const QString duplicate_field = "m_component_map.find(field->get_name()) == m_component_map.end()";
    const QString duplicate_checkbox = "m_component_map.find(checkbox->get_name()) == m_component_map.end()";
    // In the third dialog the combo box links to the field "g", which stands after it. The field
    // is not yet in the map when the link is looked up, so this condition fails.
    const QString linked = "m_field_map.find(linked_field) != m_field_map.end()";

    QTest::newRow("first dialog fails") << duplicate_first << true << duplicate_checkbox;
    QTest::newRow("third dialog fails") << linked_third << true << linked;
    // Without a parent nobody but the failed call could delete the two finished dialogs. They
    // would stay behind as top-level windows, which the test counts.
    QTest::newRow("third dialog fails, no parent") << linked_third << false << linked;
    QTest::newRow("duplicate field after two dialogs")
        << QStringLiteral("<t><dialog id=\"x\"/><dialog id=\"y\"/><dialog id=\"z\"><field>n</field>"
                          "<field>n</field></dialog></t>")
        << true << duplicate_field;
}

// An internal error that the handler throws while a subsystem is being
// registered takes every dialog that the call made with it: the parent keeps
// only the dialogs it had, no window without a parent is left, and the
// subsystem's earlier dialogs are still the ones shown.
void TST_VKT_MANAGER::rejected_registration_leaves_nothing_behind()
{
    QFETCH(QString, tasks);
    QFETCH(bool, with_parent);
    QFETCH(QString, report);

    // Counts the dialogs among all top-level windows of the application. Those without a parent
    // are found only this way, as a search under the parent would miss them.
    auto dialog_windows = []() {
        int count = 0;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            count += qobject_cast<VKT_DIALOG_BOX*>(window) != nullptr ? 1 : 0;
        }
        return count;
    };

    QWidget parent;
    VKT_MANAGER manager;
    VKT_TEST_TASKS first(QStringLiteral("<t><dialog id=\"a\"><title>A</title></dialog></t>"));
    manager.add_dialogs_from_tasks_window(QStringLiteral("s"), first.element(), &parent);
    // Kept as a list of pointers, so that the later comparison shows that the very same dialog is
    // still there, not merely the same number of dialogs.
    const QList<VKT_DIALOG_BOX*> before = vkt_test_dialogs_of(parent);
    QCOMPARE(before.size(), 1);
    // The dialog registered above may be among these windows, so the count is compared before and
    // after and not with zero.
    const int windows_before = dialog_windows();

    VKT_TEST_TASKS broken(tasks);
    const ZORP_INTERNAL_ERROR_EXCEPTION caught = vkt_test::catch_internal_error([&]() {
        manager.add_dialogs_from_tasks_window(QStringLiteral("s"), broken.element(), with_parent ? &parent : nullptr);
    });
    QCOMPARE(QString::fromStdString(caught.message()), report);

    QCOMPARE(vkt_test_dialogs_of(parent), before);
    QCOMPARE(dialog_windows(), windows_before);
    // These are the ids, apart from "a", that the rows use in their failing tasks. An id that was
    // filed before the error would show a dialog here.
    for (const char* id : {"b", "c", "x", "y", "z"}) {
        manager.show_dialog(QStringLiteral("s"), QString::fromLatin1(id), true);
    }
    QCOMPARE(visible_titles(parent), QStringList());
    // The tasks of some rows also define "a", in one case with the title A2. The title A therefore
    // proves that the earlier registration is still in force.
    manager.show_dialog(QStringLiteral("s"), QStringLiteral("a"), true);
    QCOMPARE(visible_titles(parent), QStringList{"A"});
}

void TST_VKT_MANAGER::keys_data()
{
    // Registration uses the subsystem name "Main" in each row; the subsystem and id columns are
    // what is asked for afterwards. "created" counts the dialogs made, which can be more than can
    // be reached.
    QTest::addColumn<QString>("tasks");
    QTest::addColumn<QString>("subsystem");
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("created");
    QTest::addColumn<QStringList>("visible");

    // Both dialogs are made, hence 2 in "created", but the later one takes the place of the
    // earlier under the shared id.
    const QString two_x = QStringLiteral("<t><dialog id=\"x\"><title>first</title></dialog>"
                                         "<dialog id=\"x\"><title>second</title></dialog></t>");
    // A missing id attribute files a dialog under the empty id, so two such dialogs collide just
    // as two equal ids do.
    const QString two_without_id = QStringLiteral("<t><dialog><title>first</title></dialog>"
                                                  "<dialog><title>second</title></dialog></t>");
    const QString one_without_id = QStringLiteral("<t><dialog><title>first</title></dialog></t>");
    const QString empty_id = QStringLiteral("<t><dialog id=\"\"><title>first</title></dialog></t>");
    const QString export_id = QStringLiteral("<t><dialog id=\"Export\"><title>first</title></dialog></t>");
    const QString x_id = QStringLiteral("<t><dialog id=\"x\"><title>first</title></dialog></t>");
    // None of these is a direct child named exactly "dialog": one differs in case, one has a
    // longer name and one is nested in a group. No dialog is made.
    const QString not_dialogs = QStringLiteral("<t><Dialog id=\"x\"/><dialogs id=\"x\"/>"
                                               "<group><dialog id=\"x\"/></group></t>");

    QTest::newRow("duplicate id: the later") << two_x << "Main"
                                             << "x" << 2 << QStringList{"second"};
    QTest::newRow("two without id: the later") << two_without_id << "Main"
                                               << "" << 2 << QStringList{"second"};
    QTest::newRow("no id: the empty id") << one_without_id << "Main"
                                         << "" << 1 << QStringList{"first"};
    // Qt treats a null and an empty QString as equal when comparing, so a null id finds the same
    // entry as "".
    QTest::newRow("no id: the null id") << one_without_id << "Main" << QString() << 1 << QStringList{"first"};
    QTest::newRow("empty id attribute") << empty_id << "Main"
                                        << "" << 1 << QStringList{"first"};
    QTest::newRow("id exact") << export_id << "Main"
                              << "Export" << 1 << QStringList{"first"};
    QTest::newRow("id case-sensitive") << export_id << "Main"
                                       << "export" << 1 << QStringList();
    // The blank at the end counts as part of the id, so "x " is not found although "x" exists.
    QTest::newRow("id untrimmed") << x_id << "Main"
                                  << "x " << 1 << QStringList();
    QTest::newRow("subsystem case-sensitive") << x_id << "main"
                                              << "x" << 1 << QStringList();
    QTest::newRow("only direct dialog children") << not_dialogs << "Main"
                                                 << "x" << 0 << QStringList();
}

void TST_VKT_MANAGER::keys()
{
    QFETCH(QString, tasks);
    QFETCH(QString, subsystem);
    QFETCH(QString, id);
    QFETCH(int, created);
    QFETCH(QStringList, visible);

    QWidget parent;
    VKT_MANAGER manager;
    VKT_TEST_TASKS element(tasks);
    manager.add_dialogs_from_tasks_window(QStringLiteral("Main"), element.element(), &parent);
    QCOMPARE(vkt_test_dialogs_of(parent).size(), created);

    // The same keys go through each of the three ways to show a dialog, as they must agree on the
    // lookup. Hiding in between makes each call prove itself.
    manager.show_dialog(subsystem, id, false);
    QCOMPARE(visible_titles(parent), visible);
    hide_all(parent);
    manager.show_dialog(subsystem, id, true);
    QCOMPARE(visible_titles(parent), visible);
    hide_all(parent);
    manager.set_and_show_dialog_values(subsystem, id, {});
    QCOMPARE(visible_titles(parent), visible);
}

void TST_VKT_MANAGER::show_dialog_data()
{
    // The four rows are the combinations of the two flags. Only "reset" decides the expected
    // values; whether the dialog is already open must make no difference.
    QTest::addColumn<bool>("reset");
    QTest::addColumn<bool>("visible_before");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("verbose");

    QTest::newRow("hidden, no reset: edited values") << false << false << "edited" << false;
    QTest::newRow("hidden, reset: defaults") << true << false << "def" << true;
    QTest::newRow("visible, no reset: edited values") << false << true << "edited" << false;
    QTest::newRow("visible, reset: defaults") << true << true << "def" << true;
}

void TST_VKT_MANAGER::show_dialog()
{
    QFETCH(bool, reset);
    QFETCH(bool, visible_before);
    QFETCH(QString, path);
    QFETCH(bool, verbose);

    PRESET_DIALOG preset;
    QVERIFY(preset.is_built());
    VKT_MANAGER& manager = preset.manager;
    VKT_DIALOG_BOX* dialog = preset.dialog;
    VKT_FIELD* field = preset.field;
    VKT_CHECKBOX* checkbox = preset.verbose;

    // A first show without reset, so that the edits below are made in an open dialog, as a user
    // would make them.
    manager.show_dialog(QStringLiteral("s"), QStringLiteral("d"), false);
    QVERIFY(dialog->isVisible());
    field->get_line_edit()->setText(QStringLiteral("edited"));
    checkbox->set_checked(false);
    // For the rows that start hidden. Hiding must not discard the edits, since a later show
    // without reset is expected to bring them back.
    if (!visible_before) {
        dialog->hide();
    }

    manager.show_dialog(QStringLiteral("s"), QStringLiteral("d"), reset);
    QVERIFY(dialog->isVisible());
    QCOMPARE(field->get_line_edit()->text(), path);
    // An unchecked box contributes an empty argument, so QString() stands for it here.
    QCOMPARE(checkbox->get_tcl_argument(), verbose ? QStringLiteral("-verbose") : QString());
    // After a reset the default command returns. Otherwise the edited text stays and the unchecked
    // box drops out, which leaves "run -path edited -mode fast".
    const QString expected_command = reset ? QString::fromUtf8(s_preset_default_command)
                                           : QStringLiteral("run -path edited -mode fast");
    QCOMPARE(dialog->get_tcl_command(), expected_command);
}

void TST_VKT_MANAGER::presets_data()
{
    // The columns after params are the expected text of the field, the states of the two check
    // boxes, the whole command and the warnings logged.
    QTest::addColumn<QStringList>("params");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("verbose");
    QTest::addColumn<bool>("quiet");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("warnings");

    const QString defaults = QString::fromUtf8(s_preset_default_command);
    const QStringList none;

    // Before each row the field reads "edited" and "verbose" is unchecked,
    // so that the reset before the presets shows.
    QTest::newRow("empty list: reset and show") << QStringList() << "def" << true << false << defaults << none;
    // The value after "=" is empty, which is a valid preset. With an empty field the option -path
    // leaves the command too, not only its value.
    QTest::newRow("path= empties the field")
        << QStringList{"path="} << "" << true << false << "run -verbose -mode fast" << none;
    QTest::newRow("path=a b") << QStringList{"path=a b"} << "a b" << true << false
                              << "run -path a b -verbose -mode fast" << none;
    // The field keeps the leading blank, as the "path" column shows, while the command has a
    // single blank between -path and a.
    QTest::newRow("path= a keeps the blank")
        << QStringList{"path= a"} << " a" << true << false << "run -path a -verbose -mode fast" << none;
    QTest::newRow("non-ASCII value") << QStringList{"path=été"} << "été" << true << false
                                     << "run -path été -verbose -mode fast" << none;
    QTest::newRow("quiet=true checks") << QStringList{"quiet=true"} << "def" << true << true
                                       << "run -path def -verbose -quiet -mode fast" << none;
    // The reset already checks "verbose", so true alone would prove nothing. The first entry
    // unchecks the box and the second has to check it again.
    QTest::newRow("verbose=true checks") << QStringList{"verbose=false", "verbose=true"} << "def" << true << false
                                         << defaults << none;
    // Only the exact text "true" checks a box. Other spellings, a blank on either side and an
    // empty value uncheck it, which is visible because the reset has just checked "verbose".
    for (const char* value : {"True", "1", "", " true", "true ", "yes"}) {
        QTest::addRow("verbose=%s unchecks", value)
            << QStringList{QStringLiteral("verbose=") + QString::fromUtf8(value)} << "def" << false << false
            << "run -path def -mode fast" << none;
    }
    // The name is all the text before "=", blank included, so "quiet " matches no component. This
    // passes without a warning, since the entry has the right form.
    QTest::newRow("name with a trailing blank is not found")
        << QStringList{"quiet =true"} << "def" << true << false << defaults << none;
    QTest::newRow("name case-sensitive") << QStringList{"Path=x", "QUIET=true"} << "def" << true << false << defaults
                                         << none;
    // Presets reach fields and check boxes. A combo box keeps its choice, so the command still
    // ends in "-mode fast".
    QTest::newRow("combo box name ignored") << QStringList{"mode=slow"} << "def" << true << false << defaults << none;
    QTest::newRow("label name ignored") << QStringList{"note=x"} << "def" << true << false << defaults << none;
    // The unknown name and the combo box stand among entries that are valid, to show that
    // processing goes on after an entry that is ignored.
    QTest::newRow("unknown name ignored, others apply")
        << QStringList{"nosuch=1", "path=x", "mode=slow", "quiet=true"} << "x" << true << true
        << "run -path x -verbose -quiet -mode fast" << none;
    QTest::newRow("later field entry wins")
        << QStringList{"path=a", "path=b"} << "b" << true << false << "run -path b -verbose -mode fast" << none;
    // Entries are applied from first to last, so the box is checked and then unchecked again,
    // which gives the default command.
    QTest::newRow("later check entry wins")
        << QStringList{"quiet=true", "quiet=false"} << "def" << true << false << defaults << none;
    // An entry without "=" is the one case that is logged. The entry after it is still applied, so
    // -quiet appears in the command.
    QTest::newRow("no = : skipped with a warning")
        << QStringList{"path", "quiet=true"} << "def" << true << true << "run -path def -verbose -quiet -mode fast"
        << QStringList{preset_warning("path")};
    // Split at the first "=": everything after it is the value.
    QTest::newRow("path=a=b sets a=b") << QStringList{"path=a=b", "quiet=true"} << "a=b" << true << true
                                       << "run -path a=b -verbose -quiet -mode fast" << none;
    QTest::newRow("path== sets =") << QStringList{"path=="} << "=" << true << false << "run -path = -verbose -mode fast"
                                   << none;
    QTest::newRow("option with = as value") << QStringList{"path=--color=never"} << "--color=never" << true << false
                                            << "run -path --color=never -verbose -mode fast" << none;
    QTest::newRow("URL query as value") << QStringList{"path=http://h/q?a=1&b==2"} << "http://h/q?a=1&b==2" << true
                                        << false << "run -path http://h/q?a=1&b==2 -verbose -mode fast" << none;
    // The split at the first "=" leaves "true=" as the value. That is not exactly "true", so the
    // box is unchecked.
    QTest::newRow("verbose=true= unchecks")
        << QStringList{"verbose=true="} << "def" << false << false << "run -path def -mode fast" << none;
    // The first "=" is at the very start, so the name is empty and "path=x" is the value. The
    // field is not touched.
    QTest::newRow("=path=x: an empty name, not found")
        << QStringList{"=path=x"} << "def" << true << false << defaults << none;
    // An empty entry contains no "=" and gets the warning, while the entry "=" in the next row has
    // the right form and gets none.
    QTest::newRow("empty entry: skipped with a warning")
        << QStringList{"", "path=x"} << "x" << true << false << "run -path x -verbose -mode fast"
        << QStringList{preset_warning("")};
    QTest::newRow("only = : an empty name, not found")
        << QStringList{"="} << "def" << true << false << defaults << none;
}

void TST_VKT_MANAGER::presets()
{
    QFETCH(QStringList, params);
    QFETCH(QString, path);
    QFETCH(bool, verbose);
    QFETCH(bool, quiet);
    QFETCH(QString, command);
    QFETCH(QStringList, warnings);

    PRESET_DIALOG preset;
    QVERIFY(preset.is_built());
    VKT_DIALOG_BOX* dialog = preset.dialog;
    VKT_FIELD* field = preset.field;
    VKT_CHECKBOX* verbose_box = preset.verbose;
    VKT_CHECKBOX* quiet_box = preset.quiet;
    // Confirms the starting point, so that a wrong default is not mistaken for a fault in applying
    // the presets.
    QCOMPARE(dialog->get_tcl_command(), QString::fromUtf8(s_preset_default_command));

    // The values differ from the defaults. If the call did not reset first, "edited" or the
    // missing -verbose would remain in the rows that do not set them.
    field->set_text(QStringLiteral("edited"));
    verbose_box->set_checked(false);

    // Installed after the dialog was built, so that only warnings from the call below are
    // compared. It puts the previous handler back when the test returns.
    WARNING_CAPTURE capture;
    preset.manager.set_and_show_dialog_values(QStringLiteral("s"), QStringLiteral("d"), params);
    QCOMPARE(capture.messages(), warnings);

    QVERIFY(dialog->isVisible());
    QCOMPARE(field->get_line_edit()->text(), path);
    QCOMPARE(verbose_box->get_tcl_argument(), verbose ? QStringLiteral("-verbose") : QString());
    QCOMPARE(quiet_box->get_tcl_argument(), quiet ? QStringLiteral("-quiet") : QString());
    QCOMPARE(dialog->get_tcl_command(), command);
}

void TST_VKT_MANAGER::requests_for_unknown_keys_do_nothing()
{
    PRESET_DIALOG preset;
    QVERIFY(preset.is_built());
    preset.field->set_text(QStringLiteral("edited"));

    WARNING_CAPTURE capture;
    // The entry without "=" would cause a warning if the presets were read, and the other one
    // would change the field.
    const QStringList malformed{"path", "path=x"};
    // The pairs are an id in the wrong case, a subsystem in the wrong case, an unknown subsystem
    // and an empty id. None matches the dialog "d" of "s".
    for (const auto& [subsystem, id] :
         {std::pair<QString, QString>{"s", "D"}, std::pair<QString, QString>{"S", "d"},
          std::pair<QString, QString>{"nosuch", "d"}, std::pair<QString, QString>{"s", ""}}) {
        preset.manager.show_dialog(subsystem, id, true);
        preset.manager.set_and_show_dialog_values(subsystem, id, malformed);
    }
    // Nothing shown, nothing reset, and the presets were not even looked at.
    QVERIFY(!preset.dialog->isVisible());
    // A reset would have put "def" back, and the preset would have put "x" here.
    QCOMPARE(preset.field->get_line_edit()->text(), QStringLiteral("edited"));
    QCOMPARE(capture.messages(), QStringList());
    QCOMPARE(vkt_test_dialogs_of(preset.parent).size(), 1);
}

void TST_VKT_MANAGER::forwarding_of_commands()
{
    QWidget parent;
    VKT_MANAGER manager;
    // A single spy on the manager sees the commands of all its dialogs, whatever subsystem they
    // belong to.
    QSignalSpy spy(&manager, &VKT_MANAGER::run_cmd);
    QVERIFY(spy.isValid());

    VKT_TEST_TASKS first(QStringLiteral("<t><dialog id=\"a\"><tcl>first_cmd</tcl></dialog>"
                                        "<dialog id=\"b\"><field default=\"x\">f</field><tcl>second_cmd %1</tcl>"
                                        "</dialog></t>"));
    VKT_TEST_TASKS other(QStringLiteral("<t><dialog id=\"a\"><tcl>other_cmd</tcl></dialog></t>"));
    manager.add_dialogs_from_tasks_window(QStringLiteral("s"), first.element(), &parent);
    manager.add_dialogs_from_tasks_window(QStringLiteral("o"), other.element(), &parent);
    // Building the dialogs and their commands must not send anything; only the OK button does.
    QCOMPARE(spy.count(), 0);
    const QList<VKT_DIALOG_BOX*> dialogs = vkt_test_dialogs_of(parent);
    QCOMPARE(dialogs.size(), 3);

    // The order follows the registrations: the two dialogs of "s", then the one of "o". The field
    // "f" has no option value, so %1 is replaced by its text alone, which gives "second_cmd x".
    const QStringList expected{"first_cmd", "second_cmd x", "other_cmd"};
    for (int i = 0; i < dialogs.size(); ++i) {
        // The dialogs were not shown, but click() works on a hidden button that is enabled, so the
        // forwarding is tested without the lookup.
        ok_button(dialogs[i])->click();
        // The count grows by exactly one per click, so no dialog is connected twice and no click
        // triggers another dialog.
        QCOMPARE(spy.count(), i + 1);
        QCOMPARE(spy.at(i).at(0).toString(), expected[i]);
    }

    // What the user typed into the preview is what the manager passes on.
    manager.show_dialog(QStringLiteral("s"), QStringLiteral("b"), false);
    dialogs[1]->findChild<QLineEdit*>(QStringLiteral("tcl_command_line_edit"))->setText(QStringLiteral("typed"));
    ok_button(dialogs[1])->click();
    // Three signals came from the loop and this is the fourth, at index 3. It carries "typed"
    // instead of the text built from the field.
    QCOMPARE(spy.count(), 4);
    QCOMPARE(spy.at(3).at(0).toString(), QStringLiteral("typed"));
}

void TST_VKT_MANAGER::replaced_open_dialog_still_forwards()
{
    QWidget parent;
    VKT_MANAGER manager;
    QSignalSpy spy(&manager, &VKT_MANAGER::run_cmd);
    QVERIFY(spy.isValid());

    VKT_TEST_TASKS old_tasks(QStringLiteral("<t><dialog id=\"a\"><title>old</title><tcl>old_cmd</tcl></dialog></t>"));
    manager.add_dialogs_from_tasks_window(QStringLiteral("s"), old_tasks.element(), &parent);
    // Taken while it is the only dialog under the parent, because the manager can no longer reach
    // it once it has been replaced.
    VKT_DIALOG_BOX* old_dialog = vkt_test_dialogs_of(parent).first();
    // Left open on purpose, so that the replacement happens while a user could still be working in
    // the dialog.
    manager.show_dialog(QStringLiteral("s"), QStringLiteral("a"), false);

    // Replaced twice: each registration connects only its own dialogs.
    VKT_TEST_TASKS new_tasks(QStringLiteral("<t><dialog id=\"a\"><title>new</title><tcl>new_cmd</tcl></dialog></t>"));
    manager.add_dialogs_from_tasks_window(QStringLiteral("s"), new_tasks.element(), &parent);
    manager.add_dialogs_from_tasks_window(QStringLiteral("s"), new_tasks.element(), &parent);
    // The old dialog and one from each of the two replacements. Replacing removes a dialog from
    // the lookup but does not delete it, and the last in the list is the newest.
    QCOMPARE(vkt_test_dialogs_of(parent).size(), 3);
    VKT_DIALOG_BOX* new_dialog = vkt_test_dialogs_of(parent).last();
    QVERIFY(old_dialog->isVisible());
    QCOMPARE(visible_titles(parent), QStringList{"old"});

    ok_button(old_dialog)->click();
    // One signal although the subsystem was registered three times. Connecting the older dialogs
    // again at each registration would give more.
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("old_cmd"));
    // OK also closes the dialog, so only the new one can be visible in the check below.
    QVERIFY(!old_dialog->isVisible());

    // The manager reaches only the newest dialog now.
    manager.show_dialog(QStringLiteral("s"), QStringLiteral("a"), true);
    QCOMPARE(visible_titles(parent), QStringList{"new"});
    QVERIFY(new_dialog->isVisible());
    ok_button(new_dialog)->click();
    // Again one more signal, so the new dialog was connected once and the old one does not answer
    // for it.
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(1).at(0).toString(), QStringLiteral("new_cmd"));
}

void TST_VKT_MANAGER::destructor_deletes_reachable_dialogs_once()
{
    QWidget parent;
    auto manager = std::make_unique<VKT_MANAGER>();
    // Gives three dialogs, of which the second "a" hides the first. Together with the two
    // registrations of "t" this leaves two dialogs that the manager cannot reach.
    VKT_TEST_TASKS with_duplicate(QStringLiteral("<t><dialog id=\"a\"/><dialog id=\"a\"/><dialog id=\"b\"/></t>"));
    VKT_TEST_TASKS first(QStringLiteral("<t><dialog id=\"c\"/></t>"));
    VKT_TEST_TASKS second(QStringLiteral("<t><dialog id=\"c\"/><dialog id=\"d\"/></t>"));
    manager->add_dialogs_from_tasks_window(QStringLiteral("s"), with_duplicate.element(), &parent);
    manager->add_dialogs_from_tasks_window(QStringLiteral("t"), first.element(), &parent);
    manager->add_dialogs_from_tasks_window(QStringLiteral("t"), second.element(), &parent);
    // One more without a parent: the manager is its only owner.
    manager->add_dialogs_from_tasks_window(QStringLiteral("u"), first.element(), nullptr);

    // A QPointer becomes null when its object is deleted, so it can be asked safely afterwards
    // whether the dialog is gone.
    QList<QPointer<VKT_DIALOG_BOX>> dialogs;
    for (VKT_DIALOG_BOX* dialog : vkt_test_dialogs_of(parent)) {
        dialogs << dialog;
    }
    // In order of creation: 0 and 1 are the two "a" of "s", 2 is "b", 3 is "c" from the first
    // registration of "t", 4 and 5 are "c" and "d" from the second.
    QCOMPARE(dialogs.size(), 6);
    QPointer<VKT_DIALOG_BOX> without_parent;
    // The dialog of "u" has no parent to search under, so it is looked up among the windows. The
    // check inside the loop makes sure that there is just one.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<VKT_DIALOG_BOX*>(window); dialog != nullptr && dialog->parent() == nullptr) {
            QVERIFY(without_parent.isNull());
            without_parent = dialog;
        }
    }
    QVERIFY(!without_parent.isNull());

    // Deleted by someone else first: the manager skips it.
    delete dialogs[2].data();
    QVERIFY(dialogs[2].isNull());
    // The id "b" is still registered but its dialog is gone. The request must do nothing instead
    // of using the old pointer.
    manager->show_dialog(QStringLiteral("s"), QStringLiteral("b"), true);

    // From here on the manager is gone. Dialogs 1, 4 and 5 and the one without a parent must have
    // been deleted by it, and 0 and 3 must have been left alone.
    manager.reset();
    // Reachable: s/a (the later), t/c and t/d (the second registration), u/c.
    QVERIFY(!dialogs[0].isNull());
    QVERIFY(dialogs[1].isNull());
    QVERIFY(!dialogs[3].isNull());
    QVERIFY(dialogs[4].isNull());
    QVERIFY(dialogs[5].isNull());
    QVERIFY(without_parent.isNull());
    // The unreachable ones live on with their parent.
    QCOMPARE(vkt_test_dialogs_of(parent).size(), 2);
    // The replaced dialogs still belong to the parent, which deletes them at the end of the test.
    QCOMPARE(dialogs[0]->parent(), &parent);
    QCOMPARE(dialogs[3]->parent(), &parent);
}

void TST_VKT_MANAGER::destroyed_parent_leaves_no_dangling_dialog()
{
    auto manager = std::make_unique<VKT_MANAGER>();
    QSignalSpy spy(manager.get(), &VKT_MANAGER::run_cmd);
    QVERIFY(spy.isValid());
    // Held by a unique_ptr so that the test can destroy this parent in the middle, while the
    // manager still lists its dialogs. The other parent lives on for comparison.
    auto doomed = std::make_unique<QWidget>();
    QWidget kept;

    VKT_TEST_TASKS tasks(s_preset_tasks);
    // The same element is registered under two names with different parents. One of the two
    // dialogs is destroyed and the other has to keep working.
    VKT_TEST_TASKS more(QStringLiteral("<t><dialog id=\"e\"><tcl>e_cmd</tcl></dialog></t>"));
    manager->add_dialogs_from_tasks_window(QStringLiteral("s"), tasks.element(), doomed.get());
    manager->add_dialogs_from_tasks_window(QStringLiteral("s2"), more.element(), doomed.get());
    manager->add_dialogs_from_tasks_window(QStringLiteral("k"), more.element(), &kept);
    // Open when its parent is destroyed, which is the harder case for the manager.
    manager->show_dialog(QStringLiteral("s"), QStringLiteral("d"), false);
    QPointer<VKT_DIALOG_BOX> kept_dialog = vkt_test_dialogs_of(kept).first();

    // A QWidget deletes its children, so the dialogs of "s" and "s2" go here without the manager
    // having asked for it.
    doomed.reset();

    // No lookup, show or preset touches the destroyed dialogs.
    manager->show_dialog(QStringLiteral("s"), QStringLiteral("d"), false);
    manager->show_dialog(QStringLiteral("s"), QStringLiteral("d"), true);
    manager->show_dialog(QStringLiteral("s2"), QStringLiteral("e"), true);
    // Valid presets for a field and a check box that no longer exist. Applying them would write to
    // deleted objects, so the lookup has to stop first.
    manager->set_and_show_dialog_values(QStringLiteral("s"), QStringLiteral("d"), {"path=x", "verbose=true"});
    manager->set_and_show_dialog_values(QStringLiteral("s2"), QStringLiteral("e"), {});

    // The dialogs of the other parent still work.
    manager->show_dialog(QStringLiteral("k"), QStringLiteral("e"), true);
    QVERIFY(kept_dialog->isVisible());
    ok_button(kept_dialog)->click();
    // The first and only signal so far, so the requests for the destroyed dialogs sent nothing.
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("e_cmd"));

    // A subsystem whose dialogs are gone can be registered again.
    VKT_TEST_TASKS again(QStringLiteral("<t><dialog id=\"d\"><title>again</title></dialog></t>"));
    // Uses the old subsystem name and the old id "d", now with the surviving parent, so the dead
    // entry has to give way to a live dialog.
    manager->add_dialogs_from_tasks_window(QStringLiteral("s"), again.element(), &kept);
    manager->show_dialog(QStringLiteral("s"), QStringLiteral("d"), false);
    // The kept dialog was closed by its OK button, so only the new one is listed.
    QCOMPARE(visible_titles(kept), QStringList{"again"});

    // Both dialogs under the surviving parent are in the manager's reach, so it deletes them
    // although the parent lives on. The parent drops them from its children, which leaves none to
    // find.
    manager.reset();
    QVERIFY(kept_dialog.isNull());
    QCOMPARE(vkt_test_dialogs_of(kept).size(), 0);
}

VKT_TEST_MAIN(TST_VKT_MANAGER)
#include "tst_vkt_manager.moc"
