// SPDX-License-Identifier: BSD-3-Clause
// vkt_open_dialog through the host's real Tcl interpreter: the words the
// layer rejects or answers itself, and the manager requests the command
// makes, with their effect on a dialog.
//
// The program is linked with --wrap for the command object's constructor
// and the manager's entry points (see CMakeLists.txt), so that the test
// sees each call the command makes across those boundaries; every wrapper
// hands the call on unchanged.

#include "host/wexl.h"
#include "omba/vkt/vkt_checkbox.h"
#include "omba/vkt/vkt_dialog_box.h"
#include "omba/vkt/vkt_field.h"
#include "omba/vkt/vkt_manager.h"
#include "omba/vkt/vkt_open_dialog_options.h"
#include "tests/support/vkt_test_support.h"

#include <QLineEdit>
#include <QPointer>
#include <QtTest>

#include <tcl.h>
#include <tinyxml2.h>

#include <cstring>
#include <memory>

namespace {

// One request of the command to the manager.
struct REQUEST
{
    QString kind;  // "show" or "set_and_show"
    QString subsystem;
    QString name;
    // Meaningful for "show" only; the other wrapper stores false because its call has no such
    // argument.
    bool reset = false;
    // Empty for "show", but also for "set_and_show" with an empty -params, so only the kind tells
    // these two apart.
    QStringList params;
};

// Counts over the whole process and is not set back between tests: 0 until the first
// vkt_open_dialog, then 1 for good.
int s_cmd_constructions = 0;
// The pointer that the constructor received, not a copy; command_definition() reads through it
// later.
const WEXL_CMD_DEFINITION* s_cmd_definition = nullptr;
// The test's own calls to get_vkt_manager() pass through the wrapper too, so the counter is
// compared before the test makes any.
int s_manager_calls = 0;
VKT_MANAGER* s_manager_given = nullptr;
// In call order. Tests that count requests clear the list first, since the wrappers only append.
QList<REQUEST> s_requests;

}  // namespace

// The wrapper and the real function of set_and_show_dialog_values, whose
// mangled name CMakeLists.txt gives (it differs between the Qt majors).
#define VKT_PREFIXED_(prefix, symbol) prefix##symbol
// The extra level expands the symbol macro before the pasting. Using ## directly would give the
// literal name __real_VKT_SET_AND_SHOW_SYMBOL.
#define VKT_PREFIXED(prefix, symbol) VKT_PREFIXED_(prefix, symbol)
#define VKT_REAL_SET_AND_SHOW VKT_PREFIXED(__real_, VKT_SET_AND_SHOW_SYMBOL)
#define VKT_WRAP_SET_AND_SHOW VKT_PREFIXED(__wrap_, VKT_SET_AND_SHOW_SYMBOL)

extern "C" {
// These are mangled C++ names written out by hand, so they need C linkage to avoid being mangled
// again. A member function is declared as a free function that takes the object as its first
// parameter.
void __real__ZN8WEXL_CMDC1EPK19WEXL_CMD_DEFINITION(WEXL_CMD* self, const WEXL_CMD_DEFINITION* definition);
// A static member, hence no object parameter.
VKT_MANAGER* __real__ZN11VKT_MANAGER15get_vkt_managerEv();
// The mangled name encodes the parameter types, with the final "b" for the bool. If the signature
// of show_dialog changes, this name, its wrapper and the link option have to change with it.
void __real__ZN11VKT_MANAGER11show_dialogERK7QStringS2_b(VKT_MANAGER* self, const QString& subsystem,
                                                         const QString& name, bool reset);
void VKT_REAL_SET_AND_SHOW(VKT_MANAGER* self, const QString& subsystem, const QString& name, const QStringList& params);

// The object at `self` is not constructed until the real constructor has run, so the wrapper only
// notes the definition and does not touch the object.
void __wrap__ZN8WEXL_CMDC1EPK19WEXL_CMD_DEFINITION(WEXL_CMD* self, const WEXL_CMD_DEFINITION* definition)
{
    ++s_cmd_constructions;
    s_cmd_definition = definition;
    __real__ZN8WEXL_CMDC1EPK19WEXL_CMD_DEFINITION(self, definition);
}

// Keeps the pointer it hands back, so that a test can check that later calls yield the same
// manager.
VKT_MANAGER* __wrap__ZN11VKT_MANAGER15get_vkt_managerEv()
{
    ++s_manager_calls;
    s_manager_given = __real__ZN11VKT_MANAGER15get_vkt_managerEv();
    return s_manager_given;
}

void __wrap__ZN11VKT_MANAGER11show_dialogERK7QStringS2_b(VKT_MANAGER* self, const QString& subsystem,
                                                         const QString& name, bool reset)
{
    // Recorded before the call is passed on, so a request for an unknown dialog is seen although
    // nothing is shown.
    s_requests.append(REQUEST{"show", subsystem, name, reset, {}});
    __real__ZN11VKT_MANAGER11show_dialogERK7QStringS2_b(self, subsystem, name, reset);
}

void VKT_WRAP_SET_AND_SHOW(VKT_MANAGER* self, const QString& subsystem, const QString& name, const QStringList& params)
{
    s_requests.append(REQUEST{"set_and_show", subsystem, name, false, params});
    VKT_REAL_SET_AND_SHOW(self, subsystem, name, params);
}
}

namespace {

// The definitions of the subsystem "files": a dialog "copy" with a field
// "path" and a check box "verbose".
const char* const s_definitions = R"(<tasks>
  <dialog id="copy">
    <title>Copy Files</title>
    <field value="-to" default="/home">path</field>
    <checkbox value="-verbose">verbose</checkbox>
    <tcl>copy_files %1 %2</tcl>
  </dialog>
  <dialog id="other">
    <title>Other</title>
    <tcl>other_command</tcl>
  </dialog>
</tasks>)";

// Runs `words` as one command in the host's interpreter, each word as it stands.
int run_words(const QStringList& words, QString* result = nullptr)
{
    // The words go to Tcl as ready objects and are not parsed as a script, so nothing is
    // substituted or split. "{path=/a b}" reaches the command with its braces, and splitting it as
    // a list is left to the command.
    Tcl_Interp* interp = vkt_test::interpreter();
    std::vector<Tcl_Obj*> objects;
    for (const QString& word : words) {
        const QByteArray utf8 = word.toUtf8();
        // The length is in bytes, not characters: "f\xc3\xa9" is two characters but three bytes.
        Tcl_Obj* object = Tcl_NewStringObj(utf8.constData(), utf8.size());
        // A new object starts with a reference count of zero. The reference taken here keeps it
        // alive through the evaluation and is given back in the loop below.
        Tcl_IncrRefCount(object);
        objects.push_back(object);
    }
    const int code = Tcl_EvalObjv(interp, int(objects.size()), objects.data(), TCL_EVAL_GLOBAL);
    for (Tcl_Obj* object : objects) {
        Tcl_DecrRefCount(object);
    }
    // Copied at once, because the next evaluation replaces the interpreter's result.
    if (result != nullptr) {
        *result = QString::fromUtf8(Tcl_GetStringResult(interp));
    }
    return code;
}

}  // namespace

// Qt Test runs the slots in the order of their declaration, and the later ones build on the
// earlier: unknown_dialog_makes_manager_and_shows_nothing() adds the definitions that
// opening_resets_and_presets_the_dialog() works on.
class TST_VKT_OPEN_DIALOG : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // These three run first and in this order: the command object and the
    // manager are made on first use, once per process.
    void rejected_words_leave_manager_untouched_data();
    void rejected_words_leave_manager_untouched();
    void command_definition();
    void unknown_dialog_makes_manager_and_shows_nothing();

    void requests_data();
    void requests();
    void opening_resets_and_presets_the_dialog_data();
    void opening_resets_and_presets_the_dialog();
    void cleanupTestCase();

private:
    // Returns null if there is no such dialog; path_text() and verbose_checked() use the result
    // unchecked, so they may be called only once the dialog is known to exist.
    VKT_DIALOG_BOX* copy_dialog() const;
    QString path_text() const;
    bool verbose_checked() const;

    // The parent given to the manager for the dialogs; the tests look the dialogs up among its
    // children.
    std::unique_ptr<QWidget> m_parent;
};

// Loading and requiring the package must construct no command object; the count is therefore
// checked before and after.
void TST_VKT_OPEN_DIALOG::initTestCase()
{
    QVERIFY(vkt_test::interpreter() != nullptr);
    QCOMPARE(s_manager_calls, 0);
    QCOMPARE(s_cmd_constructions, 0);

    // The static package "Vkt" was registered when the program started.
    QString result;
    // With an empty file name, Tcl's load takes a statically registered package of that name
    // instead of opening a file.
    QCOMPARE(run_words({"load", "", "Vkt"}, &result), TCL_OK);
    QCOMPARE(run_words({"package", "require", "::morvane::vkt"}, &result), TCL_OK);
    QCOMPARE(result, QStringLiteral("1.0"));
    QCOMPARE(s_cmd_constructions, 0);
}

void TST_VKT_OPEN_DIALOG::rejected_words_leave_manager_untouched_data()
{
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("result");  // exact, or the beginning when it ends with "..."

    // The shared end of the message for a word that matches no option or more than one.
    const QString choices = "must be -h, -help, -long_help, -name, -params, or -subsystem";
    QTest::newRow("unknown option") << QStringList{"-x", "1"} << TCL_ERROR << QString("bad option \"-x\": " + choices);
    QTest::newRow("word without dash") << QStringList{"subsystem", "files"} << TCL_ERROR
                                       << QString("bad option \"subsystem\": " + choices);
    // Abbreviation works one way only: a word may be shorter than an option name, but not extend
    // it.
    QTest::newRow("longer than an option")
        << QStringList{"-subsystems", "files"} << TCL_ERROR << QString("bad option \"-subsystems\": " + choices);
    // A bare dash abbreviates every option name at once and so names none.
    // It is the one ambiguous word: "h", the only other prefix of two
    // option names, is an option of its own.
    QTest::newRow("ambiguous: bare dash") << QStringList{"-"} << TCL_ERROR << QString("bad option \"-\": " + choices);
    // The valid -subsystem in front does not lead to a partial request: the test still expects no
    // call to the manager.
    QTest::newRow("missing value") << QStringList{"-subsystem", "files", "-name"} << TCL_ERROR
                                   << QString("missing value for option \"-name\"");
    // The brace is never closed, so the value is not a Tcl list, and the command's result is the
    // message about the list.
    QTest::newRow("params that do not split") << QStringList{"-subsystem", "files", "-params", "{path=/tmp"}
                                              << TCL_ERROR << QString("unmatched open brace in list");
    QTest::newRow("-h") << QStringList{"-h"} << TCL_OK << QString("vkt_open_dialog...");
    QTest::newRow("-help") << QStringList{"-help"} << TCL_OK << QString("vkt_open_dialog...");
    QTest::newRow("-hel") << QStringList{"-hel"} << TCL_OK << QString("vkt_open_dialog...");
    QTest::newRow("-long_help") << QStringList{"-long_help"} << TCL_OK << QString("vkt_open_dialog...");
    QTest::newRow("-l") << QStringList{"-l"} << TCL_OK << QString("vkt_open_dialog...");
    // Help wins even when the words before it name a complete dialog: the text is returned and the
    // manager is not asked.
    QTest::newRow("help after a dialog") << QStringList{"-subsystem", "files", "-name", "copy", "-h"} << TCL_OK
                                         << QString("vkt_open_dialog...");
}

void TST_VKT_OPEN_DIALOG::rejected_words_leave_manager_untouched()
{
    QFETCH(QStringList, words);
    QFETCH(int, code);
    QFETCH(QString, result);

    QString actual;
    QCOMPARE(run_words(QStringList{"vkt_open_dialog"} + words, &actual), code);
    if (result.endsWith("...")) {
        // Drops the three dots, so "vkt_open_dialog..." asks for a result that begins with
        // "vkt_open_dialog".
        QVERIFY2(actual.startsWith(result.chopped(3)), qPrintable(actual));
    } else {
        QCOMPARE(actual, result);
    }
    QCOMPARE(s_manager_calls, 0);
    QVERIFY(s_requests.isEmpty());
    // Made on the first call, kept for every later one.
    QCOMPARE(s_cmd_constructions, 1);
}

// The declaration that the command object was made from.
void TST_VKT_OPEN_DIALOG::command_definition()
{
    // Set by the first vkt_open_dialog call of the previous test; run on its own, this test would
    // stop here.
    QVERIFY(s_cmd_definition != nullptr);
    const WEXL_CMD_DEFINITION& definition = *s_cmd_definition;
    // Wrapped in QByteArray to compare the characters rather than the addresses.
    QCOMPARE(QByteArray(definition.family), QByteArray("vkt"));
    QCOMPARE(QByteArray(definition.name), QByteArray("vkt_open_dialog"));
    QVERIFY(definition.value_to_name == &vkt_auto_argument_to_name);
    QVERIFY(definition.name_to_value == &vkt_name_to_auto_argument);
    // The definition carries no help text of its own, although the help rows above do get an
    // answer.
    QVERIFY(definition.summary == nullptr);
    QVERIFY(definition.long_help == nullptr);
    QVERIFY(definition.reserved_1 == nullptr);
    QVERIFY(definition.reserved_2 == nullptr);

    // Option value, value kind, the two flag bytes; then 22 zero bytes.
    const int expected[3][4] = {{4, 1, 0, 0}, {5, 5, 0, 1}, {6, 1, 0, 0}};
    // None of the three options is required, which fits the "nothing given" row of
    // requests_data(), and only the one with value 5 is flagged as multiple.
    const WEXL_ARGUMENT* records = definition.arguments;
    QVERIFY(records != nullptr);
    static const unsigned char s_zero[32] = {};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(int(records[i].option), expected[i][0]);
        QCOMPARE(int(records[i].kind), expected[i][1]);
        QCOMPARE(int(records[i].required), expected[i][2]);
        QCOMPARE(int(records[i].multiple), expected[i][3]);
        QCOMPARE(std::memcmp(records[i].reserved, s_zero, sizeof(records[i].reserved)), 0);
    }
    // The record behind the last option has to be zero throughout.
    QCOMPARE(std::memcmp(&records[3], s_zero, 32), 0);
}

void TST_VKT_OPEN_DIALOG::unknown_dialog_makes_manager_and_shows_nothing()
{
    // A filler, so that the empty string expected below can only have come from the interpreter.
    QString result = "untouched";
    QCOMPARE(run_words({"vkt_open_dialog", "-subsystem", "files", "-name", "copy"}, &result), TCL_OK);
    QCOMPARE(result, QString());
    // The first manager call of the process: all earlier words were rejected or answered without
    // one.
    QCOMPARE(s_manager_calls, 1);
    QVERIFY(s_manager_given != nullptr);
    QCOMPARE(s_requests.size(), 1);
    QCOMPARE(s_requests[0].kind, QStringLiteral("show"));

    // The same unknown dialog with -params takes the other manager function, again without an
    // error or a result.
    QCOMPARE(run_words({"vkt_open_dialog", "-subsystem", "files", "-name", "copy", "-params", "verbose=true"}, &result),
             TCL_OK);
    QCOMPARE(result, QString());
    QCOMPARE(s_manager_calls, 2);
    // This call runs through the wrapper as well and raises the count, so it has to follow the
    // check above.
    QCOMPARE(VKT_MANAGER::get_vkt_manager(), s_manager_given);  // the same manager
    s_requests.clear();

    // Now the subsystem exists; the dialog id still does not.
    m_parent.reset(new QWidget);
    tinyxml2::XMLDocument document;
    QCOMPARE(document.Parse(s_definitions), tinyxml2::XML_SUCCESS);
    // The manager serves the whole process, so the dialogs added here remain for all later tests.
    VKT_MANAGER::get_vkt_manager()->add_dialogs_from_tasks_window("files", document.RootElement(), m_parent.get());
    QCOMPARE(run_words({"vkt_open_dialog", "-subsystem", "files", "-name", "nosuch"}, &result), TCL_OK);
    // Subsystem names are case-sensitive: "Files" does not find "files", and its dialog "copy"
    // stays hidden.
    QCOMPARE(run_words({"vkt_open_dialog", "-subsystem", "Files", "-name", "copy", "-params", "path=/x"}), TCL_OK);
    for (VKT_DIALOG_BOX* dialog : m_parent->findChildren<VKT_DIALOG_BOX*>()) {
        QVERIFY(!dialog->isVisible());
    }
    s_requests.clear();
}

void TST_VKT_OPEN_DIALOG::requests_data()
{
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("subsystem");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("params");

    QTest::newRow("subsystem and name") << QStringList{"-subsystem", "files", "-name", "copy"} << "show"
                                        << "files"
                                        << "copy" << QStringList();
    // A unique beginning is enough: "-n" can only be -name, and "-sub" only -subsystem.
    QTest::newRow("any order, abbreviated") << QStringList{"-n", "copy", "-sub", "files"} << "show"
                                            << "files"
                                            << "copy" << QStringList();
    // Options left out become empty strings, and the request is still made.
    QTest::newRow("nothing given") << QStringList() << "show"
                                   << ""
                                   << "" << QStringList();
    // The earlier "a" is dropped without an error, and only one request results.
    QTest::newRow("last of a repeat wins")
        << QStringList{"-name", "a", "-subsystem", "files", "-name", "copy"} << "show"
        << "files"
        << "copy" << QStringList();
    // The presence of -params selects set_and_show, not its content: an empty value still does,
    // with an empty list.
    QTest::newRow("empty params") << QStringList{"-subsystem", "files", "-name", "copy", "-params", ""}
                                  << "set_and_show"
                                  << "files"
                                  << "copy" << QStringList();
    QTest::newRow("two params") << QStringList{"-subsystem", "files",   "-name",
                                               "copy",       "-params", "path=/tmp verbose=true"}
                                << "set_and_show"
                                << "files"
                                << "copy" << QStringList{"path=/tmp", "verbose=true"};
    // The value is split as a Tcl list, so the braces hold "path=/a b" together and are removed:
    // two elements, not three.
    QTest::newRow("braced element with blanks")
        << QStringList{"-s", "files", "-n", "copy", "-p", "{path=/a b} verbose=true"} << "set_and_show"
        << "files"
        << "copy" << QStringList{"path=/a b", "verbose=true"};
    // Checks that text outside ASCII survives the way through Tcl, in the subsystem as well as in
    // the params.
    QTest::newRow("utf-8") << QStringList{"-subsystem", QString::fromUtf8("f\xc3\xa9"),
                                          "-name",      "copy",
                                          "-params",    QString::fromUtf8("path=/tmp/\xc3\xa9t\xc3\xa9")}
                           << "set_and_show" << QString::fromUtf8("f\xc3\xa9") << "copy"
                           << QStringList{QString::fromUtf8("path=/tmp/\xc3\xa9t\xc3\xa9")};
}

// The command turns its words into exactly one manager request.
void TST_VKT_OPEN_DIALOG::requests()
{
    QFETCH(QStringList, words);
    QFETCH(QString, kind);
    QFETCH(QString, subsystem);
    QFETCH(QString, name);
    QFETCH(QStringList, params);

    // The wrappers append, so requests left by the previous row would spoil the count of one.
    s_requests.clear();
    QString result = "untouched";
    QCOMPARE(run_words(QStringList{"vkt_open_dialog"} + words, &result), TCL_OK);
    QCOMPARE(result, QString());
    QCOMPARE(s_requests.size(), 1);
    QCOMPARE(s_requests[0].kind, kind);
    QCOMPARE(s_requests[0].subsystem, subsystem);
    QCOMPARE(s_requests[0].name, name);
    // A plain opening has to ask for a reset. For "set_and_show" the recorded flag is only a
    // placeholder and is not compared.
    if (kind == "show") {
        QVERIFY(s_requests[0].reset);
    }
    QCOMPARE(s_requests[0].params, params);
    QCOMPARE(s_cmd_constructions, 1);
}

VKT_DIALOG_BOX* TST_VKT_OPEN_DIALOG::copy_dialog() const
{
    for (VKT_DIALOG_BOX* dialog : m_parent->findChildren<VKT_DIALOG_BOX*>()) {
        // Recognised by its component "path", which the dialog "other" does not define.
        if (dialog->get_component("path") != nullptr) {
            return dialog;
        }
    }
    return nullptr;
}

QString TST_VKT_OPEN_DIALOG::path_text() const
{
    // The cast gives null if the component is missing or of another type, and the marker text then
    // shows up in the comparison.
    VKT_FIELD* field = qobject_cast<VKT_FIELD*>(copy_dialog()->get_component("path"));
    return field != nullptr ? field->get_line_edit()->text() : QStringLiteral("<no field>");
}

// A checked box contributes its value.
bool TST_VKT_OPEN_DIALOG::verbose_checked() const
{
    VKT_COMPONENT* component = copy_dialog()->get_component("verbose");
    return component != nullptr && component->get_tcl_argument() == QLatin1String("-verbose");
}

void TST_VKT_OPEN_DIALOG::opening_resets_and_presets_the_dialog_data()
{
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("verbose");
    QTest::addColumn<QString>("command");

    // "/home" is the default in the definition. In "copy_files %1 %2" the field supplies "-to
    // /home" for %1, while the unchecked box supplies nothing for %2 and leaves no trailing blank
    // in the expected command.
    QTest::newRow("subsystem and name: reset")
        << QStringList{"-subsystem", "files", "-name", "copy"} << "/home" << false << "copy_files -to /home";
    QTest::newRow("empty params: reset") << QStringList{"-subsystem", "files", "-name", "copy", "-params", ""}
                                         << "/home" << false << "copy_files -to /home";
    // Both placeholders are filled here: "-to /tmp" for %1 and "-verbose" for %2.
    QTest::newRow("two presets") << QStringList{"-subsystem", "files",   "-name",
                                                "copy",       "-params", "path=/tmp verbose=true"}
                                 << "/tmp" << true << "copy_files -to /tmp -verbose";
    // The path is not named "verbose", so the box falls back to unchecked, and the blank in the
    // path appears unquoted in the expected command.
    QTest::newRow("preset with blanks") << QStringList{"-subsystem", "files", "-name", "copy", "-params", "{path=/a b}"}
                                        << "/a b" << false << "copy_files -to /a b";
}

// The overview's walk-through: the dialog is reset, preset and shown, and
// its preview follows. Before each call the dialog is edited and hidden.
void TST_VKT_OPEN_DIALOG::opening_resets_and_presets_the_dialog()
{
    QFETCH(QStringList, words);
    QFETCH(QString, path);
    QFETCH(bool, verbose);
    QFETCH(QString, command);

    VKT_DIALOG_BOX* dialog = copy_dialog();
    QVERIFY(dialog != nullptr);
    // Values that differ from the defaults, so that a row expecting "/home" and an unchecked box
    // passes only if the opening really reset them.
    qobject_cast<VKT_FIELD*>(dialog->get_component("path"))->set_text("/edited");
    qobject_cast<VKT_CHECKBOX*>(dialog->get_component("verbose"))->set_checked(true);
    // Without this, a dialog still visible from before would satisfy the visibility check below.
    dialog->hide();
    QCOMPARE(path_text(), QStringLiteral("/edited"));

    QCOMPARE(run_words(QStringList{"vkt_open_dialog"} + words), TCL_OK);
    QVERIFY(dialog->isVisible());
    QCOMPARE(path_text(), path);
    QCOMPARE(verbose_checked(), verbose);
    // Checks that the command text follows the new values and not the edits made above.
    QCOMPARE(dialog->get_tcl_command(), command);
    dialog->hide();
}

void TST_VKT_OPEN_DIALOG::cleanupTestCase()
{
    // Destroys the parent and its remaining children while the test is still running, not later in
    // the destructor of the test object.
    m_parent.reset();
}

VKT_TEST_MAIN(TST_VKT_OPEN_DIALOG)

#include "tst_vkt_open_dialog.moc"
