// SPDX-License-Identifier: BSD-3-Clause
// The dialog window: its form, its meta-object, the command preview, OK,
// Cancel and reset, and the deletion of its components.

#include "tests/dialog/dialog_fixture.h"
#include "tests/support/vkt_test_support.h"

#include "omba/vkt/vkt_checkbox.h"
#include "omba/vkt/vkt_command_template.h"
#include "omba/vkt/vkt_dialog_box.h"
#include "omba/vkt/vkt_field.h"
#include "omba/vkt/vkt_manager.h"
#include "omba/vkt/vkt_vocabulary.h"
#include "omba/vkt/vkt_xml.h"
#include "host/plix_dialog.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMetaMethod>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QSpacerItem>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

#include <tcl.h>
#include <tinyxml2.h>

#include <memory>

namespace {

// How a text reaches the field named "t" in text_as_it_stands.
enum TEXT_SOURCE
{
    // The field keeps what its definition gives it, or the body has no field named "t"; the `text`
    // column is left empty in these rows and is not looked at.
    FROM_DEFINITION,
    // The line is emptied first and the text then arrives key by key, as from a keyboard.
    TYPED,
    // The text goes to the manager as the preset "t=" followed by the text, in the call that shows
    // the dialog.
    PRESET,
    // The name picker is made to offer the text as its one name, and pick_first_name chooses it.
    PICKED
};

// Check boxes numbered `first` to `last`, each checked and contributing
// "-cN".
QString checked_boxes(int first, int last)
{
    QString xml;
    // Both ends are included, so checked_boxes(2, 10) makes nine boxes. Placed after a single
    // other component they become components 2 to 10, which is why "-c10" is what the marker "%10"
    // brings in.
    for (int n = first; n <= last; ++n) {
        // QString::arg puts n at each "%1", so n = 2 gives the value "-c2" and the text "c2".
        xml += QStringLiteral("<checkbox value=\"-c%1\" default=\"true\">c%1</checkbox>").arg(n);
    }
    return xml;
}

// Clicks the field's "..." button, which stands in one row with its line;
// once the picker is open, chooses its first name and presses OK.
bool pick_first_name(VKT_FIELD* field)
{
    // The search starts at the line's own parent, so that the button belongs to this field. A
    // field without a picker has no such button, and that is the one case reported as false.
    QToolButton* button = field->get_line_edit()->parentWidget()->findChild<QToolButton*>();
    if (button == nullptr) {
        return false;
    }
    // The click at the end returns only when the picker has closed, so code after it could not
    // operate the picker. The timer is therefore started first; it fires inside the picker's own
    // event loop and looks every 10 ms until the picker is up.
    QTimer driver;
    driver.setInterval(10);
    QObject::connect(&driver, &QTimer::timeout, [&driver]() {
        QWidget* picker = QApplication::activeModalWidget();
        // As long as the active modal widget is missing or is some other window, the tick does
        // nothing and the next one looks again.
        if (picker == nullptr || picker->objectName() != QLatin1String("lom_stev_picker")) {
            return;
        }
        // Stopped before the picker is touched, so that no further tick acts on it while it
        // closes.
        driver.stop();
        QListWidget* names = picker->findChild<QListWidget*>(QStringLiteral("lom_stev_names"));
        QDialogButtonBox* buttons = picker->findChild<QDialogButtonBox*>(QStringLiteral("lom_stev_buttons"));
        if (names == nullptr || buttons == nullptr || names->count() == 0) {
            // A picker that cannot be used is closed so that the click can return. The caller then
            // finds the wrong text in the line, where otherwise the test would hang.
            picker->close();
            return;
        }
        names->item(0)->setSelected(true);
        buttons->button(QDialogButtonBox::Ok)->click();
    });
    driver.start();
    button->click();
    // True says only that the button was there and was pressed. Whether a name reached the line is
    // for the caller to compare.
    return true;
}

}  // namespace

// Lets the enum serve as the type of a test data column. The macro specialises a template of the
// global namespace, so it has to stand outside the unnamed namespace, and before the first
// addColumn or QFETCH with this type.
Q_DECLARE_METATYPE(TEXT_SOURCE)

class TST_VKT_DIALOG_BOX : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs the private slots in the order of their declaration and takes a slot whose name
    // ends in "_data" as the source of rows for the slot named without it. The two names of such a
    // pair have to stay in step, and a new test runs only once it is declared here.
    void meta_object_data();
    void meta_object();
    void meta_cast();
    void form_widgets_data();
    void form_widgets();
    void form_layouts();
    void form_settings();
    void default_state();
    void base_given_object_name_kept();
    void help_is_inert();

    void preview_data();
    void preview();
    void text_as_it_stands_data();
    void text_as_it_stands();
    void preview_starts_at_the_line_start();
    void long_command_emitted_whole();
    void command_at_the_bound_data();
    void command_at_the_bound();
    void too_long_command_refused_data();
    void too_long_command_refused();
    void typed_command_replaces_a_too_long_one();
    void set_tcl_command_keeps_text();
    void typed_text_replaced_by_next_change();
    void parse_problem_marked_data();
    void parse_problem_marked();
    void add_null_component();

    void ok_data();
    void ok();
    void ok_with_empty_template();
    void cancel();
    void reset_data();
    void reset();
    void presets_update_preview();
    void valid_flag();

    void destruction_deletes_each_component_once();
};

// The signal and the slots of the class itself, as a host reaches them by
// signature (SIGNAL(), SLOT(), QMetaObject::invokeMethod): public, with
// their parameter names; reset is callable with and without its argument.
void TST_VKT_DIALOG_BOX::meta_object_data()
{
    // The kind of method travels as an int, which Qt knows as a column type without a declaration
    // like the one TEXT_SOURCE needs.
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("signature");
    QTest::addColumn<QList<QByteArray>>("parameter_names");

    // Signatures are written in Qt's normalised form, the one indexOfMethod searches for: a
    // parameter taken as a const reference to QString is listed as plain QString.
    QTest::newRow("run_cmd") << int(QMetaMethod::Signal) << QByteArray("run_cmd(QString)")
                             << QList<QByteArray>{"command"};
    QTest::newRow("update_tcl_command") << int(QMetaMethod::Slot) << QByteArray("update_tcl_command()")
                                        << QList<QByteArray>{};
    QTest::newRow("reset(bool)") << int(QMetaMethod::Slot) << QByteArray("reset(bool)")
                                 << QList<QByteArray>{"reset_only_if_visible"};
    // For a slot with a default argument the meta-object lists a second, shorter method without
    // that argument, which is what makes a call by the bare name possible. It has no parameters,
    // hence no names.
    QTest::newRow("reset()") << int(QMetaMethod::Slot) << QByteArray("reset()") << QList<QByteArray>{};
    // The name follows the pattern that QMetaObject::connectSlotsByName looks for: "on_", the
    // object name of the sender, "_", and the signal. Renaming the slot or the button alone breaks
    // that match.
    QTest::newRow("on_m_ok_button_clicked")
        << int(QMetaMethod::Slot) << QByteArray("on_m_ok_button_clicked()") << QList<QByteArray>{};
    QTest::newRow("on_m_close_button_clicked")
        << int(QMetaMethod::Slot) << QByteArray("on_m_close_button_clicked()") << QList<QByteArray>{};
}

void TST_VKT_DIALOG_BOX::meta_object()
{
    QFETCH(int, type);
    QFETCH(QByteArray, signature);
    QFETCH(QList<QByteArray>, parameter_names);

    const QMetaObject& meta = VKT_DIALOG_BOX::staticMetaObject;
    QCOMPARE(QByteArray(meta.className()), QByteArray("VKT_DIALOG_BOX"));
    // superClass gives the direct base, so a class put in between the two would fail here even
    // though the casts in meta_cast would still succeed.
    QCOMPARE(meta.superClass(), &PLIX_DIALOG::staticMetaObject);

    const int index = meta.indexOfMethod(signature.constData());
    // indexOfMethod also searches the base classes, and returns -1 for an unknown signature. An
    // index from methodOffset upwards belongs to the class itself, so one comparison rules out
    // both a missing method and one that is merely inherited.
    QVERIFY2(index >= meta.methodOffset(), signature.constData());
    const QMetaMethod method = meta.method(index);
    QCOMPARE(int(method.methodType()), type);
    QCOMPARE(method.access(), QMetaMethod::Public);
    QCOMPARE(method.parameterNames(), parameter_names);
}

void TST_VKT_DIALOG_BOX::meta_cast()
{
    VKT_DIALOG_BOX dialog;
    // qt_metacast works on class names alone. For the class's own name it has to give back the
    // very address of the object, for a base a non-null pointer, and for an unrelated class null.
    QCOMPARE(dialog.qt_metacast("VKT_DIALOG_BOX"), static_cast<void*>(&dialog));
    QVERIFY(dialog.qt_metacast("PLIX_DIALOG") != nullptr);
    QVERIFY(dialog.qt_metacast("QDialog") != nullptr);
    QCOMPARE(dialog.qt_metacast("VKT_MANAGER"), nullptr);
    QVERIFY(qobject_cast<VKT_DIALOG_BOX*>(static_cast<QObject*>(&dialog)) == &dialog);
}

// Every widget of the form, found by object name, has its class and its
// place among the dialog's children.
void TST_VKT_DIALOG_BOX::form_widgets_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("class_name");
    QTest::addColumn<QString>("parent_name");

    QTest::newRow("main_scroll_area") << "main_scroll_area" << QByteArray("QScrollArea") << "VKT_DIALOG_BOX";
    // QScrollArea moves the widget it shows into its viewport, and Qt gives that viewport this
    // object name. The parent is therefore not main_scroll_area itself.
    QTest::newRow("main_scroll_area_contents")
        << "main_scroll_area_contents" << QByteArray("QWidget") << "qt_scrollarea_viewport";
    QTest::newRow("line") << "line" << QByteArray("QFrame") << "main_scroll_area_contents";
    QTest::newRow("tcl_command_label") << "tcl_command_label" << QByteArray("QLabel") << "main_scroll_area_contents";
    QTest::newRow("tcl_command_line_edit")
        << "tcl_command_line_edit" << QByteArray("QLineEdit") << "main_scroll_area_contents";
    QTest::newRow("pushpin") << "pushpin" << QByteArray("QPushButton") << "VKT_DIALOG_BOX";
    QTest::newRow("m_ok_button") << "m_ok_button" << QByteArray("QPushButton") << "VKT_DIALOG_BOX";
    QTest::newRow("m_close_button") << "m_close_button" << QByteArray("QPushButton") << "VKT_DIALOG_BOX";
    QTest::newRow("m_help_button") << "m_help_button" << QByteArray("QPushButton") << "VKT_DIALOG_BOX";
}

void TST_VKT_DIALOG_BOX::form_widgets()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, class_name);
    QFETCH(QString, parent_name);

    VKT_DIALOG_BOX dialog;
    // The search goes down the whole tree under the dialog, so a count of one shows that the name
    // is present and also unique in the bare form. Other tests here fetch these widgets by name
    // and rely on that.
    const QList<QWidget*> found = dialog.findChildren<QWidget*>(name);
    QCOMPARE(found.size(), 1);
    // The class name is compared as text because it has to be exact; qobject_cast would also
    // accept a subclass.
    QCOMPARE(QByteArray(found.first()->metaObject()->className()), class_name);
    QVERIFY(found.first()->parentWidget() != nullptr);
    QCOMPARE(found.first()->parentWidget()->objectName(), parent_name);
}

// The layouts by name, and the order of what each holds.
void TST_VKT_DIALOG_BOX::form_layouts()
{
    VKT_DIALOG_BOX dialog;
    // A nested layout is a QObject child of the layout around it, so one recursive search reaches
    // outer and inner layouts alike. An unknown name gives null.
    auto layout = [&](const char* name) { return dialog.findChild<QLayout*>(QString::fromLatin1(name)); };
    auto widget = [&](const char* name) { return dialog.findChild<QWidget*>(QString::fromLatin1(name)); };

    QVBoxLayout* top = qobject_cast<QVBoxLayout*>(layout("verticalLayout_2"));
    QVERIFY(top != nullptr);
    QCOMPARE(dialog.layout(), top);
    QCOMPARE(top->count(), 2);
    QCOMPARE(top->itemAt(0)->widget(), widget("main_scroll_area"));
    QCOMPARE(top->itemAt(1)->layout(), layout("horizontalLayout"));
    // The comparison before this one would also hold if the item were no layout and the name were
    // unknown, since both sides would then be null. Checking the cast for null closes that gap, as
    // the three casts further down do for the layouts inside the scroll area.
    QVERIFY(qobject_cast<QHBoxLayout*>(layout("horizontalLayout")) != nullptr);

    QScrollArea* scroll = qobject_cast<QScrollArea*>(widget("main_scroll_area"));
    QCOMPARE(scroll->widget(), widget("main_scroll_area_contents"));

    QVBoxLayout* contents = qobject_cast<QVBoxLayout*>(layout("verticalLayout"));
    QVERIFY(contents != nullptr);
    QCOMPARE(widget("main_scroll_area_contents")->layout(), contents);
    QCOMPARE(contents->count(), 5);
    QCOMPARE(contents->itemAt(0)->layout(), layout("label_layout"));
    QCOMPARE(contents->itemAt(1)->layout(), layout("formLayout"));
    QCOMPARE(contents->itemAt(2)->widget(), widget("line"));
    QCOMPARE(contents->itemAt(3)->layout(), layout("tcl_command_layout"));
    // The spacer has to come last: form_settings checks that it expands vertically, so spare
    // height gathers below the command row and not between the inputs.
    QVERIFY(contents->itemAt(4)->spacerItem() != nullptr);
    QVERIFY(qobject_cast<QFormLayout*>(layout("label_layout")) != nullptr);
    QVERIFY(qobject_cast<QFormLayout*>(layout("formLayout")) != nullptr);
    QVERIFY(qobject_cast<QHBoxLayout*>(layout("tcl_command_layout")) != nullptr);

    QLayout* command = layout("tcl_command_layout");
    QCOMPARE(command->count(), 2);
    QCOMPARE(command->itemAt(0)->widget(), widget("tcl_command_label"));
    QCOMPARE(command->itemAt(1)->widget(), widget("tcl_command_line_edit"));

    QLayout* buttons = layout("horizontalLayout");
    QCOMPARE(buttons->count(), 5);
    QCOMPARE(buttons->itemAt(0)->widget(), widget("pushpin"));
    // The widening spacer stands between the pushpin and the three buttons, which keeps the pin
    // apart from them at the other end of the row.
    QVERIFY(buttons->itemAt(1)->spacerItem() != nullptr);
    QCOMPARE(buttons->itemAt(2)->widget(), widget("m_ok_button"));
    QCOMPARE(buttons->itemAt(3)->widget(), widget("m_close_button"));
    QCOMPARE(buttons->itemAt(4)->widget(), widget("m_help_button"));
}

// Sizes, policies, margins and spacings of the form and of the dialog.
void TST_VKT_DIALOG_BOX::form_settings()
{
    VKT_DIALOG_BOX dialog;
    auto layout = [&](const char* name) { return dialog.findChild<QLayout*>(QString::fromLatin1(name)); };
    auto widget = [&](const char* name) { return dialog.findChild<QWidget*>(QString::fromLatin1(name)); };
    auto policy = [](QWidget* w) {
        return qMakePair(w->sizePolicy().horizontalPolicy(), w->sizePolicy().verticalPolicy());
    };

    // Read before the dialog is shown, this is the size the form asks for, not one that a layout
    // or window manager has adjusted.
    QCOMPARE(dialog.size(), QSize(748, 284));
    QCOMPARE(policy(&dialog), qMakePair(QSizePolicy::Minimum, QSizePolicy::Preferred));
    // A minimum height of 0 means that the form sets no lower limit of its own; only the width has
    // one.
    QCOMPARE(dialog.minimumSize(), QSize(600, 0));

    QCOMPARE(layout("verticalLayout_2")->spacing(), 7);
    // The order is left, top, right, bottom: the outer layout leaves a margin at the bottom edge
    // alone, while the button row brings 11 on each side itself.
    QCOMPARE(layout("verticalLayout_2")->contentsMargins(), QMargins(0, 0, 0, 5));
    QCOMPARE(layout("horizontalLayout")->contentsMargins(), QMargins(11, 11, 11, 11));
    QCOMPARE(qobject_cast<QFormLayout*>(layout("formLayout"))->horizontalSpacing(), 0);

    QScrollArea* scroll = qobject_cast<QScrollArea*>(widget("main_scroll_area"));
    QVERIFY(scroll->isEnabled());
    QCOMPARE(policy(scroll), qMakePair(QSizePolicy::Preferred, QSizePolicy::Expanding));
    QCOMPARE(scroll->frameShape(), QFrame::NoFrame);
    QCOMPARE(scroll->frameShadow(), QFrame::Plain);
    QCOMPARE(scroll->lineWidth(), 0);
    QVERIFY(scroll->widgetResizable());

    QFrame* line = qobject_cast<QFrame*>(widget("line"));
    QCOMPARE(line->frameShape(), QFrame::HLine);
    QCOMPARE(line->frameShadow(), QFrame::Sunken);

    QLineEdit* edit = qobject_cast<QLineEdit*>(widget("tcl_command_line_edit"));
    QCOMPARE(policy(edit), qMakePair(QSizePolicy::Expanding, QSizePolicy::Fixed));
    QVERIFY(!edit->isReadOnly());

    QSpacerItem* vertical = layout("verticalLayout")->itemAt(4)->spacerItem();
    QCOMPARE(vertical->sizeHint(), QSize(20, 40));
    QCOMPARE(vertical->sizePolicy().horizontalPolicy(), QSizePolicy::Minimum);
    QCOMPARE(vertical->sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
    QSpacerItem* horizontal = layout("horizontalLayout")->itemAt(1)->spacerItem();
    QCOMPARE(horizontal->sizeHint(), QSize(40, 0));
    QCOMPARE(horizontal->sizePolicy().horizontalPolicy(), QSizePolicy::MinimumExpanding);
    QCOMPARE(horizontal->sizePolicy().verticalPolicy(), QSizePolicy::Minimum);

    QPushButton* pushpin = qobject_cast<QPushButton*>(widget("pushpin"));
    // 16777215 is Qt's QWIDGETSIZE_MAX, the value for "no limit", so only the width of the pin is
    // held down.
    QCOMPARE(pushpin->maximumSize(), QSize(26, 16777215));
    // Without a focus policy the pin can be clicked but takes the keyboard focus neither by the
    // click nor by the Tab key.
    QCOMPARE(pushpin->focusPolicy(), Qt::NoFocus);
    QVERIFY(pushpin->isCheckable());
    QVERIFY(pushpin->isFlat());
    QVERIFY(!pushpin->isChecked());
    QCOMPARE(pushpin->text(), QString());
    QCOMPARE(pushpin->toolTip(), QStringLiteral("Keep Open"));

    for (const char* name : {"m_ok_button", "m_close_button", "m_help_button"}) {
        QCOMPARE(policy(widget(name)), qMakePair(QSizePolicy::Preferred, QSizePolicy::Fixed));
    }
}

// Before a definition: the default title, the buttons' texts, an empty
// preview that the user can type into, a pushpin without icon, hidden.
void TST_VKT_DIALOG_BOX::default_state()
{
    VKT_DIALOG_BOX dialog;
    QCOMPARE(dialog.objectName(), QStringLiteral("VKT_DIALOG_BOX"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Run Tcl Command"));
    QVERIFY(!dialog.isVisible());
    // A dialog counts as valid from its construction on, before it has seen a definition; only
    // set_valid(false) changes that in valid_flag.
    QVERIFY(dialog.is_valid());
    QCOMPARE(dialog.findChild<QLabel*>("tcl_command_label")->text(), QStringLiteral("Tcl command:"));
    QCOMPARE(dialog.findChild<QPushButton*>("m_ok_button")->text(), QStringLiteral("OK"));
    QCOMPARE(dialog.findChild<QPushButton*>("m_close_button")->text(), QStringLiteral("Cancel"));
    QCOMPARE(dialog.findChild<QPushButton*>("m_help_button")->text(), QStringLiteral("Help"));
    QVERIFY(dialog.findChild<QPushButton*>("pushpin")->icon().isNull());
    QCOMPARE(dialog.findChild<QFormLayout*>("formLayout")->rowCount(), 0);
    QCOMPARE(dialog.findChild<QFormLayout*>("label_layout")->rowCount(), 0);
    QCOMPARE(dialog.get_tcl_command(), QString());

    dialog.show();
    QLineEdit* edit = dialog.findChild<QLineEdit*>("tcl_command_line_edit");
    QTest::keyClicks(edit, "puts hi");
    QCOMPARE(dialog.get_tcl_command(), QStringLiteral("puts hi"));
}

// The form names only a window that has no name yet.
void TST_VKT_DIALOG_BOX::base_given_object_name_kept()
{
    QDialog named;
    // The name has to be given before setupUi, which looks at it only at that moment. A plain
    // QDialog is enough here because the form can be set up on one.
    named.setObjectName(QStringLiteral("given_by_base"));
    Ui::VKT_DIALOG_BOX form;
    form.setupUi(&named);
    QCOMPARE(named.objectName(), QStringLiteral("given_by_base"));
}

// The Help button is there and enabled, and pressing it neither hides the
// dialog nor emits nor changes the preview.
void TST_VKT_DIALOG_BOX::help_is_inert()
{
    VKT_DIALOG_BOX dialog;
    // This dialog has no template, so a rebuild of the preview would leave it empty. That "keep"
    // survives the click shows that Help starts no rebuild either.
    dialog.set_tcl_command(QStringLiteral("keep"));
    dialog.show();
    QSignalSpy spy(&dialog, &VKT_DIALOG_BOX::run_cmd);
    // A spy that failed to connect counts 0 forever and would let the check for "no emit" pass
    // without proving anything. The other tests with a spy check it for the same reason.
    QVERIFY(spy.isValid());
    QPushButton* help = dialog.findChild<QPushButton*>("m_help_button");
    QVERIFY(help->isVisible());
    QVERIFY(help->isEnabled());
    help->click();
    QCOMPARE(spy.count(), 0);
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.get_tcl_command(), QStringLiteral("keep"));
}

// "<1>", "<2>", ...: component 1's text followed by a digit never reads as
// another component's text.
static QStringList numbered_arguments(int count)
{
    QStringList arguments;
    for (int i = 1; i <= count; ++i) {
        arguments << QStringLiteral("<%1>").arg(i);
    }
    return arguments;
}

// The substitution rules: one component per argument, in order.
void TST_VKT_DIALOG_BOX::preview_data()
{
    QTest::addColumn<QString>("tcl_template");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expected");

    // The template first becomes " x"; the blank left by the empty contribution goes when the
    // finished command is simplified, which trims both ends and turns each run of blanks into one.
    QTest::newRow("empty contribution collapses") << "%1 %2" << QStringList{"", "x"} << "x";
    QTest::newRow("empty contributions inside") << "run %1 %2 %3 end" << QStringList{"", "-b", ""} << "run -b end";
    QTest::newRow("placeholder used twice") << "a %1 b %1" << QStringList{"x"} << "a x b x";
    // A marker whose number is higher than the count of components gets no pass of its own, so it
    // stays visible in the command as written.
    QTest::newRow("%4 with three components") << "%1 %2 %3 %4" << QStringList{"a", "b", "c"} << "a b c %4";
    QTest::newRow("no components") << "run %1" << QStringList{} << "run %1";
    // The pass for component 1 comes first and must leave "%10" alone. Replacing a plain "%1"
    // there would give "<1>0 <1>", so a marker counts only if no further digit follows it.
    QTest::newRow("%10 and %1 with ten") << "%10 %1" << numbered_arguments(10) << "<10> <1>";
    QTest::newRow("%10 alone with ten") << "cmd %10" << numbered_arguments(10) << "cmd <10>";
    // Pass 1 takes only the last marker, as the other two go on with a digit. Passes 10 and 11
    // then find theirs, each ended by a "%" or a "<", which gives "<10><11><1>".
    QTest::newRow("%10 %11 %1 packed with eleven") << "%10%11%1" << numbered_arguments(11) << "<10><11><1>";
    QTest::newRow("%1 %10 %12 with twelve") << "%1 %10 %12 %2" << numbered_arguments(12) << "<1> <10> <12> <2>";
    QTest::newRow("%10 with two components") << "%10 %1" << QStringList{"x", "y"} << "%10 x";
    // Neither "%1" nor "%10" may be found inside "%100", although both components exist.
    QTest::newRow("%100 with ten components") << "%100" << numbered_arguments(10) << "%100";
    QTest::newRow("%1 before a non-digit") << "-v%1x %1. {%1}" << QStringList{"A"} << "-vAx A. {A}";
    QTest::newRow("%1 at the very end") << "x%1" << QStringList{"A"} << "xA";
    // Pass 1 turns "%1" into "-a %2", and pass 2 then finds the marker that came in with it. A
    // contribution can thus bring in those of later components.
    QTest::newRow("argument 1 holds %2") << "%1" << QStringList{"-a %2", "B"} << "-a B";
    // The other way round nothing happens: pass 1 is over when component 2 puts its "%1" into the
    // command, and no pass goes back.
    QTest::newRow("argument 2 holds %1") << "%2" << QStringList{"A", "%1"} << "%1";
    // A pass goes on behind the text it has just inserted. Searching that text again would find
    // "%1" in it each time and never come to an end.
    QTest::newRow("argument not searched in its own pass") << "%1" << QStringList{"%1%1"} << "%1%1";
    QTest::newRow("blanks inside an argument") << "cmd %1" << QStringList{"a  b"} << "cmd a b";
    // Line breaks, tabs and carriage returns count as blanks in the final clean-up, so a template
    // may be laid out over several lines.
    QTest::newRow("line breaks and tabs") << "\n  cmd\n\t%1  \r\n%2\n" << QStringList{"x", "y"} << "cmd x y";
    // Pass 1 replaces the "%1" behind the first percent sign by "2" and so leaves "%2", which pass
    // 2 takes as its marker and replaces by "X".
    QTest::newRow("inserted digit completes a later marker") << "%%1" << QStringList{"2", "X"} << "X";
    // Here pass 1 puts a "5" straight behind "%2". In pass 2 the text reads "%25", which is no
    // longer marker 2, and "B" is not used.
    QTest::newRow("inserted digit stops a later marker") << "%2%1" << QStringList{"5", "B"} << "%25";
    // "%01" does not read as marker 1: the digits have to be the number as it is normally written.
    QTest::newRow("leading zero is no marker") << "%01 %1" << QStringList{"A"} << "%01 A";
    // The number does not fit into 64 bits. It must neither wrap round to the number of an
    // existing component nor be cut down to one.
    QTest::newRow("huge number stays") << "%99999999999999999999 %1" << QStringList{"A"} << "%99999999999999999999 A";
    QTest::newRow("lone percent signs stay") << "100% %1 %" << QStringList{"A"} << "100% A %";
    QTest::newRow("empty template") << "" << QStringList{"x"} << "";
    QTest::newRow("only blanks") << "  %1  " << QStringList{""} << "";
    // The bytes are given as hex escapes and decoded as UTF-8, so the row does not depend on the
    // encoding in which the source file is read.
    QTest::newRow("non-ASCII kept") << "put %1" << QStringList{QString::fromUtf8("\xc3\xa9t\xc3\xa9")}
                                    << QString::fromUtf8("put \xc3\xa9t\xc3\xa9");
}

void TST_VKT_DIALOG_BOX::preview()
{
    QFETCH(QString, tcl_template);
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);

    // The template is set through a definition, the components directly.
    VKT_DIALOG_BOX dialog;
    // The template has to pass through the XML parser unchanged. Markup characters are escaped for
    // that, and line breaks and tabs are written as character references, since XML turns a raw
    // carriage return with newline into a single newline.
    QString escaped = tcl_template.toHtmlEscaped();
    escaped.replace(QLatin1Char('\n'), QStringLiteral("&#10;"))
        .replace(QLatin1Char('\r'), QStringLiteral("&#13;"))
        .replace(QLatin1Char('\t'), QStringLiteral("&#9;"));
    dialog.setup_dialog_box(QStringLiteral("<dialog><tcl>") + escaped + QStringLiteral("</tcl></dialog>"));
    for (const QString& argument : arguments) {
        dialog.add_component_to_layout(new VKT_TEST_COMPONENT(&dialog, argument));
    }
    // The test does not count on the adding of a component to rebuild the preview, so it asks for
    // the rebuild itself once the last one is in.
    dialog.update_tcl_command();
    QCOMPARE(dialog.get_tcl_command(), expected);
    // The tool tip holds the same command as the line, which lets a person read one that is wider
    // than the dialog.
    QCOMPARE(dialog.findChild<QLineEdit*>("tcl_command_line_edit")->toolTip(), expected);
}

/*
 * What a person typed, a preset or the name picker put into a field, and a
 * combo box's item, go into the command as they stand: no pass reads a
 * marker in them. Markers in the definition's values still take later
 * components' contributions. The dialog is built and shown by a manager;
 * `text` reaches the field named "t" as `source` says.
 */
void TST_VKT_DIALOG_BOX::text_as_it_stands_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<TEXT_SOURCE>("source");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    const QString url = QStringLiteral("<field value=\"-url\" quotes=\"true\">t</field>");
    QTest::newRow("URL with %2F, box unchecked")
        << url + "<checkbox value=\"-insecure\">Insecure</checkbox><tcl>fetch %1 %2</tcl>" << TYPED
        << "http://host/a%2Fb"
        << "fetch -url \"http://host/a%2Fb\"";
    QTest::newRow("URL with %2F, box checked")
        << url + "<checkbox value=\"-insecure\" default=\"true\">Insecure</checkbox><tcl>fetch %1 %2</tcl>" << TYPED
        << "http://host/a%2Fb"
        << "fetch -url \"http://host/a%2Fb\" -insecure";
    // Both format codes begin like the markers of components that exist here. Read as markers they
    // would give "-name nd items, -width 8s" between the braces.
    QTest::newRow("printf format in braces")
        << "<field value=\"-fmt\" braces=\"true\">t</field><field value=\"-width\" default=\"8\">w</field>"
           "<field value=\"-name\" default=\"n\">n</field><tcl>report %1 %2 %3</tcl>"
        << TYPED << "%3d items, %2s"
        << "report -fmt {%3d items, %2s} -width 8 -name n";
    // An item comes from the Tcl command in the definition, yet it is treated like typed text and
    // not like the component's value: "%2s" is not taken for marker 2.
    QTest::newRow("combo box item %2s")
        << "<combobox cmd=\"list %2s\">c</combobox><field value=\"-x\" default=\"X\">x</field><tcl>run %1 %2</tcl>"
        << FROM_DEFINITION << ""
        << "run %2s -x X";

    // One text, each way into the field.
    const QString before_box = QStringLiteral("<field value=\"-m\" show_name_picker=\"true\">t</field>"
                                              "<checkbox value=\"-v\" default=\"true\">v</checkbox>"
                                              "<tcl>run %1 %2</tcl>");
    // In `before_box` the field is component 1 and the check box component 2, so the "%2" in the
    // text goes into the command before pass 2 runs. This is the order in which a marker would be
    // found if the text were searched: "run -m -v -v".
    QTest::newRow("typed %2") << before_box << TYPED << "%2"
                              << "run -m %2 -v";
    QTest::newRow("preset %2") << before_box << PRESET << "%2"
                               << "run -m %2 -v";
    QTest::newRow("picked %2") << before_box << PICKED << "%2"
                               << "run -m %2 -v";
    QTest::newRow("typed %2F") << before_box << TYPED << "a%2Fb"
                               << "run -m a%2Fb -v";
    QTest::newRow("preset %2F") << before_box << PRESET << "a%2Fb"
                                << "run -m a%2Fb -v";
    QTest::newRow("picked %2F") << before_box << PICKED << "a%2Fb"
                                << "run -m a%2Fb -v";
    QTest::newRow("default %2")
        << "<field value=\"-m\" default=\"%2\">t</field><checkbox value=\"-v\" default=\"true\">v</checkbox>"
           "<tcl>run %1 %2</tcl>"
        << FROM_DEFINITION << ""
        << "run -m %2 -v";
    // The field is component 2 here and its text holds the number of the earlier one, so this row
    // covers the direction in which the order of the passes already keeps the marker as it is.
    QTest::newRow("preset %1 after component 1")
        << "<checkbox value=\"-v\" default=\"true\">v</checkbox><field value=\"-m\">t</field><tcl>run %1 %2</tcl>"
        << PRESET << "%1"
        << "run -v -m %1";
    // The nine boxes bring the count to ten, so a "%10" in the text would have a component to
    // match. The "%10" of the template gets its "-c10" while the typed one stays.
    QTest::newRow("typed %10 with ten") << "<field value=\"-m\">t</field>" + checked_boxes(2, 10)
                                               + "<tcl>run %1 %10</tcl>"
                                        << TYPED << "%10"
                                        << "run -m %10 -c10";
    // The braces make "%1 %10" a single item of the Tcl list. It holds the marker of its own
    // component and one of a later component, and both stay.
    QTest::newRow("combo box items %1 and %10 with ten")
        << "<combobox value=\"-k\" cmd=\"list {%1 %10}\">c</combobox>" + checked_boxes(2, 10) + "<tcl>run %1 %10</tcl>"
        << FROM_DEFINITION << ""
        << "run -k %1 %10 -c10";
    // Such text is left out of the search for markers, not out of the final clean-up of blanks:
    // the blank, the tab and the two blanks between "a" and "b" end up as one blank.
    QTest::newRow("blanks in a preset still collapse") << before_box << PRESET << "a \t  b"
                                                       << "run -m a b -v";

    // An item's digits right after a "%" of a value: they neither form a
    // marker with it nor lengthen the marker they follow.
    QTest::newRow("item digit after a value's %")
        << "<checkbox value=\"-x %%2\" default=\"true\">x</checkbox><combobox cmd=\"list 3\">c</combobox>"
           "<checkbox value=\"-three\" default=\"true\">t</checkbox><tcl>run %1</tcl>"
        << FROM_DEFINITION << ""
        << "run -x %3";
    // Pass 1 gives "run -r %3%2" and pass 2 puts the item "0" behind "%3". Unlike the plain
    // contributions in preview_data, where "%2" followed by an inserted "5" stops being a marker,
    // the item's digit does not count, and pass 3 still replaces "%3" by "T".
    QTest::newRow("item digit after a value's marker")
        << "<checkbox value=\"-r %3%2\" default=\"true\">r</checkbox><combobox cmd=\"list 0\">c</combobox>"
           "<checkbox value=\"T\" default=\"true\">t</checkbox><tcl>run %1</tcl>"
        << FROM_DEFINITION << ""
        << "run -r T0";

    // Markers in values keep taking later contributions, typed text and all.
    QTest::newRow("check box value -range %2")
        << "<checkbox value=\"-range %2\" default=\"true\">r</checkbox><field>t</field>"
           "<checkbox value=\"-log\" default=\"true\">l</checkbox><tcl>plot %1 %3</tcl>"
        << TYPED << "1..%3"
        << "plot -range 1..%3 -log";
    // The same three characters appear twice after pass 1, once from the field's value and once
    // from its text. Pass 3 replaces the first by "-c" and leaves the second; "-b" is not used
    // because nothing refers to component 2.
    QTest::newRow("field value -a %3")
        << "<field value=\"-a %3\">t</field><checkbox value=\"-b\" default=\"true\">b</checkbox>"
           "<checkbox value=\"-c\" default=\"true\">c</checkbox><tcl>run %1</tcl>"
        << PRESET << "%3"
        << "run -a -c %3";
    // Pass 1 gives "run -k %3 %2" with "%2" as the item. Pass 2 finds no marker that it may take,
    // and pass 3 puts "-f" and the typed "%1" at "%3", so that both texts remain.
    QTest::newRow("combo box value -k %3")
        << "<combobox value=\"-k %3\" cmd=\"list %2\">c</combobox><checkbox value=\"-z\">z</checkbox>"
           "<field value=\"-f\">t</field><tcl>run %1</tcl>"
        << TYPED << "%1"
        << "run -k -f %1 %2";
    // Pass 1 turns the template into "run %2 -m x". Pass 2 then inserts "-a %1", whose marker
    // comes too late for the first pass, so even a marker in a value stays when it points
    // backwards.
    QTest::newRow("later value's marker left as written")
        << "<field value=\"-m\">t</field><checkbox value=\"-a %1\" default=\"true\">c</checkbox>"
           "<tcl>run %2 %1</tcl>"
        << TYPED << "x"
        << "run -a %1 -m x";
}

void TST_VKT_DIALOG_BOX::text_as_it_stands()
{
    QFETCH(QString, body);
    QFETCH(TEXT_SOURCE, source);
    QFETCH(QString, text);
    QFETCH(QString, expected);

    if (source == PICKED) {
        // The picker offers the text alone.
        Tcl_Interp* interp = vkt_test::interpreter();
        // The text reaches Tcl as the value of a variable and not as part of the script below, so
        // brackets, dollar signs and quotes in it are not evaluated. The `list` in the procedure
        // keeps it a single name even if it holds blanks.
        QVERIFY(Tcl_SetVar(interp, "vkt_test_pick", text.toUtf8().constData(), TCL_GLOBAL_ONLY) != nullptr);
        QCOMPARE(Tcl_EvalEx(interp, "namespace eval ::lom_stev { proc candidates {} { list $::vkt_test_pick } }", -1,
                            TCL_EVAL_GLOBAL),
                 TCL_OK);
    }
    std::unique_ptr<tinyxml2::XMLDocument> document = vkt_make_definition_document();
    // `tasks` points into `document`, which owns its elements, so the document has to outlive each
    // use of the pointer.
    tinyxml2::XMLElement* tasks = vkt_parse_definition(*document, QStringLiteral("<tasks><dialog id=\"d\">") + body
                                                                      + QStringLiteral("</dialog></tasks>"));
    QWidget parent;
    VKT_MANAGER manager;
    manager.add_dialogs_from_tasks_window(QStringLiteral("s"), tasks, &parent);
    // The dialog is made by the manager as a descendant of `parent`; there is one dialog in the
    // definition, so the first hit is the right one.
    VKT_DIALOG_BOX* dialog = parent.findChild<VKT_DIALOG_BOX*>();
    QVERIFY(dialog != nullptr);

    if (source == PRESET) {
        manager.set_and_show_dialog_values(QStringLiteral("s"), QStringLiteral("d"), {QStringLiteral("t=") + text});
    } else {
        manager.show_dialog(QStringLiteral("s"), QStringLiteral("d"), true);
    }
    // The cast gives null if the body has no component "t", and also if "t" is something else: in
    // one row it is the text of a check box. Rows that take their text from the definition allow
    // for that, while typing and picking need the field.
    VKT_FIELD* field = qobject_cast<VKT_FIELD*>(dialog->get_component(QStringLiteral("t")));
    if (source == TYPED) {
        QVERIFY(field != nullptr);
        // Typed keys are inserted at the cursor, so a text already in the line would otherwise
        // stay in the result.
        field->get_line_edit()->clear();
        QTest::keyClicks(field->get_line_edit(), text);
    } else if (source == PICKED) {
        QVERIFY(field != nullptr);
        QVERIFY(pick_first_name(field));
    }
    if (field != nullptr && source != FROM_DEFINITION) {
        // Makes sure that the text really arrived, so that a failure in the comparison of commands
        // is about the substitution and not about the way in.
        QCOMPARE(field->get_line_edit()->text(), text);
    }
    QCOMPARE(dialog->get_tcl_command(), expected);

    // Joined, every component's parts are its contribution.
    for (VKT_COMPONENT* component : dialog->findChildren<VKT_COMPONENT*>()) {
        QCOMPARE(vkt_command_template::joined(component->get_tcl_argument_parts()), component->get_tcl_argument());
    }
}

// A command longer than the line is shown from its start, nothing selected.
void TST_VKT_DIALOG_BOX::preview_starts_at_the_line_start()
{
    VKT_DIALOG_BOX dialog;
    dialog.setup_dialog_box(QStringLiteral("<dialog><tcl>%1</tcl></dialog>"));
    VKT_TEST_COMPONENT* component = new VKT_TEST_COMPONENT(&dialog, QString(300, QLatin1Char('x')));
    dialog.add_component_to_layout(component);
    dialog.show();
    QLineEdit* edit = dialog.findChild<QLineEdit*>("tcl_command_line_edit");
    // The cursor is put away from 0 on purpose; otherwise a cursor that nobody moved could pass
    // for one that the rebuild has put there.
    edit->setCursorPosition(2);
    component->change_to(QString(400, QLatin1Char('y')));
    QCOMPARE(edit->text().size(), 400);
    // QLineEdit::setText leaves the cursor at the end of the new text, which would be 400 here.
    // Position 0 shows that the dialog moves it back after setting the text.
    QCOMPARE(edit->cursorPosition(), 0);
    QVERIFY(!edit->hasSelectedText());
}

// A command longer than a line edit holds by default (32767 characters)
// is shown and emitted whole, not cut.
void TST_VKT_DIALOG_BOX::long_command_emitted_whole()
{
    VKT_DIALOG_BOX dialog;
    dialog.setup_dialog_box(QStringLiteral("<dialog><tcl>run %1 end</tcl></dialog>"));
    // 20,000 times five characters without the last blank are 99,999, and with "run " and " end"
    // the command has 100,007. The last blank is trimmed because it would form a double blank
    // before "end", which the clean-up would shorten, so the sizes would not agree.
    const QString argument = QStringLiteral("word ").repeated(20000).trimmed();
    dialog.add_component_to_layout(new VKT_TEST_COMPONENT(&dialog, argument));
    dialog.update_tcl_command();
    const QString expected = QStringLiteral("run ") + argument + QStringLiteral(" end");
    QCOMPARE(dialog.get_tcl_command().size(), expected.size());
    QSignalSpy spy(&dialog, &VKT_DIALOG_BOX::run_cmd);
    QVERIFY(spy.isValid());
    dialog.findChild<QPushButton*>("m_ok_button")->click();
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), expected);
}

namespace {

// A dialog of one field whose default is `default_text` and a template of
// `markers` times "%1", blank-separated, between `prefix` and `suffix`.
QString repeating_field(const QString& prefix, const QString& default_text, int markers,
                        const QString& suffix = QString())
{
    // The template uses the one field again and again: prefix "cmd ", default "x" and three
    // markers give the template "cmd %1 %1 %1" and so the command "cmd x x x".
    QStringList tcl;
    for (int i = 0; i < markers; ++i) {
        tcl << QStringLiteral("%1");
    }
    // The texts go into the XML unescaped and the default stands between apostrophes, so callers
    // may pass neither an apostrophe nor "<" or "&". The suffix follows the last marker directly
    // and must not begin with a digit, which would change that marker's number.
    return QStringLiteral("<dialog><field default='") + default_text + QStringLiteral("'>f</field><tcl>") + prefix
           + tcl.join(QLatin1Char(' ')) + suffix + QStringLiteral("</tcl></dialog>");
}

QString too_long_text()
{
    // "%L1" writes the number with the group separators of the default locale, so this text
    // matches the dialog's only if both are made in the same way.
    return QStringLiteral("The command is longer than %L1 characters: it cannot be shown or run.")
        .arg(vkt_vocabulary::k_longest_command);
}

}  // namespace

// A command of exactly the longest length is shown and run whole; one
// character more and it is neither shown nor run. 4,096 copies of a
// default of 4,095 characters with a blank between them make one character
// less than 2^24; the suffix makes up the rest.
void TST_VKT_DIALOG_BOX::command_at_the_bound_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<bool>("shown");
    // The rows are worked out for this value of the bound. If the constant changes, this check
    // fails first and points at the arithmetic, before the rows miss the bound without saying so.
    QCOMPARE(vkt_vocabulary::k_longest_command, 4096 * 4096);
    // 4,096 times 4,095 characters and 4,095 blanks make 16,777,215; one "y" brings the command to
    // 16,777,216, the longest that is still shown. The second "y" of the next row goes one beyond.
    QTest::newRow("at the bound") << "y" << true;
    QTest::newRow("one beyond") << "yy" << false;
}

void TST_VKT_DIALOG_BOX::command_at_the_bound()
{
    QFETCH(QString, suffix);
    QFETCH(bool, shown);

    const QString default_text(4095, QLatin1Char('x'));
    VKT_DIALOG_BOX dialog;
    if (!shown) {
        // ignoreMessage has to be called before the message comes. It also works as a check,
        // because Qt Test fails a test whose announced message does not arrive. The first warning
        // belongs to the building of the preview, the second to OK.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("has more than 16777216 characters")));
    }
    dialog.setup_dialog_box(repeating_field(QString(), default_text, 4096, suffix));
    QSignalSpy spy(&dialog, &VKT_DIALOG_BOX::run_cmd);
    QVERIFY(spy.isValid());
    if (!shown) {
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("runs nothing")));
    }
    // The slot is called directly on a dialog that is never shown, so no line of 16 million
    // characters has to be painted.
    dialog.on_m_ok_button_clicked();
    if (shown) {
        QString expected = default_text;
        // The first copy is already in `expected`, so the loop starts at 1 and adds the other
        // 4,095, each with its blank in front.
        for (int i = 1; i < 4096; ++i) {
            expected += QLatin1Char(' ') + default_text;
        }
        expected += suffix;
        QCOMPARE(expected.size(), vkt_vocabulary::k_longest_command);
        // QVERIFY instead of QCOMPARE, which on a failure would prepare both texts of 16 million
        // characters for its message.
        QVERIFY(dialog.get_tcl_command() == expected);
        QCOMPARE(spy.count(), 1);
        QVERIFY(spy.at(0).at(0).toString() == expected);
    } else {
        QCOMPARE(dialog.get_tcl_command(), QString());
        QCOMPARE(spy.count(), 0);
    }
}

/*
 * Commands too long to show, however they come about: the preview says so
 * in place of the command, OK runs nothing, keeps the dialog open, does not
 * let the components do their OK work and tells the person in a message,
 * and the host finds a warning in the module's log. The command is made
 * only up to the bound, so even a command of 2^30 characters costs no
 * time. A command that fits again is shown and run as usual.
 */
void TST_VKT_DIALOG_BOX::too_long_command_refused_data()
{
    QTest::addColumn<QString>("definition");
    QTest::addColumn<QString>("shorter");  // a text for the field "f" that makes the command fit
    QTest::addColumn<QString>("command");  // the command it makes

    // The shape of a 41 KB file that made 140 million characters.
    QTest::newRow("20,000 characters at 7,000 markers")
        << repeating_field(QString(), QString(20000, QLatin1Char('x')), 7000) << "z"
        << QStringLiteral("z ").repeated(7000).trimmed();
    // Three copies of a default a third of the bound long.
    QTest::newRow("default a third of the bound, three times") << repeating_field(
        QStringLiteral("cmd "), QString(vkt_vocabulary::k_longest_command / 3 + 1, QLatin1Char('x')), 3)
                                                               << "z"
                                                               << "cmd z z z";
    // Each combo box value brings the next marker twice: the passes double
    // the command thirty times, to 2^30 markers and items.
    QString combo_boxes;
    // For i = 2 the value becomes "%3%3", as arg replaces both "%1" and leaves the percent sign in
    // front of each. The boxes are components 2 to 31 and the check box is component 32, so each
    // pass leaves twice as many markers for the next one: 2, 4, 8 and so on up to 2^30.
    for (int i = 2; i <= 31; ++i) {
        combo_boxes += QStringLiteral("<combobox value='%%1%%1' cmd='list a'>c</combobox>").arg(i + 1);
    }
    // The template starts at "%2", so the field "f" is not part of the command and no text in it
    // could shorten the command. Both remaining columns are therefore empty, and the test stops
    // after the refusal.
    QTest::newRow("markers doubled thirty times")
        << QStringLiteral("<dialog><field default='x'>f</field>") + combo_boxes
               + QStringLiteral("<checkbox value='-v' default='true'>v</checkbox><tcl>%2</tcl></dialog>")
        << QString() << QString();
}

void TST_VKT_DIALOG_BOX::too_long_command_refused()
{
    QFETCH(QString, definition);
    QFETCH(QString, shorter);
    QFETCH(QString, command);

    QWidget host;
    // `host` owns the dialog and deletes it at the end of the test, together with the message box
    // that the dialog holds.
    VKT_DIALOG_BOX* dialog = new VKT_DIALOG_BOX(&host);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("has more than 16777216 characters")));
    dialog->setup_dialog_box(definition);
    QLineEdit* line = dialog->findChild<QLineEdit*>("tcl_command_line_edit");
    QCOMPARE(dialog->get_tcl_command(), QString());
    // The line itself stays empty, so that the notice cannot be taken for a command:
    // get_tcl_command returns nothing, and a person who types does not have to delete the notice
    // first.
    QCOMPARE(line->placeholderText(), too_long_text());
    QCOMPARE(line->toolTip(), too_long_text());

    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    QSignalSpy spy(dialog, &VKT_DIALOG_BOX::run_cmd);
    QVERIFY(spy.isValid());
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("runs nothing: its command is too long")));
    // The click returns although the message is still open, so the message does not block in an
    // event loop of its own; the checks below can look at it while it is visible.
    dialog->findChild<QPushButton*>("m_ok_button")->click();
    QCOMPARE(spy.count(), 0);
    QVERIFY(dialog->isVisible());
    QMessageBox* message = dialog->findChild<QMessageBox*>();
    QVERIFY(message != nullptr);
    QVERIFY(message->isVisible());
    QCOMPARE(message->text(), too_long_text());
    message->accept();

    // A rebuild of a command that fits shows it, and OK runs it.
    if (shorter.isEmpty()) {
        // The row without a shorter text has no field that takes part in its command, so there is
        // nothing more to try.
        return;
    }
    static_cast<VKT_FIELD*>(dialog->get_component(QStringLiteral("f")))->set_text(shorter);
    QCOMPARE(dialog->get_tcl_command(), command);
    // The notice has to go along with its cause; a placeholder left behind would show again as
    // soon as the line is emptied.
    QCOMPARE(line->placeholderText(), QString());
    QCOMPARE(line->toolTip(), command);
    // After the refusal the dialog is still open, and the same button now emits. The count of 1
    // covers both clicks, so the refused one added nothing.
    dialog->findChild<QPushButton*>("m_ok_button")->click();
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), command);
}

// What the person types in place of a command too long to show is what OK
// runs, as with any typed command; set_tcl_command with a text too long to
// show stands in for it in the same way.
void TST_VKT_DIALOG_BOX::typed_command_replaces_a_too_long_one()
{
    VKT_DIALOG_BOX dialog;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("has more than 16777216 characters")));
    // One character beyond the bound, given directly and not through a template: the limit holds
    // for both ways into the line.
    dialog.set_tcl_command(QString(vkt_vocabulary::k_longest_command + 1, QLatin1Char('a')));
    QCOMPARE(dialog.get_tcl_command(), QString());
    QLineEdit* line = dialog.findChild<QLineEdit*>("tcl_command_line_edit");
    QCOMPARE(line->placeholderText(), too_long_text());

    QTest::keyClicks(line, QStringLiteral("puts hi"));
    QSignalSpy spy(&dialog, &VKT_DIALOG_BOX::run_cmd);
    QVERIFY(spy.isValid());
    // The refusal hangs on the state of the line and not on the last text that was set: once
    // something is typed, OK emits it, and no second warning is expected.
    dialog.on_m_ok_button_clicked();
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("puts hi"));
}

// set_tcl_command shows the text as given, unsimplified.
void TST_VKT_DIALOG_BOX::set_tcl_command_keeps_text()
{
    VKT_DIALOG_BOX dialog;
    // Leading, doubled and trailing blanks would each be changed by the clean-up that a command
    // made from a template goes through, so their survival shows that this way skips it.
    const QString text = QStringLiteral("  a   b\t");
    dialog.set_tcl_command(text);
    QLineEdit* edit = dialog.findChild<QLineEdit*>("tcl_command_line_edit");
    QCOMPARE(dialog.get_tcl_command(), text);
    QCOMPARE(edit->toolTip(), text);
    QCOMPARE(edit->cursorPosition(), 0);
}

// The line is a preview as well as an input. A hand edit lasts until the next change of a
// component, which rebuilds the command from the template and does not merge the two.
void TST_VKT_DIALOG_BOX::typed_text_replaced_by_next_change()
{
    VKT_DIALOG_BOX dialog;
    dialog.setup_dialog_box(QStringLiteral("<dialog><tcl>run %1</tcl></dialog>"));
    VKT_TEST_COMPONENT* component = new VKT_TEST_COMPONENT(&dialog, QStringLiteral("a"));
    dialog.add_component_to_layout(component);
    dialog.show();
    QLineEdit* edit = dialog.findChild<QLineEdit*>("tcl_command_line_edit");
    edit->clear();
    QTest::keyClicks(edit, "typed by hand");
    QCOMPARE(dialog.get_tcl_command(), QStringLiteral("typed by hand"));
    component->change_to(QStringLiteral("b"));
    QCOMPARE(dialog.get_tcl_command(), QStringLiteral("run b"));
}

// A command that Tcl cannot parse shows a warning mark at the end of the
// line, whose tool tip, like the line's accessible description, says why;
// the mark goes once the command parses again. The keys are typed into
// the input that has the focus when the dialog opens: the first field,
// or the command line in a dialog without inputs.
void TST_VKT_DIALOG_BOX::parse_problem_marked_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("problem");

    const QString braced = QStringLiteral("<dialog><field value=\"-user\" braces=\"true\">User</field>"
                                          "<tcl>grant_access %1 -role reader</tcl></dialog>");
    const QString quoted = QStringLiteral("<dialog><field value=\"-file\" quotes=\"true\">File</field>"
                                          "<tcl>export_data %1 -format csv</tcl></dialog>");
    const QString plain = QStringLiteral("<dialog><field value=\"-n\">Name</field><tcl>run %1</tcl></dialog>");
    QTest::newRow("clean") << braced << "bob"
                           << "grant_access -user {bob} -role reader"
                           << "";
    // Characters are counted from 1: "grant_access" takes 1 to 12, "-user" 14 to 18, and the
    // field's own brace stands at 20. The typed brace at 23 uses up the only closing one, so the
    // outer brace is the one reported as open.
    QTest::newRow("brace typed in a braced field")
        << braced << "bo{b"
        << "grant_access -user {bo{b} -role reader"
        << "The command cannot be parsed: the brace opened at character 20 is not closed.";
    // The field's quote opens at 19 and the typed one at 21 closes it again. The "b" at 22 follows
    // directly, where Tcl wants a blank or the end of the command.
    QTest::newRow("quote typed in a quoted field")
        << quoted << "a\"b"
        << "export_data -file \"a\"b\" -format csv"
        << "The command cannot be parsed: character 22 follows a closing quote without a blank between them.";
    QTest::newRow("bracket typed in a plain field")
        << plain << "[x"
        << "run -n [x"
        << "The command cannot be parsed: the bracket opened at character 8 is not closed.";
    QTest::newRow("quote typed in a plain field")
        << plain << "\"x"
        << "run -n \"x"
        << "The command cannot be parsed: the quote opened at character 8 is not closed.";
    // Without inputs the command line itself takes the keys. They are added to the "run" of the
    // template, so the brace stands at character 5.
    QTest::newRow("brace typed into the command line")
        << "<dialog><tcl>run</tcl></dialog>"
        << " {a"
        << "run {a"
        << "The command cannot be parsed: the brace opened at character 5 is not closed.";
}

void TST_VKT_DIALOG_BOX::parse_problem_marked()
{
    QFETCH(QString, xml);
    QFETCH(QString, keys);
    QFETCH(QString, problem);

    VKT_DIALOG_BOX dialog;
    dialog.setup_dialog_box(xml);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QLineEdit* line = dialog.findChild<QLineEdit*>("tcl_command_line_edit");
    // When the window has not given any widget the focus, the command line takes the keys.
    QWidget* input = dialog.focusWidget() != nullptr ? dialog.focusWidget() : line;
    // The preview starts with its cursor at 0. Without this step " {a" would land in front of
    // "run" and make a different command.
    QTest::keyClick(input, Qt::Key_End);
    QTest::keyClicks(input, keys);
    // QTEST compares with the column of that name directly, which is why `command` is not among
    // the fetched values above.
    QTEST(dialog.get_tcl_command(), "command");

    const QString key_text = QStringLiteral("F6 moves here and back to the form.");
    QAction* mark = line->findChild<QAction*>(QStringLiteral("tcl_command_parse_mark"));
    // The mark stands in the line as a button of its own.
    const auto shown_buttons = [line]() {
        int shown = 0;
        for (QToolButton* button : line->findChildren<QToolButton*>()) {
            shown += button->isVisible() ? 1 : 0;
        }
        return shown;
    };
    if (problem.isEmpty()) {
        // Without a problem the mark may not exist yet, or may exist and be taken out of the line;
        // both count as unmarked.
        QVERIFY(mark == nullptr || !line->actions().contains(mark));
        QCOMPARE(shown_buttons(), 0);
        QCOMPARE(line->accessibleDescription(), key_text);
        return;
    }
    QVERIFY(mark != nullptr);
    QVERIFY(line->actions().contains(mark));
    // QLineEdit shows an action put at its edge as a tool button inside the line, so counting the
    // visible ones tells whether a person can see the mark, beyond the action being listed.
    QCOMPARE(shown_buttons(), 1);
    QVERIFY(!mark->icon().isNull());
    QCOMPARE(mark->toolTip(), problem);
    QCOMPARE(line->accessibleDescription(), problem + QLatin1Char(' ') + key_text);
    // The tool tip property keeps the command as it was made.
    QCOMPARE(line->toolTip(), input == line ? QStringLiteral("run") : dialog.get_tcl_command());

    // Emptied, the input leaves a command that parses.
    QTest::keyClick(input, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(input, Qt::Key_Delete);
    // Here the action is out of the line but still exists, so comparing its pointer with the list
    // stays possible.
    QVERIFY(!line->actions().contains(mark));
    // The check is repeated for a while because the button may leave the line a little later than
    // its action, once events have been handled.
    QTRY_COMPARE(shown_buttons(), 0);
    QCOMPARE(line->accessibleDescription(), key_text);
    // OK still hands on what the line holds, whether it parses or not.
    QTest::keyClicks(input, input == line ? QStringLiteral("run") + keys : keys);
    QSignalSpy spy(&dialog, &VKT_DIALOG_BOX::run_cmd);
    QVERIFY(spy.isValid());
    dialog.findChild<QPushButton*>("m_ok_button")->click();
    QCOMPARE(spy.count(), 1);
    // The command is the same as the first time. A field needs only the keys again, since the
    // template supplies the rest, while the emptied command line needs its "run" typed as well.
    QTEST(spy.at(0).at(0).toString(), "command");
}

void TST_VKT_DIALOG_BOX::add_null_component()
{
    VKT_DIALOG_BOX dialog;
    VKT_VERIFY_INTERNAL_ERROR(dialog.add_component_to_layout(nullptr), "no component parameter", "vkt_dialog_box");
}

// OK hides the dialog before it emits unless the pushpin is checked, calls
// every component's OK hook in order before the emit, and emits the line's
// text, hand edits included.
void TST_VKT_DIALOG_BOX::ok_data()
{
    // The pin and the hand edit are independent of each other, so the rows run through the four
    // combinations.
    QTest::addColumn<bool>("pinned");
    QTest::addColumn<bool>("typed");

    QTest::newRow("unpinned") << false << false;
    QTest::newRow("pinned") << true << false;
    QTest::newRow("unpinned, typed") << false << true;
    QTest::newRow("pinned, typed") << true << true;
}

void TST_VKT_DIALOG_BOX::ok()
{
    QFETCH(bool, pinned);
    QFETCH(bool, typed);

    VKT_DIALOG_BOX dialog;
    dialog.setup_dialog_box(QStringLiteral("<dialog pushpin=\"true\"><tcl>run %1 %2</tcl></dialog>"));
    // The components' OK hooks and the handler of run_cmd write into this one list, so its order
    // shows which came first.
    QStringList log;
    dialog.add_component_to_layout(new VKT_TEST_COMPONENT(&dialog, QStringLiteral("a"), &log));
    dialog.add_component_to_layout(new VKT_TEST_COMPONENT(&dialog, QStringLiteral("b"), &log));
    dialog.update_tcl_command();
    dialog.show();
    QPushButton* pushpin = dialog.findChild<QPushButton*>("pushpin");
    if (pinned) {
        pushpin->click();
    }
    // The attribute pushpin="true" in the definition does not check the pin: in the unpinned rows
    // it still has to be unchecked at this point.
    QCOMPARE(pushpin->isChecked(), pinned);
    QString expected = QStringLiteral("run a b");
    if (typed) {
        // The preview shows from its start; the user goes to its end to type.
        QLineEdit* edit = dialog.findChild<QLineEdit*>("tcl_command_line_edit");
        QCOMPARE(edit->cursorPosition(), 0);
        QTest::keyClick(edit, Qt::Key_End);
        // The two blanks before "x" are kept up to the emitted command; hand edits do not go
        // through the clean-up of a rebuild.
        QTest::keyClicks(edit, " -extra  x");
        expected += QStringLiteral(" -extra  x");
    }

    QSignalSpy spy(&dialog, &VKT_DIALOG_BOX::run_cmd);
    QVERIFY(spy.isValid());
    // Starts with the wrong answer for the row, so that the comparison below fails if the handler
    // never runs.
    bool visible_at_emit = !pinned;
    // Visibility has to be read during the emit. Afterwards the dialog is hidden in the unpinned
    // rows whether it was hidden before or after the signal, and the two could not be told apart.
    connect(&dialog, &VKT_DIALOG_BOX::run_cmd, this, [&](const QString& command) {
        visible_at_emit = dialog.isVisible();
        log.append(QStringLiteral("run_cmd ") + command);
    });
    dialog.findChild<QPushButton*>("m_ok_button")->click();

    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), expected);
    QCOMPARE(visible_at_emit, pinned);
    QCOMPARE(dialog.isVisible(), pinned);
    QCOMPARE(log, (QStringList{"ok a", "ok b", QStringLiteral("run_cmd ") + expected}));
    QCOMPARE(pushpin->isChecked(), pinned);
}

// Without a template there is no marker, so the component's "a" goes nowhere and the command is
// empty. OK does not treat that as an error: it emits the empty text once and hides the dialog as
// usual. Only a command that is too long is refused.
void TST_VKT_DIALOG_BOX::ok_with_empty_template()
{
    VKT_DIALOG_BOX dialog;
    dialog.setup_dialog_box(QStringLiteral("<dialog/>"));
    dialog.add_component_to_layout(new VKT_TEST_COMPONENT(&dialog, QStringLiteral("a")));
    dialog.update_tcl_command();
    dialog.show();
    QSignalSpy spy(&dialog, &VKT_DIALOG_BOX::run_cmd);
    QVERIFY(spy.isValid());
    dialog.findChild<QPushButton*>("m_ok_button")->click();
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), QString());
    QVERIFY(!dialog.isVisible());
}

// Cancel hides the dialog, emits nothing and leaves values, pushpin and
// preview as they were; shown again, the dialog has them still.
void TST_VKT_DIALOG_BOX::cancel()
{
    VKT_DIALOG_BOX dialog;
    dialog.setup_dialog_box(QStringLiteral("<dialog pushpin=\"true\"><field value=\"-f\" default=\"d\">F</field>"
                                           "<checkbox value=\"-c\">C</checkbox><tcl>run %1 %2</tcl></dialog>"));
    dialog.show();
    VKT_FIELD* field = qobject_cast<VKT_FIELD*>(dialog.get_component(QStringLiteral("F")));
    QVERIFY(field != nullptr);
    // The default "d" is removed first, so the field contributes "-f typed" and the checked box
    // "-c".
    field->get_line_edit()->clear();
    QTest::keyClicks(field->get_line_edit(), "typed");
    QCheckBox* box = dialog.findChild<QCheckBox*>();
    box->click();
    QPushButton* pushpin = dialog.findChild<QPushButton*>("pushpin");
    pushpin->click();
    QCOMPARE(dialog.get_tcl_command(), QStringLiteral("run -f typed -c"));

    QSignalSpy spy(&dialog, &VKT_DIALOG_BOX::run_cmd);
    QVERIFY(spy.isValid());
    dialog.findChild<QPushButton*>("m_close_button")->click();
    QCOMPARE(spy.count(), 0);
    QVERIFY(!dialog.isVisible());
    // The hidden dialog is the same object with the same widgets, so their state can be read
    // straight away, without showing it again.
    QCOMPARE(field->get_line_edit()->text(), QStringLiteral("typed"));
    QVERIFY(box->isChecked());
    QVERIFY(pushpin->isChecked());
    QCOMPARE(dialog.get_tcl_command(), QStringLiteral("run -f typed -c"));

    dialog.show();
    QCOMPARE(dialog.get_tcl_command(), QStringLiteral("run -f typed -c"));
}

// Which calls reset the components; every call rebuilds the preview.
void TST_VKT_DIALOG_BOX::reset_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("resets");

    // The argument true limits the reset to a visible dialog, so this is the one row in which the
    // components keep their values. A call without an argument acts like false.
    QTest::newRow("reset(true), hidden") << "true" << false << false;
    QTest::newRow("reset(true), visible") << "true" << true << true;
    QTest::newRow("reset(false), hidden") << "false" << false << true;
    QTest::newRow("reset(false), visible") << "false" << true << true;
    QTest::newRow("reset(), hidden") << "" << false << true;
    QTest::newRow("reset() through the meta-object, hidden") << "meta" << false << true;
}

void TST_VKT_DIALOG_BOX::reset()
{
    QFETCH(QString, call);
    QFETCH(bool, visible);
    QFETCH(bool, resets);

    VKT_DIALOG_BOX dialog;
    dialog.setup_dialog_box(QStringLiteral("<dialog pushpin=\"true\"><field value=\"-f\" default=\"d\">F</field>"
                                           "<checkbox value=\"-c\">C</checkbox><tcl>run %1 %2</tcl></dialog>"));
    QCOMPARE(dialog.get_tcl_command(), QStringLiteral("run -f d"));
    VKT_FIELD* field = qobject_cast<VKT_FIELD*>(dialog.get_component(QStringLiteral("F")));
    VKT_CHECKBOX* checkbox = qobject_cast<VKT_CHECKBOX*>(dialog.get_component(QStringLiteral("C")));
    QVERIFY(field != nullptr);
    QVERIFY(checkbox != nullptr);
    // Each component is moved away from its default, "d" and unchecked, so that a reset and a mere
    // rebuild lead to different commands: "run -f d" and "run -f x -c".
    field->set_text(QStringLiteral("x"));
    checkbox->set_checked(true);
    QPushButton* pushpin = dialog.findChild<QPushButton*>("pushpin");
    pushpin->setChecked(true);
    if (visible) {
        dialog.show();
    }
    // Set last, after the presets and the showing, which might otherwise replace it. Neither
    // expected command contains this text, so each row also shows that the preview was rebuilt.
    dialog.set_tcl_command(QStringLiteral("typed by hand"));

    if (call == QLatin1String("true")) {
        dialog.reset(true);
    } else if (call == QLatin1String("false")) {
        dialog.reset(false);
    } else if (call.isEmpty()) {
        dialog.reset();
    } else {
        // By its bare name and without arguments this reaches the short form of the slot that
        // meta_object_data lists as "reset()".
        QVERIFY(QMetaObject::invokeMethod(&dialog, "reset"));
    }

    QCOMPARE(dialog.get_tcl_command(), resets ? QStringLiteral("run -f d") : QStringLiteral("run -f x -c"));
    QCOMPARE(field->get_line_edit()->text(), resets ? QStringLiteral("d") : QStringLiteral("x"));
    QCOMPARE(dialog.findChild<QCheckBox*>()->isChecked(), !resets);
    // The pin is a setting of the window and not one of the components, so no form of reset
    // touches it.
    QVERIFY(pushpin->isChecked());
    QCOMPARE(dialog.isVisible(), visible);
}

// Presets through the components' own entry points rebuild the preview.
void TST_VKT_DIALOG_BOX::presets_update_preview()
{
    VKT_DIALOG_BOX dialog;
    dialog.setup_dialog_box(QStringLiteral("<dialog><field value=\"-path\" braces=\"true\">path</field>"
                                           "<checkbox value=\"-verbose\">verbose</checkbox>"
                                           "<tcl>list_files %1 %2</tcl></dialog>"));
    // A field without text contributes nothing, neither its "-path" nor an empty pair of braces,
    // and an unchecked box nothing either. Of "list_files %1 %2" only the name is left once the
    // blanks are trimmed.
    QCOMPARE(dialog.get_tcl_command(), QStringLiteral("list_files"));
    // The setter alone has to bring the preview up to date, so there is no call of
    // update_tcl_command between it and the check.
    qobject_cast<VKT_FIELD*>(dialog.get_component(QStringLiteral("path")))->set_text(QStringLiteral("/tmp"));
    QCOMPARE(dialog.get_tcl_command(), QStringLiteral("list_files -path {/tmp}"));
    qobject_cast<VKT_CHECKBOX*>(dialog.get_component(QStringLiteral("verbose")))->set_checked(true);
    QCOMPARE(dialog.get_tcl_command(), QStringLiteral("list_files -path {/tmp} -verbose"));
    QCOMPARE(dialog.findChild<QLineEdit*>("tcl_command_line_edit")->toolTip(),
             QStringLiteral("list_files -path {/tmp} -verbose"));
}

void TST_VKT_DIALOG_BOX::valid_flag()
{
    VKT_DIALOG_BOX dialog;
    QVERIFY(dialog.is_valid());
    dialog.set_valid(false);
    QVERIFY(!dialog.is_valid());
    // A reset brings back the values of the components but not this flag: a dialog marked invalid
    // stays so until set_valid(true).
    dialog.reset();
    QVERIFY(!dialog.is_valid());
    dialog.set_valid(true);
    QVERIFY(dialog.is_valid());
}

// Deleting the dialog deletes every contributing component exactly once,
// built ones and added ones, and its labels with the widget tree.
void TST_VKT_DIALOG_BOX::destruction_deletes_each_component_once()
{
    // Declared before the dialog because the components count their deletion through this address
    // until they are gone.
    int deletions = 0;
    auto dialog = std::make_unique<VKT_DIALOG_BOX>();
    dialog->setup_dialog_box(QStringLiteral("<dialog><label>L</label><checkbox>C</checkbox>"
                                            "<field>F</field><combobox cmd=\"list a b\">K</combobox>"
                                            "<tcl>%1 %2 %3 %4 %5</tcl></dialog>"));
    dialog->add_component_to_layout(new VKT_TEST_COMPONENT(dialog.get(), QStringLiteral("t1"), nullptr, &deletions));
    dialog->add_component_to_layout(new VKT_TEST_COMPONENT(dialog.get(), QStringLiteral("t2"), nullptr, &deletions));
    dialog->show();

    QList<QObject*> built;
    for (QObject* child : dialog->children()) {
        // The test components derive from VKT_COMPONENT as well and count for themselves, so they
        // are left out here. dynamic_cast tells them apart without needing a meta-object of their
        // own.
        if (qobject_cast<VKT_COMPONENT*>(child) != nullptr && dynamic_cast<VKT_TEST_COMPONENT*>(child) == nullptr) {
            built.append(child);
        }
    }
    QCOMPARE(built.size(), 4);  // the label, the check box, the field, the combo box
    // A QSignalSpy is a QObject and can be neither copied nor moved, so the vector holds pointers
    // to the spies. The spies belong to the test and outlive the components they watch.
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    for (QObject* component : built) {
        spies.push_back(std::make_unique<QSignalSpy>(component, &QObject::destroyed));
        QVERIFY(spies.back()->isValid());
    }
    QList<QLabel*> labels = dialog->findChildren<QLabel*>();
    // A QPointer becomes null when its object is deleted, which makes the end of the label visible
    // without a spy. The label is found by its text, since the form and the components have
    // others.
    QPointer<QLabel> shown_label;
    for (QLabel* candidate : labels) {
        if (candidate->text() == QLatin1String("L")) {
            shown_label = candidate;
        }
    }
    QVERIFY(!shown_label.isNull());

    // This is the reset of the unique_ptr, which deletes the dialog, and not the dialog's own slot
    // of the same name. From here on the pointers in `built` and `labels` dangle; only the spies,
    // the counter and the QPointer may still be used.
    dialog.reset();
    QCOMPARE(deletions, 2);
    for (const auto& spy : spies) {
        // destroyed is emitted once in the destructor of each QObject, so a count of 1 means that
        // the component is gone, and 0 that it was left behind.
        QCOMPARE(spy->count(), 1);
    }
    QVERIFY(shown_label.isNull());
}

// A class with Q_OBJECT that is declared in a .cpp file needs the code that moc makes for it
// included here, after the class definition. Without it the meta-object is missing and the test
// does not link.
VKT_TEST_MAIN(TST_VKT_DIALOG_BOX)
#include "tst_vkt_dialog_box.moc"
