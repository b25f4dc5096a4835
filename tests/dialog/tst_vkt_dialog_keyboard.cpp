// SPDX-License-Identifier: BSD-3-Clause
// The dialog at the keyboard: where the focus is when it opens, the Tab
// order, the pushpin's key, and the names of the fixed widgets that a
// screen reader announces.

#include "tests/dialog/dialog_fixture.h"
#include "tests/support/vkt_test_scopes.h"
#include "tests/support/vkt_test_support.h"

#include "omba/vkt/vkt_announcer.h"
#include "omba/vkt/vkt_dialog_box.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QToolTip>
#include <QtTest>

namespace {

// What a screen reader would call the widget: its accessible name, or for
// the buttons with a text of their own, their object name.
QString name_of(const QWidget* widget)
{
    if (widget == nullptr) {
        return QStringLiteral("<none>");
    }
    return widget->accessibleName().isEmpty() ? widget->objectName() : widget->accessibleName();
}

// Shows `dialog` and activates its window, as a window manager does. The
// offscreen platform activates a window only when it is first shown: shown
// again, it is still the platform's focus window, so the activation is
// made by hand.
bool show_active(VKT_DIALOG_BOX& dialog)
{
    dialog.show();
    if (!QTest::qWaitForWindowActive(&dialog)) {
        return false;
    }
    if (QApplication::activeWindow() != &dialog) {
        QApplication::setActiveWindow(&dialog);
    }
    return QApplication::activeWindow() == &dialog;
}

// The focused widget's name after each of `count` presses of `key`.
QStringList walk(Qt::Key key, int count)
{
    QStringList names;
    for (int i = 0; i < count; ++i) {
        QTest::keyClick(QApplication::focusWidget(), key);
        names << name_of(QApplication::focusWidget());
    }
    return names;
}

const QStringList s_buttons{"m_ok_button", "m_close_button", "m_help_button"};

// The input of `dialog` that a screen reader calls `name`.
QWidget* input_named(VKT_DIALOG_BOX& dialog, const QString& name)
{
    for (QWidget* widget : dialog.findChildren<QWidget*>()) {
        if (widget->accessibleName() == name && widget->focusPolicy() != Qt::NoFocus) {
            return widget;
        }
    }
    return nullptr;
}

// While it lives, counts the show events that the window system, not the
// program, sends to `widget`.
class VKT_SPONTANEOUS_SHOWS : public QObject
{
public:
    explicit VKT_SPONTANEOUS_SHOWS(QWidget* widget)
        : m_widget(widget)
    {
        m_widget->installEventFilter(this);
    }
    ~VKT_SPONTANEOUS_SHOWS() override { m_widget->removeEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_widget && event->type() == QEvent::Show && event->spontaneous()) {
            ++m_count;
        }
        return false;
    }

    int count() const { return m_count; }

private:
    QWidget* m_widget;
    int m_count = 0;
};

}  // namespace

class TST_VKT_DIALOG_KEYBOARD : public QObject
{
    Q_OBJECT

private slots:
    void focus_on_opening_data();
    void focus_on_opening();
    void focus_back_on_every_opening();
    void focus_skips_disabled_inputs_data();
    void focus_skips_disabled_inputs();
    void focus_kept_when_restored_data();
    void focus_kept_when_restored();
    void tab_order_data();
    void tab_order();
    void ok_stays_the_default_button();
    void focus_shows_data();
    void focus_shows();
    void enter_presses_the_focused_button_data();
    void enter_presses_the_focused_button();

    void command_is_announced_data();
    void command_is_announced();
    void command_key();

    void fixed_names_data();
    void fixed_names();

    void pushpin_key_data();
    void pushpin_key();
    void pushpin_tool_tip_shows_the_key();
};

// Opening puts the focus on the first input in row order, whatever comes
// before it; without inputs the command line takes it, showing the
// command from its start. The scroll area never takes it.
void TST_VKT_DIALOG_KEYBOARD::focus_on_opening_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("focused");

    QTest::newRow("field first") << "<dialog><field>File</field><checkbox>Overwrite</checkbox></dialog>"
                                 << "File";
    QTest::newRow("check box first") << "<dialog><checkbox>Overwrite</checkbox><field>File</field></dialog>"
                                     << "Overwrite";
    QTest::newRow("combo box first")
        << "<dialog><combobox cmd=\"list csv text\">Format</combobox><field>File</field></dialog>"
        << "Format";
    QTest::newRow("labels before the first input")
        << "<dialog><label>Choose.</label><label>Then OK.</label><field>File</field></dialog>"
        << "File";
    QTest::newRow("label after the first input") << "<dialog><field>File</field><label>Choose.</label></dialog>"
                                                 << "File";
    QTest::newRow("picker field first")
        << "<dialog pushpin=\"true\"><field show_name_picker=\"true\">User</field></dialog>"
        << "User";
    QTest::newRow("no inputs") << "<dialog pushpin=\"true\"><label>Nothing to choose.</label><tcl>run</tcl></dialog>"
                               << "Tcl command";
}

void TST_VKT_DIALOG_KEYBOARD::focus_on_opening()
{
    QFETCH(QString, xml);
    QFETCH(QString, focused);

    VKT_DIALOG_BOX dialog;
    dialog.setup_dialog_box(xml);
    QVERIFY(show_active(dialog));
    QCOMPARE(name_of(QApplication::focusWidget()), focused);
    QVERIFY(!dialog.findChild<QWidget*>(QStringLiteral("main_scroll_area"))->hasFocus());

    QLineEdit* command = dialog.findChild<QLineEdit*>(QStringLiteral("tcl_command_line_edit"));
    QCOMPARE(command->cursorPosition(), 0);
    QVERIFY(!command->hasSelectedText());
}

// Wherever the user left the focus, the next opening puts it back on the
// first input; hiding keeps the values.
void TST_VKT_DIALOG_KEYBOARD::focus_back_on_every_opening()
{
    VKT_DIALOG_BOX dialog;
    dialog.setup_dialog_box(QStringLiteral("<dialog><field>File</field><checkbox>Overwrite</checkbox>"
                                           "<tcl>run %1 %2</tcl></dialog>"));
    QVERIFY(show_active(dialog));
    QTest::keyClicks(QApplication::focusWidget(), "out.txt");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(name_of(QApplication::focusWidget()), QStringLiteral("m_ok_button"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QVERIFY(!dialog.isVisible());
    QTRY_VERIFY(QApplication::activeWindow() == nullptr);

    QVERIFY(show_active(dialog));
    QCOMPARE(name_of(QApplication::focusWidget()), QStringLiteral("File"));
    QCOMPARE(dialog.get_tcl_command(), QStringLiteral("run out.txt"));
}

// The first input that the host has disabled is passed over, at the first
// opening and when the user left the focus elsewhere before the dialog
// was hidden; with every input disabled, the command line takes it.
void TST_VKT_DIALOG_KEYBOARD::focus_skips_disabled_inputs_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QStringList>("disabled");
    QTest::addColumn<QString>("focused");

    QTest::newRow("first input") << "<dialog><field>File</field><checkbox>Overwrite</checkbox></dialog>"
                                 << QStringList{"File"} << "Overwrite";
    QTest::newRow("first two rows")
        << "<dialog><combobox cmd=\"list csv\">Format</combobox><checkbox>Overwrite</checkbox>"
           "<field>File</field></dialog>"
        << QStringList{"Format", "Overwrite"} << "File";
    QTest::newRow("picker field's line and button")
        << "<dialog><field show_name_picker=\"true\">User</field><checkbox>Overwrite</checkbox></dialog>"
        << QStringList{"User", "Choose names"} << "Overwrite";
    QTest::newRow("every input") << "<dialog><field>File</field><checkbox>Overwrite</checkbox><tcl>run</tcl></dialog>"
                                 << QStringList{"File", "Overwrite"} << "Tcl command";
}

void TST_VKT_DIALOG_KEYBOARD::focus_skips_disabled_inputs()
{
    QFETCH(QString, xml);
    QFETCH(QStringList, disabled);
    QFETCH(QString, focused);

    VKT_DIALOG_BOX dialog;
    dialog.setup_dialog_box(xml);
    for (const QString& name : disabled) {
        QWidget* input = input_named(dialog, name);
        QVERIFY2(input != nullptr, qPrintable(name));
        input->setEnabled(false);
    }
    QVERIFY(show_active(dialog));
    QCOMPARE(name_of(QApplication::focusWidget()), focused);

    dialog.findChild<QPushButton*>(QStringLiteral("m_ok_button"))->setFocus(Qt::TabFocusReason);
    dialog.hide();
    QTRY_VERIFY(QApplication::activeWindow() == nullptr);
    QVERIFY(show_active(dialog));
    QCOMPARE(name_of(QApplication::focusWidget()), focused);
}

// Minimized and restored, the window keeps the focus where the user left
// it: only the program's showing puts it back on the first input.
void TST_VKT_DIALOG_KEYBOARD::focus_kept_when_restored_data()
{
    QTest::addColumn<bool>("by_window_manager");
    QTest::addColumn<int>("tabs");
    QTest::addColumn<QString>("focused");

    QTest::newRow("second input") << false << 1 << "Overwrite";
    QTest::newRow("OK") << false << 3 << "m_ok_button";
    QTest::newRow("second input, by the window manager") << true << 1 << "Overwrite";
}

void TST_VKT_DIALOG_KEYBOARD::focus_kept_when_restored()
{
    QFETCH(bool, by_window_manager);
    QFETCH(int, tabs);
    QFETCH(QString, focused);

    if (by_window_manager && qEnvironmentVariableIsEmpty("VKT_XVFB_WINDOW_MANAGER")) {
        QSKIP("needs a window manager on an X server (tst_vkt_dialog_keyboard_window_manager)");
    }
    VKT_DIALOG_BOX dialog;
    dialog.setup_dialog_box(QStringLiteral("<dialog><field>File</field><checkbox>Overwrite</checkbox>"
                                           "<tcl>run %1 %2</tcl></dialog>"));
    QVERIFY(show_active(dialog));
    QCOMPARE(walk(Qt::Key_Tab, tabs).last(), focused);

    const VKT_SPONTANEOUS_SHOWS shows(&dialog);
    if (by_window_manager) {
        // Iconified and brought back by the window manager at another
        // program's request, as a person does from the task bar.
        const QString window = QString::number(dialog.winId());
        QCOMPARE(QProcess::execute(QStringLiteral("xdotool"), {"windowminimize", "--sync", window}), 0);
        QTRY_VERIFY(dialog.isMinimized());
        QCOMPARE(QProcess::execute(QStringLiteral("xdotool"), {"windowactivate", "--sync", window}), 0);
        QTRY_VERIFY(!dialog.isMinimized());
        QTRY_VERIFY(QApplication::activeWindow() == &dialog);
    } else {
        dialog.setWindowState(Qt::WindowMinimized);
        QVERIFY(dialog.isMinimized());
        dialog.setWindowState(Qt::WindowNoState);
        QVERIFY(show_active(dialog));
    }
    // The restoring reached the dialog as the window system's show event.
    QVERIFY(shows.count() > 0);
    QCOMPARE(name_of(QApplication::focusWidget()), focused);
}

// Tab runs through the rows top to bottom (a field's "..." button right
// after its line), then the command line, OK, Cancel and Help, and comes
// back to the first input; Shift+Tab runs the other way. Labels, hidden
// picker buttons and the pushpin are never reached. Rows of a second
// definition follow those of the first.
void TST_VKT_DIALOG_KEYBOARD::tab_order_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("second_xml");
    QTest::addColumn<QStringList>("rows");

    QTest::newRow("export example") << vkt_test_export_definition() << QString()
                                    << QStringList{"File", "Overwrite", "Format"};
    QTest::newRow("combo box linked to a field") << "<dialog><field value=\"-t\" default=\"a\">Table</field>"
                                                    "<combobox cmd=\"list {%1}\" linked_field=\"Table\">Key</combobox>"
                                                    "<checkbox>Replace</checkbox></dialog>"
                                                 << QString() << QStringList{"Table", "Key", "Replace"};
    QTest::newRow("picker button after its line")
        << "<dialog><field show_name_picker=\"true\">User</field><field>Group</field>"
           "<field show_name_picker=\"true\">Owner</field></dialog>"
        << QString() << QStringList{"User", "Choose names", "Group", "Owner", "Choose names"};
    QTest::newRow("labels between the rows")
        << "<dialog><checkbox>A</checkbox><label>between</label><checkbox>B</checkbox></dialog>" << QString()
        << QStringList{"A", "B"};
    QTest::newRow("one row") << "<dialog pushpin=\"true\"><checkbox>Only</checkbox></dialog>" << QString()
                             << QStringList{"Only"};
    QTest::newRow("no rows") << "<dialog pushpin=\"true\"/>" << QString() << QStringList();
    QTest::newRow("second definition")
        << "<dialog><field>First</field><checkbox>Second</checkbox></dialog>"
        << "<dialog><combobox cmd=\"list x\">Third</combobox><field>Fourth</field></dialog>"
        << QStringList{"First", "Second", "Third", "Fourth"};
}

void TST_VKT_DIALOG_KEYBOARD::tab_order()
{
    QFETCH(QString, xml);
    QFETCH(QString, second_xml);
    QFETCH(QStringList, rows);

    VKT_DIALOG_BOX dialog;
    dialog.setup_dialog_box(xml);
    if (!second_xml.isEmpty()) {
        dialog.setup_dialog_box(second_xml);
    }
    QVERIFY(show_active(dialog));

    const QStringList cycle = rows + QStringList{"Tcl command"} + s_buttons;
    QCOMPARE(name_of(QApplication::focusWidget()), cycle.first());
    QCOMPARE(walk(Qt::Key_Tab, cycle.size()), cycle.mid(1) + cycle.mid(0, 1));

    QStringList backwards;
    for (int i = cycle.size() - 1; i >= 0; --i) {
        backwards << cycle[i];
    }
    QCOMPARE(walk(Qt::Key_Backtab, cycle.size()), backwards);
}

// The reordering leaves OK the button that Enter presses.
void TST_VKT_DIALOG_KEYBOARD::ok_stays_the_default_button()
{
    VKT_DIALOG_BOX dialog;
    dialog.setup_dialog_box(QStringLiteral("<dialog><checkbox value=\"-x\">X</checkbox><tcl>run %1</tcl></dialog>"));
    QVERIFY(show_active(dialog));
    QVERIFY(dialog.findChild<QPushButton*>(QStringLiteral("m_ok_button"))->isDefault());
    QSignalSpy spy(&dialog, &VKT_DIALOG_BOX::run_cmd);
    QVERIFY(spy.isValid());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("run -x"));
}

// Every input and button looks different with the focus, OK with the
// focus unlike OK as the default button (the focus in an input): a grab
// of the widget and the few pixels around it, where a focus frame is
// drawn, differs between the widget reached with Tab and the same widget
// with the focus in the command line (in the first input, for the command
// line itself). `tabs` presses of Tab from the first input reach it.
void TST_VKT_DIALOG_KEYBOARD::focus_shows_data()
{
    QTest::addColumn<int>("tabs");
    QTest::addColumn<QString>("focused");

    // Grant Access: User, "...", Role, Notify, the command line, OK, Cancel, Help.
    QTest::newRow("line") << 0 << "User";
    QTest::newRow("...") << 1 << "Choose names";
    QTest::newRow("combo box") << 2 << "Role";
    QTest::newRow("check box") << 3 << "Notify";
    QTest::newRow("command line") << 4 << "Tcl command";
    QTest::newRow("OK") << 5 << "m_ok_button";
    QTest::newRow("Cancel") << 6 << "m_close_button";
    QTest::newRow("Help") << 7 << "m_help_button";
}

void TST_VKT_DIALOG_KEYBOARD::focus_shows()
{
    QFETCH(int, tabs);
    QFETCH(QString, focused);

    VKT_DIALOG_BOX dialog;
    dialog.setup_dialog_box(QStringLiteral("<dialog><field value=\"-user\" braces=\"true\" show_name_picker=\"true\">"
                                           "User</field><combobox value=\"-role\" cmd=\"list reader\">Role</combobox>"
                                           "<checkbox value=\"-notify\">Notify</checkbox>"
                                           "<tcl>grant_access %1 %2 %3</tcl></dialog>"));
    QVERIFY(show_active(dialog));
    QTest::keyClicks(QApplication::focusWidget(), "bob");
    QLineEdit* command = dialog.findChild<QLineEdit*>(QStringLiteral("tcl_command_line_edit"));
    // The focus elsewhere: in an input, so that OK is the default button.
    QWidget* elsewhere = tabs == 4 ? QApplication::focusWidget() : command;

    walk(Qt::Key_Tab, tabs);
    QWidget* widget = QApplication::focusWidget();
    QCOMPARE(name_of(widget), focused);
    const QRect around = QRect(widget->mapTo(&dialog, QPoint(0, 0)), widget->size()).adjusted(-3, -3, 3, 3);
    const auto grab = [&dialog, &around]() {
        QCoreApplication::processEvents();
        return dialog.grab(around).toImage();
    };
    const QImage with_focus = grab();
    elsewhere->setFocus(Qt::TabFocusReason);
    QVERIFY(!widget->hasFocus());
    QPushButton* ok = dialog.findChild<QPushButton*>(QStringLiteral("m_ok_button"));
    QVERIFY(ok->isDefault());
    const QImage without_focus = grab();
    QVERIFY2(with_focus != without_focus, qPrintable(focused));
    // Back with the focus, a button looks as it did (a line selects its
    // text and blinks its cursor).
    if (qobject_cast<QAbstractButton*>(widget) != nullptr) {
        widget->setFocus(Qt::TabFocusReason);
        QCOMPARE(grab(), with_focus);
    }
    if (qEnvironmentVariableIsSet("VKT_BUILD_DIR") && widget == ok) {
        const QString folder = qEnvironmentVariable("VKT_BUILD_DIR");
        const QString suffix = dialog.devicePixelRatioF() > 1.0 ? QStringLiteral("@2x") : QString();
        dialog.grab().save(folder + QStringLiteral("/dialog-focus-ok") + suffix + QStringLiteral(".png"));
        elsewhere->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        dialog.grab().save(folder + QStringLiteral("/dialog-focus-command-line") + suffix + QStringLiteral(".png"));
    }
}

// Enter presses the button that has the focus, the "..." button among
// them; in an input, the command line included, it presses OK. The
// focus is put where `tabs` presses of Tab from the first input take it.
void TST_VKT_DIALOG_KEYBOARD::enter_presses_the_focused_button_data()
{
    QTest::addColumn<int>("tabs");
    QTest::addColumn<QString>("focused");
    QTest::addColumn<QString>("pressed");
    QTest::addColumn<Qt::Key>("key");

    // Grant Access: User, "...", Role, Notify, the command line, OK, Cancel, Help.
    QTest::newRow("line") << 0 << "User"
                          << "m_ok_button" << Qt::Key_Return;
    QTest::newRow("... with Return") << 1 << "Choose names"
                                     << "..." << Qt::Key_Return;
    QTest::newRow("... with Enter") << 1 << "Choose names"
                                    << "..." << Qt::Key_Enter;
    QTest::newRow("combo box") << 2 << "Role"
                               << "m_ok_button" << Qt::Key_Return;
    QTest::newRow("check box") << 3 << "Notify"
                               << "m_ok_button" << Qt::Key_Return;
    QTest::newRow("command line") << 4 << "Tcl command"
                                  << "m_ok_button" << Qt::Key_Return;
    QTest::newRow("OK") << 5 << "m_ok_button"
                        << "m_ok_button" << Qt::Key_Return;
    QTest::newRow("Cancel") << 6 << "m_close_button"
                            << "m_close_button" << Qt::Key_Return;
    QTest::newRow("Help") << 7 << "m_help_button"
                          << "m_help_button" << Qt::Key_Enter;
    // Round again: the buttons that had the focus leave OK the default.
    QTest::newRow("line after the buttons") << 8 << "User"
                                            << "m_ok_button" << Qt::Key_Return;
}

void TST_VKT_DIALOG_KEYBOARD::enter_presses_the_focused_button()
{
    QFETCH(int, tabs);
    QFETCH(QString, focused);
    QFETCH(QString, pressed);
    QFETCH(Qt::Key, key);

    VKT_DIALOG_BOX dialog;
    dialog.setup_dialog_box(QStringLiteral("<dialog><field value=\"-user\" braces=\"true\" show_name_picker=\"true\">"
                                           "User</field><combobox value=\"-role\" cmd=\"list reader\">Role</combobox>"
                                           "<checkbox value=\"-notify\">Notify</checkbox>"
                                           "<tcl>grant_access %1 %2 %3</tcl></dialog>"));
    QVERIFY(show_active(dialog));
    QTest::keyClicks(QApplication::focusWidget(), "bob");
    walk(Qt::Key_Tab, tabs);
    QCOMPARE(name_of(QApplication::focusWidget()), focused);

    // Every button of the dialog, by its object name or its text.
    QStringList clicked;
    for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
        const QString name = button->objectName().isEmpty() ? button->text() : button->objectName();
        connect(button, &QAbstractButton::clicked, &dialog, [&clicked, name]() { clicked << name; });
    }
    // The picker opens modal; it is closed as soon as it shows.
    QTimer closer;
    closer.setInterval(10);
    connect(&closer, &QTimer::timeout, [&closer]() {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            closer.stop();
            modal->close();
        }
    });
    closer.start();
    QSignalSpy commands(&dialog, &VKT_DIALOG_BOX::run_cmd);
    QVERIFY(commands.isValid());

    QTest::keyClick(QApplication::focusWidget(), key);
    QCOMPARE(clicked, QStringList{pressed});
    const bool ok = pressed == QLatin1String("m_ok_button");
    QCOMPARE(commands.count(), ok ? 1 : 0);
    if (ok) {
        QCOMPARE(commands.at(0).at(0).toString(), QStringLiteral("grant_access -user {bob} -role reader"));
    }
    // Only OK and Cancel close the dialog.
    QCOMPARE(dialog.isVisible(), !ok && pressed != QLatin1String("m_close_button"));
}

// A change of the command is announced once per keystroke while the
// focus is in an input, after a pause in a line (whose text the focus
// selected); the command line's own
// edits are not.
void TST_VKT_DIALOG_KEYBOARD::command_is_announced_data()
{
    QTest::addColumn<int>("tabs");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QStringList>("heard");

    const QString command = QStringLiteral("Tcl command: export_data -file \"%1\"%2 -format %3");
    QTest::newRow("typing in a field, once at the pause") << 0 << "ab" << QStringList{command.arg("ab", "", "csv")};
    QTest::newRow("check box") << 1 << " " << QStringList{command.arg("out.txt", " -force", "csv")};
    QTest::newRow("combo box, the item first")
        << 2 << "v" << QStringList{QStringLiteral("text. ") + command.arg("out.txt", "", "text")};
    QTest::newRow("a command that cannot be parsed, and why")
        << 0 << "a\"b"
        << QStringList{command.arg("a\"b", "", "csv")
                       + ". The command cannot be parsed: character 22 follows a closing quote without a blank "
                         "between them."};
    QTest::newRow("command line") << 3 << "x" << QStringList();
}

void TST_VKT_DIALOG_KEYBOARD::command_is_announced()
{
    QFETCH(int, tabs);
    QFETCH(QString, keys);

    VKT_DIALOG_BOX dialog;
    dialog.setup_dialog_box(vkt_test_export_definition());
    QVERIFY(show_active(dialog));
    walk(Qt::Key_Tab, tabs);
    VKT_ANNOUNCER* announcer = dialog.findChild<VKT_ANNOUNCER*>();
    QVERIFY(announcer != nullptr);
    QStringList announcements;
    connect(announcer, &VKT_ANNOUNCER::spoken, [&announcements](const QString& text) { announcements << text; });
    QWidget* focused = QApplication::focusWidget();
    for (const QChar key : keys) {
        // "v" stands for Down.
        if (key == QLatin1Char('v')) {
            QTest::keyClick(focused, Qt::Key_Down);
        } else {
            QTest::keyClick(focused, key.toLatin1());
        }
    }
    QTest::qWait(1300);
    QTEST(announcements, "heard");
    // What a screen reader meets: a notification that shows with the text.
    if (!announcements.isEmpty()) {
        QWidget* notification = dialog.findChild<QWidget*>(QStringLiteral("vkt_announcement"));
        QVERIFY(notification != nullptr);
        QVERIFY(notification->isVisible());
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(notification);
        QVERIFY(accessible != nullptr);
        QCOMPARE(accessible->role(), QAccessible::Notification);
        QCOMPARE(accessible->text(QAccessible::Name), announcements.last());
    }
}

// The command key takes the focus to the command line and back to where
// it was; the line's description names the key.
void TST_VKT_DIALOG_KEYBOARD::command_key()
{
    VKT_DIALOG_BOX dialog;
    dialog.setup_dialog_box(vkt_test_export_definition());
    QVERIFY(show_active(dialog));
    walk(Qt::Key_Tab, 1);
    QCOMPARE(name_of(QApplication::focusWidget()), QStringLiteral("Overwrite"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
    QCOMPARE(name_of(QApplication::focusWidget()), QStringLiteral("Tcl command"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
    QCOMPARE(name_of(QApplication::focusWidget()), QStringLiteral("Overwrite"));
    QLineEdit* command = dialog.findChild<QLineEdit*>(QStringLiteral("tcl_command_line_edit"));
    QCOMPARE(command->accessibleDescription(), QStringLiteral("F6 moves here and back to the form."));
    // The tool tip property keeps the command.
    QCOMPARE(command->toolTip(), command->text());
}

// The names of the command line and the pushpin, in English and with the
// shipped French translation; the command line is its caption's buddy,
// and the pushpin's tool tip stays the form's.
void TST_VKT_DIALOG_KEYBOARD::fixed_names_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("command_line");
    QTest::addColumn<QString>("pushpin");

    QTest::addColumn<QString>("pushpin_description");
    QTest::addColumn<QString>("key");

    QTest::newRow("English") << QString() << "Tcl command"
                             << "Keep Open"
                             << "Keeps the dialog open after OK. Key: Alt+K."
                             << "Alt+K";
    QTest::newRow("French") << "fr"
                            << "Commande Tcl"
                            << "Garder ouvert"
                            << "Garde la fenêtre ouverte après OK. Touche : Alt+G."
                            << "Alt+G";
}

void TST_VKT_DIALOG_KEYBOARD::fixed_names()
{
    QFETCH(QString, language);

    const VKT_TEST_LANGUAGE_SCOPE translated(language);
    QVERIFY(translated.is_ready());

    VKT_DIALOG_BOX dialog;
    QLineEdit* command = dialog.findChild<QLineEdit*>(QStringLiteral("tcl_command_line_edit"));
    QPushButton* pushpin = dialog.findChild<QPushButton*>(QStringLiteral("pushpin"));
    QTEST(command->accessibleName(), "command_line");
    QTEST(pushpin->accessibleName(), "pushpin");
    QTEST(pushpin->toolTip(), "pushpin");
    QTEST(pushpin->accessibleDescription(), "pushpin_description");
    // The translated key pins.
    dialog.setup_dialog_box(QStringLiteral("<dialog pushpin=\"true\"><checkbox>X</checkbox></dialog>"));
    QVERIFY(show_active(dialog));
    QFETCH(QString, key);
    const QKeySequence sequence(key);
    QTest::keySequence(QApplication::focusWidget(), sequence);
    QVERIFY(pushpin->isChecked());
    QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("tcl_command_label"))->buddy(), command);

    // The key is the binding of the pushpin's toggle action, which
    // assistive technology reads, and its accelerator; the pushpin stays
    // a check box with its name, description and state.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(pushpin);
    QVERIFY(accessible != nullptr);
    QCOMPARE(accessible->role(), QAccessible::CheckBox);
    QTEST(accessible->text(QAccessible::Name), "pushpin");
    QTEST(accessible->text(QAccessible::Description), "pushpin_description");
    QCOMPARE(accessible->text(QAccessible::Accelerator), key);
    QVERIFY(accessible->state().checkable);
    QVERIFY(accessible->state().checked);
    QAccessibleActionInterface* actions = accessible->actionInterface();
    QVERIFY(actions != nullptr);
    const QString toggle = QAccessibleActionInterface::toggleAction();
    QCOMPARE(actions->actionNames().value(0), toggle);
    QCOMPARE(actions->keyBindingsForAction(toggle), QStringList{key});
    actions->doAction(toggle);
    QVERIFY(!pushpin->isChecked());
    QVERIFY(!accessible->state().checked);
}

// Alt+K toggles a shown pushpin, which keeps its NoFocus policy, from any
// input, and the focus stays where it was; a hidden pushpin stays
// unpinned.
void TST_VKT_DIALOG_KEYBOARD::pushpin_key_data()
{
    QTest::addColumn<QString>("pushpin_attribute");
    QTest::addColumn<QList<bool>>("checked_after_each_key");

    QTest::newRow("shown") << "true" << QList<bool>{true, false, true};
    QTest::newRow("hidden") << "false" << QList<bool>{false, false};
}

void TST_VKT_DIALOG_KEYBOARD::pushpin_key()
{
    QFETCH(QString, pushpin_attribute);
    QFETCH(QList<bool>, checked_after_each_key);

    VKT_DIALOG_BOX dialog;
    dialog.setup_dialog_box(QStringLiteral("<dialog pushpin=\"%1\"><field>File</field><checkbox>X</checkbox>"
                                           "</dialog>")
                                .arg(pushpin_attribute));
    QVERIFY(show_active(dialog));
    QPushButton* pushpin = dialog.findChild<QPushButton*>(QStringLiteral("pushpin"));
    QCOMPARE(pushpin->focusPolicy(), Qt::NoFocus);

    QList<bool> checked;
    for (int i = 0; i < checked_after_each_key.size(); ++i) {
        // From the line, then from the check box: the key belongs to the window.
        if (i == 1) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QWidget* focused = QApplication::focusWidget();
        QTest::keyClick(focused, Qt::Key_K, Qt::AltModifier);
        checked << pushpin->isChecked();
        QCOMPARE(QApplication::focusWidget(), focused);
    }
    QCOMPARE(checked, checked_after_each_key);
    QCOMPARE(dialog.findChild<QLineEdit*>()->text(), QString());
}

// The tool tip that shows names the key; the property keeps "Keep Open".
void TST_VKT_DIALOG_KEYBOARD::pushpin_tool_tip_shows_the_key()
{
    VKT_DIALOG_BOX dialog;
    dialog.setup_dialog_box(QStringLiteral("<dialog pushpin=\"true\"/>"));
    QVERIFY(show_active(dialog));
    QPushButton* pushpin = dialog.findChild<QPushButton*>(QStringLiteral("pushpin"));
    const QPoint centre = pushpin->rect().center();
    QHelpEvent event(QEvent::ToolTip, centre, pushpin->mapToGlobal(centre));
    QApplication::sendEvent(pushpin, &event);
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), QStringLiteral("Keep Open (Alt+K)"));
    QCOMPARE(pushpin->toolTip(), QStringLiteral("Keep Open"));
    QToolTip::hideText();
}

VKT_TEST_MAIN(TST_VKT_DIALOG_KEYBOARD)
#include "tst_vkt_dialog_keyboard.moc"
