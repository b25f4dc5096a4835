// SPDX-License-Identifier: BSD-3-Clause
// vkt_host as a person uses it with the keyboard: opening a dialog that is
// open already, Help and F1, the console's Clear and its error trace, a
// combo box whose command failed, and where the focus shows. Keys go
// through the application object, as in vkt_host.

#include "tests/app/host_fixture.h"

#include "apps/vkt_host/vkt_host_help.h"
#include "apps/vkt_host/vkt_host_help_page.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QApplication>
#include <QFile>
#include <QFocusFrame>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTest>
#include <QTreeWidget>

#include <tcl.h>
#include <tinyxml2.h>

#include <cstdio>
#include <memory>

namespace {

// "role name" of every object in the accessibility tree under `widget`
// that says it has the focus.
void collect_focused(QAccessibleInterface* node, QStringList* found)
{
    if (node == nullptr) {
        return;
    }
    if (node->state().focused) {
        found->append(QStringLiteral("%1 %2").arg(int(node->role())).arg(node->text(QAccessible::Name)));
    }
    for (int i = 0; i < node->childCount(); ++i) {
        collect_focused(node->child(i), found);
    }
}

QStringList focused_objects(QWidget* widget)
{
    QStringList found;
    collect_focused(QAccessible::queryAccessibleInterface(widget), &found);
    return found;
}

QString accessible_of(QAccessibleInterface* node)
{
    return QStringLiteral("%1 %2").arg(int(node->role())).arg(node->text(QAccessible::Name));
}

// What claims the focus while the tree has it: its current row, `row`;
// under Qt 6 also the tree itself, which Qt 6 marks as focused beside the
// row inside it.
QStringList tree_claims(QTreeWidget* tree, const QString& row)
{
    QStringList claims;
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    claims << accessible_of(QAccessible::queryAccessibleInterface(tree));
#endif
    claims << QStringLiteral("%1 %2").arg(int(QAccessible::TreeItem)).arg(row);
    return claims;
}

// The colour of `widget`'s picture at `point` of the window, as the window
// shows it.
QColor colour_at(QWidget* window, QWidget* widget, const QPoint& point)
{
    return window->grab().toImage().pixelColor(widget->mapTo(window, point));
}

// The tree's row of the dialog `id`.
QTreeWidgetItem* dialog_row(QTreeWidget* tree, const QString& id)
{
    const QList<QTreeWidgetItem*> rows = tree->findItems(id, Qt::MatchExactly | Qt::MatchRecursive, 0);
    return rows.isEmpty() ? nullptr : rows.first();
}

}  // namespace

class TST_VKT_HOST_PERSON : public VKT_HOST_FIXTURE
{
    Q_OBJECT

private slots:
    void enter_on_an_open_dialog_raises_it_unchanged();
    void help_key_and_button_show_the_page_data();
    void help_key_and_button_show_the_page();
    void help_page_tells_each_input();
    void help_page_lists_the_examples_data();
    void help_page_lists_the_examples();
    void console_clears_data();
    void console_clears();
    void error_info_is_that_of_the_failed_command_data();
    void error_info_is_that_of_the_failed_command();
    void many_lines_reach_the_view_in_order();
    void failed_combo_box_says_so();
    void focus_shows_and_is_told_in_one_place_data();
    void focus_shows_and_is_told_in_one_place();
    void dialog_opened_from_the_tree_has_the_focus_alone();

private:
    void load_person(const QByteArray& dialogs);
    void show(const QString& id) const
    {
        vkt_host_test::module()->show_dialog(QStringLiteral("person"), id, false);
    }
    QWidget* dialog(const QString& id) const { return m_window->tasks()->dialog_widget(QStringLiteral("person"), id); }
};

// One subsystem "person" holding `dialogs`, registered.
void TST_VKT_HOST_PERSON::load_person(const QByteArray& dialogs)
{
    write_file(path("tasks.xml"), tasks("person", dialogs));
    load({path("tasks.xml")});
}

// Enter on the row of an open dialog brings it forward as it is, what was
// typed and the pin included; once closed, Enter opens it reset, and the
// pin, which is no value of the command, stays as it was.
void TST_VKT_HOST_PERSON::enter_on_an_open_dialog_raises_it_unchanged()
{
    load_person("<dialog id=\"g\" pushpin=\"true\"><title>Grant</title>"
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

void TST_VKT_HOST_PERSON::help_key_and_button_show_the_page_data()
{
    QTest::addColumn<bool>("by_key");
    QTest::newRow("F1 in the field") << true;
    QTest::newRow("the Help button") << false;
}

// F1 in any input, or the Help button, opens the help window with the
// page of that dialog, its command as it is now included; the dialog
// stays as it was.
void TST_VKT_HOST_PERSON::help_key_and_button_show_the_page()
{
    QFETCH(bool, by_key);
    load_person("<dialog id=\"g\"><title>Grant Access</title><label>Gives a user access.</label>"
         "<field value=\"-user\" braces=\"true\">User</field><tcl>grant_access %1</tcl></dialog>\n");
    QTreeWidget* tree = m_window->tree();
    tree->setCurrentItem(dialog_row(tree, QStringLiteral("g")));
    QTest::keyClick(tree, Qt::Key_Return);
    QWidget* grant = dialog(QStringLiteral("g"));
    QVERIFY(grant->isVisible());
    // A shortcut such as F1 acts in the active window only.
    QApplication::setActiveWindow(grant);
    QVERIFY(QTest::qWaitForWindowActive(grant));
    QLineEdit* user = field_line(grant);
    user->setFocus();
    QTest::keyClicks(user, QStringLiteral("bob"));
    QVERIFY(m_window->help()->help_window() == nullptr);

    if (by_key) {
        QTest::keyClick(user, Qt::Key_F1);
    } else {
        QTest::mouseClick(grant->findChild<QPushButton*>(QStringLiteral("m_help_button")), Qt::LeftButton);
    }
    QDialog* help = m_window->help()->help_window();
    QVERIFY(help != nullptr);
    QVERIFY(help->isVisible());
    QCOMPARE(help->windowTitle(), QStringLiteral("Help: Grant Access"));
    const QString page = help->findChild<QTextBrowser*>()->toPlainText();
    QVERIFY2(page.contains(QStringLiteral("Gives a user access.")), qPrintable(page));
    QVERIFY2(page.contains(QStringLiteral("grant_access %1")), qPrintable(page));
    QVERIFY2(page.contains(QStringLiteral("grant_access -user {bob}")), qPrintable(page));
    QVERIFY(grant->isVisible());
    QCOMPARE(user->text(), QStringLiteral("bob"));

    // Escape closes the help window only.
    QTest::keyClick(help->findChild<QTextBrowser*>(), Qt::Key_Escape);
    QVERIFY(!help->isVisible());
    QVERIFY(grant->isVisible());
}

// What the page says of each kind of input, numbered as the place markers
// count (labels do not).
void TST_VKT_HOST_PERSON::help_page_tells_each_input()
{
    tinyxml2::XMLDocument document;
    QCOMPARE(document.Parse("<dialog><label>Pick</label>"
                            "<field value=\"-file\" quotes=\"true\" default=\"out.txt\" "
                            "show_name_picker=\"true\">File</field>"
                            "<checkbox value=\"-force\" default=\"true\">Overwrite</checkbox>"
                            "<combobox value=\"-format\" cmd=\"formats %1\" linked_field=\"File\">Format</combobox>"
                            "<field>Note</field><tcl>export %1 %2 %3 %4</tcl></dialog>"),
             tinyxml2::XML_SUCCESS);
    const VKT_HOST_HELP_PAGE page(document.RootElement(), QStringLiteral("Run Tcl Command"),
                                  QStringLiteral("export -file \"out.txt\" -force"));
    QCOMPARE(page.title(), QStringLiteral("Run Tcl Command"));
    QTextDocument text;
    text.setHtml(page.html());
    const QString plain = text.toPlainText();
    for (const char* expected :
         {"File (text field)\n%1\n-file followed by the text in double quotes; nothing while it is empty. "
          "Starts with out.txt. The \"...\" button beside it picks a name.",
          "Overwrite (check box)\n%2\nWhen checked: -force; when not checked: nothing. Checked at first.",
          "Format (list)\n%3\n-format followed by the chosen item. The items are the result of formats %1. "
          "They are made again whenever File changes.",
          "Note (text field)\n%4\nThe text as typed; nothing while it is empty.", "export %1 %2 %3 %4",
          "export -file \"out.txt\" -force"}) {
        QVERIFY2(plain.contains(QString::fromUtf8(expected)), qPrintable(plain));
    }
}

void TST_VKT_HOST_PERSON::help_page_lists_the_examples_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("English") << ""
                             << QStringList{
                                    "Examples\nExample\nValues\nCommand\n",
                                    "overwrite\nFile: my report.csv\nOverwrite: true\nFormat: text\n"
                                    "export -file \"my report.csv\" -force -format text\n",
                                    "Example 2\n(as the dialog opens)\nexport -file \"out.txt\" -format csv\n",
                                    "odd params\n{File=a\nexport\n",
                                };
    // The page's plain text has blanks for the no-break spaces of French.
    QTest::newRow("French") << "fr"
                            << QStringList{
                                   "Exemples\nExemple\nValeurs\nCommande\n",
                                   "overwrite\nFile : my report.csv\nOverwrite : true\nFormat : text\n",
                                   "Exemple 2\n(telles qu'\u00e0 l'ouverture",
                               };
}

// The page lists the definition's examples in its order: the description
// (or the example's number), the values each presets and chooses, one a
// line, and the command the dialog then shows, exactly as written; in the
// interface language. A dialog without examples has no such section.
void TST_VKT_HOST_PERSON::help_page_lists_the_examples()
{
    QFETCH(QString, language);
    QFETCH(QStringList, expected);
    VKT_HOST_TRANSLATIONS translations;
    if (!language.isEmpty()) {
        translations.install(language);
    }
    tinyxml2::XMLDocument document;
    QCOMPARE(document.Parse("<dialog><field value=\"-file\" quotes=\"true\" default=\"out.txt\">File</field>"
                            "<checkbox value=\"-force\">Overwrite</checkbox>"
                            "<combobox value=\"-format\" cmd=\"list csv text\">Format</combobox>"
                            "<tcl>export %1 %2 %3</tcl>"
                            "<example description=\"overwrite\" params=\"{File=my report.csv} Overwrite=true\" "
                            "choose=\"Format=text\">export -file \"my report.csv\" -force -format text</example>"
                            "<example>export -file \"out.txt\" -format csv</example>"
                            "<example description=\"odd params\" params=\"{File=a\">export</example></dialog>"),
             tinyxml2::XML_SUCCESS);
    QTextDocument text;
    text.setHtml(VKT_HOST_HELP_PAGE(document.RootElement(), QStringLiteral("Export"), QString()).html());
    const QString plain = text.toPlainText();
    for (const QString& part : expected) {
        QVERIFY2(plain.contains(part), qPrintable(part + QStringLiteral(" not in:\n") + plain));
    }
    // After the command now: the examples come last.
    QVERIFY(plain.indexOf(expected.first()) > plain.indexOf(QStringLiteral("export %1 %2 %3")));

    QCOMPARE(document.Parse("<dialog><field>File</field><tcl>export %1</tcl></dialog>"), tinyxml2::XML_SUCCESS);
    text.setHtml(VKT_HOST_HELP_PAGE(document.RootElement(), QStringLiteral("Export"), QString()).html());
    QVERIFY2(!text.toPlainText().contains(expected.first().section(QLatin1Char('\n'), 0, 0)),
             qPrintable(text.toPlainText()));
}

void TST_VKT_HOST_PERSON::console_clears_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Ctrl+L in the input") << "key";
    QTest::newRow("Console > Clear") << "menu";
    QTest::newRow("::vkt_host::clear") << "command";
}

// Ctrl+L, the menu entry and the command empty the output; the history
// and what is typed in the input stay.
void TST_VKT_HOST_PERSON::console_clears()
{
    QFETCH(QString, how);
    m_window->show();
    QApplication::setActiveWindow(m_window.get());
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    VKT_HOST_CONSOLE_INPUT* input = m_window->console()->input_line();
    input->setFocus();
    QTest::keyClicks(input, QStringLiteral("set a 1"));
    QTest::keyClick(input, Qt::Key_Return);
    QVERIFY(m_window->console()->output_text().contains(QStringLiteral("=> 1")));

    if (how == QLatin1String("key")) {
        QTest::keyClicks(input, QStringLiteral("half"));
        QTest::keyClick(input, Qt::Key_L, Qt::ControlModifier);
        QCOMPARE(input->toPlainText(), QStringLiteral("half"));
    } else if (how == QLatin1String("menu")) {
        QCOMPARE(m_window->clear_action()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_L));
        m_window->clear_action()->trigger();
    } else {
        m_window->tcl()->run_command(QStringLiteral("::vkt_host::clear"));
    }
    QCOMPARE(m_window->console()->output_text(), QString());
    QCOMPARE(m_window->console()->history().first(), QStringLiteral("set a 1"));
    m_window->tcl()->run_command(QStringLiteral("set a"));
    QCOMPARE(m_window->console()->output_text(), QStringLiteral("% set a\n=> 1"));
}

void TST_VKT_HOST_PERSON::error_info_is_that_of_the_failed_command_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("trace");
    QTest::addColumn<QString>("code");

    QTest::newRow("error") << "error boom"
                           << "boom\n    while executing\n\"error boom\""
                           << "NONE";
    QTest::newRow("in a procedure, over two lines")
        << "proc p {} {error deep {} {MINE 1}}\np"
        << "deep\n    while executing\n\"error deep {} {MINE 1}\"\n    (procedure \"p\" line 1)\n"
           "    invoked from within\n\"p\""
        << "MINE 1";
    QTest::newRow("unknown command") << "no_such_thing"
                                     << "invalid command name \"no_such_thing\"\n    while executing\n"
                                        "\"no_such_thing\""
                                     << "TCL LOOKUP COMMAND no_such_thing";
}

// After a command that failed, typed in the input, $errorInfo and
// $errorCode are that command's, whatever ran in between (a combo box's
// quiet command, an earlier error); a later command that succeeds leaves
// them.
void TST_VKT_HOST_PERSON::error_info_is_that_of_the_failed_command()
{
    QFETCH(QString, command);
    QFETCH(QString, trace);
    QFETCH(QString, code);
    VKT_HOST_CONSOLE_INPUT* input = m_window->console()->input_line();
    m_window->tcl()->run_command(QStringLiteral("error earlier"));
    input->setPlainText(command);
    QTest::keyClick(input, Qt::Key_Return);
    QString result;
    QCOMPARE(m_window->tcl()->run_command(QStringLiteral("set errorInfo"), false, &result), TCL_OK);
    QCOMPARE(result, trace);
    QCOMPARE(m_window->tcl()->run_command(QStringLiteral("set errorCode"), false, &result), TCL_OK);
    QCOMPARE(result, code);
    // The error and the result read as before: the message alone, and
    // break outside a loop still an error.
    QVERIFY(m_window->console()->output_text().contains(QStringLiteral("% ") + command));
    QCOMPARE(m_window->tcl()->run_command(QStringLiteral("break"), false, &result), TCL_ERROR);
    QCOMPARE(result, QStringLiteral("invoked \"break\" outside of a loop"));
    QCOMPARE(m_window->tcl()->run_command(QStringLiteral("return -level 0 fine"), false, &result), TCL_OK);
    QCOMPARE(result, QStringLiteral("fine"));
}

// A command that writes many lines: all of them in the view, in order,
// after its echo and before its result, as the log has them.
void TST_VKT_HOST_PERSON::many_lines_reach_the_view_in_order()
{
    m_window->show();
    m_window->tcl()->run_command(QStringLiteral("for {set i 0} {$i < 3000} {incr i} {puts \"line $i\"}; set done yes"));
    QCoreApplication::processEvents();
    const QStringList lines = m_window->console()->output_view()->toPlainText().split(QLatin1Char('\n'));
    const int first = lines.indexOf(QStringLiteral("line 0"));
    QVERIFY(first > 0);
    QVERIFY(lines.at(first - 1).startsWith(QStringLiteral("% for ")));
    QCOMPARE(lines.at(first + 2999), QStringLiteral("line 2999"));
    QCOMPARE(lines.at(first + 3000), QStringLiteral("=> yes"));
    QCOMPARE(lines.size(), first + 3001);
}

// A combo box whose command fails says so in its tool tip and accessible
// description, and the console names it with its dialog, once; when the
// command works again (a linked one, on the next keystroke) the marks go.
void TST_VKT_HOST_PERSON::failed_combo_box_says_so()
{
    m_window->tcl()->run_command(
        QStringLiteral("proc ::person_items {{text {}}} {if {$text eq {}} {error {no such list}}; "
                       "return [list $text ${text}2]}"));
    load_person("<dialog id=\"k\"><title>Kinds</title><combobox cmd=\"error {not today}\">Broken</combobox>"
         "<field>Name</field><combobox cmd=\"::person_items %1\" linked_field=\"Name\">Linked</combobox>"
         "<tcl>k %1 %2 %3</tcl></dialog>\n");
    QCoreApplication::processEvents();
    QWidget* kinds = dialog(QStringLiteral("k"));
    const QList<QComboBox*> boxes = kinds->findChildren<QComboBox*>();
    QCOMPARE(boxes.size(), 2);
    QCOMPARE(boxes.at(0)->toolTip(), QStringLiteral("The items could not be made: not today"));
    QCOMPARE(boxes.at(0)->accessibleDescription(), boxes.at(0)->toolTip());
    QCOMPARE(boxes.at(1)->accessibleDescription(), QStringLiteral("The items could not be made: no such list"));
    const QString output = m_window->console()->output_text();
    QVERIFY2(output.contains(QStringLiteral("error: the combo box \"Broken\" of the dialog \"Kinds\" (person/k) "
                                            "could not make its items: not today")),
             qPrintable(output));
    QVERIFY2(output.contains(QStringLiteral("error: the combo box \"Linked\" of the dialog \"Kinds\" (person/k) "
                                            "could not make its items: no such list")),
             qPrintable(output));

    show(QStringLiteral("k"));
    QLineEdit* name = field_line(kinds);
    QTest::keyClicks(name, QStringLiteral("ab"));
    QCoreApplication::processEvents();
    QCOMPARE(boxes.at(1)->count(), 2);
    QCOMPARE(boxes.at(1)->toolTip(), QString());
    QCOMPARE(boxes.at(1)->accessibleDescription(), QString());
    QCOMPARE(m_window->console()->output_text().count(QStringLiteral("could not make its items")), 2);
}

void TST_VKT_HOST_PERSON::focus_shows_and_is_told_in_one_place_data()
{
    QTest::addColumn<int>("tabs");
    QTest::addColumn<QString>("focused");

    QTest::newRow("the tasks tree") << 0 << "vkt_host_tasks_tree";
    QTest::newRow("Tab: the console output") << 1 << "vkt_host_console_output";
    QTest::newRow("Tab Tab: the console input") << 2 << "vkt_host_console_input";
    QTest::newRow("Tab Tab Tab: the tree again") << 3 << "vkt_host_tasks_tree";
}

// Tab from the tree to the console's output, its input and back: the focus
// frame, in the highlight colour, surrounds the focused widget alone; the
// tree's selected row is in the full highlight only while the tree has the
// focus; and one object of the accessibility tree says that it has the
// focus: the tree's current row (with the tree under Qt 6), or the
// console's output or input (not the row left behind, nor a text box's
// viewport).
void TST_VKT_HOST_PERSON::focus_shows_and_is_told_in_one_place()
{
    QFETCH(int, tabs);
    QFETCH(QString, focused);
    load_person("<dialog id=\"g\"><title>Grant</title><tcl>grant</tcl></dialog>\n");
    m_window->show();
    QApplication::setActiveWindow(m_window.get());
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QTreeWidget* tree = m_window->tree();
    tree->setFocus();
    QTRY_VERIFY(tree->hasFocus());
    for (int i = 0; i < tabs; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QWidget* now = QApplication::focusWidget();
    QVERIFY(now != nullptr);
    QCOMPARE(now->objectName(), focused);

    auto* frame = m_window->findChild<QFocusFrame*>(QStringLiteral("vkt_host_focus_frame"));
    QVERIFY(frame != nullptr);
    QCOMPARE(frame->widget(), now);
    QVERIFY(frame->isVisible());
    const QColor highlight = now->palette().color(QPalette::Active, QPalette::Highlight);
    QCoreApplication::processEvents();
    const QList<QWidget*> framable = {tree, m_window->console()->output_view(), m_window->console()->input_line()};
    for (QWidget* widget : framable) {
        // Just left of the widget, half-way down: the frame's left side.
        const QColor left = colour_at(m_window.get(), widget, QPoint(-1, widget->height() / 2));
        QVERIFY2((left == highlight) == (widget == now),
                 qPrintable(QStringLiteral("%1: %2").arg(widget->objectName(), left.name())));
    }

    QTreeWidgetItem* row = dialog_row(tree, QStringLiteral("g"));
    QVERIFY(row->isSelected());
    const QRect rect = tree->visualItemRect(row);
    const QColor selected = colour_at(m_window.get(), tree->viewport(),
                                      QPoint(tree->viewport()->width() - 4, rect.center().y()));
    QCOMPARE(selected == highlight, now == tree);
    QVERIFY(selected != tree->palette().color(QPalette::Active, QPalette::Base));

    const QStringList claims = focused_objects(m_window.get());
    QAccessibleInterface* expected = QAccessible::queryAccessibleInterface(now);
    QVERIFY(expected != nullptr);
    if (now == tree) {
        // The tree tells its current row, which is the row it had.
        QCOMPARE(tree->currentItem(), row);
        QCOMPARE(claims, tree_claims(tree, QStringLiteral("g")));
    } else {
        QCOMPARE(claims, QStringList{accessible_of(expected)});
    }
}

// A dialog opened with Enter on its row has the focus alone: the row stays
// selected, no longer current, and is current again, with the focus, once
// the dialog is closed.
void TST_VKT_HOST_PERSON::dialog_opened_from_the_tree_has_the_focus_alone()
{
    load_person("<dialog id=\"a\"><title>A</title><tcl>a</tcl></dialog>\n"
         "<dialog id=\"g\"><title>Grant</title><field>User</field><tcl>grant %1</tcl></dialog>\n");
    m_window->show();
    QApplication::setActiveWindow(m_window.get());
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QTreeWidget* tree = m_window->tree();
    tree->setFocus();
    QTRY_VERIFY(tree->hasFocus());
    QTest::keyClick(tree, Qt::Key_Down);
    QTreeWidgetItem* row = dialog_row(tree, QStringLiteral("g"));
    QCOMPARE(tree->currentItem(), row);
    QTest::keyClick(tree, Qt::Key_Return);
    QWidget* grant = dialog(QStringLiteral("g"));
    QVERIFY(grant != nullptr && grant->isVisible());
    QApplication::setActiveWindow(grant);
    QVERIFY(QTest::qWaitForWindowActive(grant));
    QTRY_VERIFY(!tree->hasFocus());

    QCOMPARE(focused_objects(m_window.get()), QStringList());
    QCOMPARE(focused_objects(grant).size(), 1);
    QVERIFY(row->isSelected());

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!grant->isVisible());
    QApplication::setActiveWindow(m_window.get());
    QTRY_VERIFY(tree->hasFocus());
    QCOMPARE(tree->currentItem(), row);
    QCOMPARE(focused_objects(m_window.get()), tree_claims(tree, QStringLiteral("g")));
}

int main(int argc, char** argv)
{
    TST_VKT_HOST_PERSON test;
    return vkt_host_test::run(test, argc, argv);
}

#include "tst_vkt_host_person.moc"
