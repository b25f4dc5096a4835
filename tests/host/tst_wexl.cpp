// SPDX-License-Identifier: BSD-3-Clause
// The host's Tcl command layer over the real interpreter: package setup,
// command creation and removal, the parsing of declared options, wexl_post
// with the time limit of quiet posts, and the dispatch's handling of
// internal errors.

#include "tests/support/vkt_test_support.h"

#include "host/huv_util.h"
#include "host/wexl.h"

#include <QScopeGuard>

#include <tcl.h>

#include <QElapsedTimer>

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// ---------------------------------------------------------------------------
// Commands of the test package

ClientData s_seen_client_data = nullptr;

// Sets the result to its words after the first, joined by blanks.
int echo_proc(ClientData data, Tcl_Interp* interp, int argc, const char** argv)
{
    // Recorded so that a test can see which client data the command was created with.
    s_seen_client_data = data;
    std::string text;
    for (int i = 1; i < argc; ++i) {
        // The blank goes before each word but the first: the words "a" and "b c" give "a b c",
        // without a blank at the end.
        text.append(i > 1 ? " " : "").append(argv[i]);
    }
    Tcl_SetObjResult(interp, Tcl_NewStringObj(text.c_str(), -1));
    return TCL_OK;
}

// Reports an internal error.
int failing_proc(ClientData, Tcl_Interp*, int, const char**)
{
    // No return follows because control leaves through an exception: the dispatch has a throwing
    // handler in place while a command runs.
    ZORP_INTERNAL_ERROR::report("m_combobox != nullptr", "VKT", "vkt_combobox", 58);
}

// Throws an exception that is not an internal error.
int throwing_proc(ClientData, Tcl_Interp*, int, const char**)
{
    throw std::runtime_error("bad thing");
}

// Sets its result, posts its first word and leaves the result alone.
int posting_proc(ClientData, Tcl_Interp* interp, int argc, const char** argv)
{
    // Set before the post on purpose. If the post did not put the caller's result back, the
    // command would answer with the posted script's result instead of "outer".
    Tcl_SetObjResult(interp, Tcl_NewStringObj("outer", -1));
    std::string result;
    // The post's code is dropped, so this command succeeds even when the posted script fails.
    wexl_post(argc > 1 ? argv[1] : "", true, &result);
    return TCL_OK;
}

// Posts its first word and returns the post's code and result as a list.
int post_and_tell_proc(ClientData, Tcl_Interp* interp, int argc, const char** argv)
{
    std::string result;
    const int code = wexl_post(argc > 1 ? argv[1] : "", true, &result);
    // Building a real list lets Tcl add the braces where they are needed, as in "1 {time limit
    // exceeded}".
    Tcl_Obj* list = Tcl_NewListObj(0, nullptr);
    Tcl_ListObjAppendElement(interp, list, Tcl_NewIntObj(code));
    Tcl_ListObjAppendElement(interp, list, Tcl_NewStringObj(result.c_str(), -1));
    Tcl_SetObjResult(interp, list);
    return TCL_OK;
}

// A row of nulls ends the table. The address of a row serves as its command's client data, so a
// table has to live as long as its commands are registered.
WEXL_CALLBACK s_table[] = {
    {&echo_proc, "host_test_echo", nullptr},      {&failing_proc, "host_test_fail", nullptr},
    {&posting_proc, "host_test_post", nullptr},   {&post_and_tell_proc, "host_test_post_tell", nullptr},
    {&throwing_proc, "host_test_throw", nullptr}, {nullptr, nullptr, nullptr},
};

const char* const s_package = "::host::test";

void register_test_package(WEXL_CALLBACK* table = s_table)
{
    // Registering works only between begin and end. The last argument chooses the kind of setup:
    // false to register, true to unregister.
    wexl_begin_package_setup(s_package, "1.0", nullptr, nullptr, false);
    wexl_register_callbacks(table);
    wexl_end_package_setup();
}

void unregister_test_package(Tcl_Interp* interp)
{
    // cleanup() calls this after each test, so it also has to work when the package was never
    // registered or is gone already.
    wexl_begin_package_setup(s_package, "1.0", "host_test", "host_test", true);
    wexl_unregister_package(interp);
    wexl_end_package_setup();
}

bool command_exists(Tcl_Interp* interp, const char* name)
{
    // "info commands" takes a pattern and leaves an empty result when nothing matches. The check
    // overwrites the interpreter's result, so a result under test must be read first.
    const std::string script = std::string("info commands ") + name;
    if (Tcl_Eval(interp, script.c_str()) != TCL_OK) {
        return false;
    }
    return std::strcmp(Tcl_GetStringResult(interp), name) == 0;
}

// ---------------------------------------------------------------------------
// A declared command: options 1 to 6 as "h", "help", "long_help", "name",
// "params", "subsystem"; a name or a prefix of exactly one name resolves.

const char* const s_names[] = {"", "h", "help", "long_help", "name", "params", "subsystem"};
// Raised when the layer asks for the name of a number that is no option. Tests check it at the
// end, and init() lowers it.
bool s_value_to_name_misused = false;

// Turns a word without its dash into an option number. A full name wins at once, even where it
// also begins a longer name: "h" is 1, although "help" starts with it too.
int test_name_to_value(const char* text)
{
    if (text == nullptr || text[0] == '\0') {
        // Empty text gets 7, one past the last option. A lone "-" ends up here, and the layer must
        // treat the number as a bad option instead of looking up its name.
        return 7;
    }
    int found = 0;
    for (int value = 1; value <= 6; ++value) {
        if (std::strcmp(text, s_names[value]) == 0) {
            return value;
        }
        // The length of the typed text is what counts: "hel" matches "help", while "subsystems" is
        // longer than "subsystem" and matches nothing.
        if (std::strncmp(text, s_names[value], std::strlen(text)) == 0) {
            // `found` is 0 for no match, the option's number for one match and -1 from the second
            // match on.
            found = found == 0 ? value : -1;
        }
    }
    // An ambiguous prefix gives 0, just like an unknown one.
    return found > 0 ? found : 0;
}

const char* test_value_to_name(int value)
{
    if (value < 1 || value > 6) {
        // Only recorded here, since a callback cannot fail the test itself.
        s_value_to_name_misused = true;
        return nullptr;
    }
    return s_names[value];
}

// The three help options are not declared as arguments: they exist just through the name
// functions. The row with option 0 ends the table.
const WEXL_ARGUMENT s_arguments[] = {
    {4, WEXL_KIND_STRING, 0, 0, {}},
    {5, WEXL_KIND_LIST, 0, 1, {}},
    {6, WEXL_KIND_STRING, 0, 0, {}},
    {0, WEXL_KIND_NONE, 0, 0, {}},
};

// The summary is null here and the long text is set, the reverse of s_strict_definition, so the
// two cover both ways of printing a usage.
const WEXL_CMD_DEFINITION s_definition = {
    "vkt",
    "host_test_open",
    &test_value_to_name,
    &test_name_to_value,
    nullptr,
    "Opens a dialog by subsystem and name.",
    s_arguments,
    nullptr,
    nullptr,
};

// A second declaration without help options and with a required option.
const char* const s_strict_names[] = {"", "", "", "", "name", "", "subsystem"};

// Takes full names only, without abbreviations. huv_strcmp() accepts null, so a null text gives 0.
int strict_name_to_value(const char* text)
{
    if (huv_strcmp(text, "name") == 0) {
        return 4;
    }
    return huv_strcmp(text, "subsystem") == 0 ? 6 : 0;
}

const char* strict_value_to_name(int value)
{
    // Asking for the help options 1 to 3 counts as misuse here, because this declaration does not
    // have them.
    if (value != 4 && value != 6) {
        s_value_to_name_misused = true;
        return nullptr;
    }
    return s_strict_names[value];
}

// The third field marks subsystem as required. It is declared before name, yet the usage lists
// name first, so the listing follows the option numbers and not this table.
const WEXL_ARGUMENT s_strict_arguments[] = {
    {6, WEXL_KIND_STRING, 1, 0, {}},
    {4, WEXL_KIND_STRING, 0, 0, {}},
    {0, WEXL_KIND_NONE, 0, 0, {}},
};

const WEXL_CMD_DEFINITION s_strict_definition = {
    "vkt",
    "host_test_strict",
    &strict_value_to_name,
    &strict_name_to_value,
    "Summary line.",
    nullptr,
    s_strict_arguments,
    nullptr,
    nullptr,
};

// Parses `words` (after the command's name) with `cmd`.
int parse(WEXL_ARGS& args, const WEXL_CMD& cmd, bool* handled, const QStringList& words, std::vector<QByteArray>* keep)
{
    // `keep` belongs to the caller and holds the bytes behind argv, so values read from `args`
    // after this call still point to living text.
    keep->clear();
    keep->push_back(QByteArray(cmd.definition()->name));
    for (const QString& word : words) {
        keep->push_back(word.toUtf8());
    }
    // The pointers are collected in a second pass, once `keep` has stopped growing.
    std::vector<const char*> argv;
    for (const QByteArray& word : *keep) {
        argv.push_back(word.constData());
    }
    // The words are counted with the command's name in front, as Tcl counts them, so the first
    // option is argv[1].
    return args.process_tcl_command_arguments(&cmd, handled, static_cast<int>(argv.size()), argv.data());
}

// An option's value as a QString; a null QString when absent.
QString one_value(const WEXL_ARGS& args, int option)
{
    const char* value = args.get_one_arg_option(option);
    return value != nullptr ? QString::fromUtf8(value) : QString();
}

// An option's values; an invalid QVariant when absent.
QVariant values(WEXL_ARGS& args, int option)
{
    std::list<const char*>* list = args.get_mult_arg_option(option);
    if (list == nullptr) {
        // Keeps an absent option apart from one given an empty list, which returns a valid
        // QVariant with no strings in it.
        return QVariant();
    }
    QStringList texts;
    for (const char* value : *list) {
        texts.append(QString::fromUtf8(value));
    }
    return texts;
}

struct OBSERVED
{
    int calls = 0;
    std::string command;
    // -1 is neither TCL_OK (0) nor TCL_ERROR (1), so it shows that the observer was not called.
    int code = -1;
    std::string result;
};

void observer(const char* command, int code, const std::string& result, void* data)
{
    // `data` is the OBSERVED given when the observer was set, so that object must live until the
    // observer is removed. A later call overwrites all but the count.
    auto* seen = static_cast<OBSERVED*>(data);
    ++seen->calls;
    seen->command = command;
    seen->code = code;
    seen->result = result;
}

// The choices come in the order of the option numbers, with a comma before the "or". With two
// choices there is no comma, as the strict command shows.
const QString s_all_options = QStringLiteral("-h, -help, -long_help, -name, -params, or -subsystem");

}  // namespace

class TST_WEXL : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void registered_command_runs_in_the_interpreter();
    void commands_are_created_when_the_interpreter_is_set_later();
    void unregister_removes_commands_and_package();
    void unregister_keeps_the_load_script();
    void reregistering_replaces_a_command();
    void journal_records_the_setup_calls();
    void exception_in_a_command_becomes_a_tcl_error_data();
    void exception_in_a_command_becomes_a_tcl_error();
    void setup_misuse_is_warned_and_ignored();
    void dynamically_loading_flag();

    void parse_options_data();
    void parse_options();
    void parse_required_and_two_choices_data();
    void parse_required_and_two_choices();
    void usage_lists_the_options();
    void long_help_without_a_text_of_its_own_data();
    void long_help_without_a_text_of_its_own();
    void declared_command_through_tcl_data();
    void declared_command_through_tcl();

    void post_data();
    void post();
    void post_runs_at_global_level_and_keeps_the_callers_result();
    void post_observer_sees_only_loud_posts_data();
    void post_observer_sees_only_loud_posts();
    void post_without_interpreter();
    void quiet_posts_run_under_the_time_limit_data();
    void quiet_posts_run_under_the_time_limit();
    void stopped_post_inside_a_command_lets_it_go_on();
    void nested_quiet_post_keeps_the_outer_deadline();
};

void TST_WEXL::init()
{
    QVERIFY(vkt_test::interpreter() != nullptr);
    QCOMPARE(wexl_get_interpreter(), vkt_test::interpreter());
    // The flag outlives a test, so it is lowered here, or one misuse would fail the tests that
    // follow.
    s_value_to_name_misused = false;
}

// Puts back what the tests change in the layer's shared state, also after a test that stopped at a
// failed check.
void TST_WEXL::cleanup()
{
    unregister_test_package(vkt_test::interpreter());
    wexl_set_journal(nullptr);
    wexl_set_post_observer(nullptr, nullptr);
    wexl_set_stopped_post_observer(nullptr, nullptr);
    // Some tests set limits of a fraction of a second or none at all. 5000 gives later posts room
    // again.
    wexl_set_quiet_post_time_limit(5000);
    wexl_set_interpreter(vkt_test::interpreter());
}

void TST_WEXL::registered_command_runs_in_the_interpreter()
{
    Tcl_Interp* interp = vkt_test::interpreter();
    QVERIFY(!command_exists(interp, "host_test_echo"));
    register_test_package();

    QCOMPARE(Tcl_Eval(interp, "host_test_echo a {b c}"), TCL_OK);
    QCOMPARE(QString::fromUtf8(Tcl_GetStringResult(interp)), QStringLiteral("a b c"));
    // The command receives the address of its own row in the table as client data.
    QCOMPARE(s_seen_client_data, static_cast<ClientData>(&s_table[0]));

    QCOMPARE(wexl_get_registered_packages(), std::vector<std::string>{s_package});
    const std::vector<std::string> expected = {"host_test_echo", "host_test_fail", "host_test_post",
                                               "host_test_post_tell", "host_test_throw"};
    // The package's list names five commands, so the closing null row is not taken for one.
    QCOMPARE(wexl_get_package_commands(s_package), expected);
}

void TST_WEXL::commands_are_created_when_the_interpreter_is_set_later()
{
    wexl_set_interpreter(nullptr);
    QVERIFY(wexl_get_interpreter() == nullptr);
    // Without an interpreter the registration is just remembered.
    register_test_package();

    Tcl_Interp* later = Tcl_CreateInterp();
    // A new interpreter knows nothing of the package. The commands appear when it is handed to the
    // layer.
    QVERIFY(!command_exists(later, "host_test_echo"));
    wexl_set_interpreter(later);
    QVERIFY(command_exists(later, "host_test_echo"));
    QCOMPARE(Tcl_Eval(later, "host_test_echo late"), TCL_OK);
    QCOMPARE(QString::fromUtf8(Tcl_GetStringResult(later)), QStringLiteral("late"));

    // Deleting that interpreter first is safe: the layer learns it from Tcl.
    wexl_set_interpreter(nullptr);
    // The package is still registered at this point. cleanup() unregisters it later, and that must
    // not touch the deleted interpreter.
    Tcl_DeleteInterp(later);
    wexl_set_interpreter(vkt_test::interpreter());
    // Setting an interpreter creates the commands of all registered packages in it, so the test's
    // own interpreter gets them too, though it was not set when they were registered.
    QVERIFY(command_exists(vkt_test::interpreter(), "host_test_echo"));
}

void TST_WEXL::unregister_removes_commands_and_package()
{
    Tcl_Interp* interp = vkt_test::interpreter();
    register_test_package();
    QVERIFY(command_exists(interp, "host_test_echo"));
    // Marks the package as present, as loading it would. Without this, the check of "package
    // present" below would pass even if unregistering did nothing about the package.
    QCOMPARE(Tcl_PkgProvideEx(interp, s_package, "1.0", nullptr), TCL_OK);

    unregister_test_package(interp);
    QVERIFY(!command_exists(interp, "host_test_echo"));
    QVERIFY(!command_exists(interp, "host_test_fail"));
    QVERIFY(wexl_get_registered_packages().empty());
    QVERIFY(wexl_get_package_commands(s_package).empty());
    QCOMPARE(Tcl_Eval(interp, "package present ::host::test"), TCL_ERROR);

    // A command the package had lost already, and a second unregistering,
    // are harmless.
    register_test_package();
    // Renaming a command to the empty string deletes it, so the layer still lists a command that
    // Tcl no longer has.
    QCOMPARE(Tcl_Eval(interp, "rename host_test_echo {}"), TCL_OK);
    unregister_test_package(interp);
    unregister_test_package(interp);
    QVERIFY(!command_exists(interp, "host_test_fail"));
}

void TST_WEXL::unregister_keeps_the_load_script()
{
    Tcl_Interp* interp = vkt_test::interpreter();
    // Tells Tcl how to load the package. If unregistering dropped this script, a later "package
    // require" could not bring the package back.
    QCOMPARE(Tcl_Eval(interp, "package ifneeded ::host::test 1.0 {set ::host_test_loaded 1}"), TCL_OK);
    register_test_package();
    QCOMPARE(Tcl_PkgProvideEx(interp, s_package, "1.0", nullptr), TCL_OK);
    unregister_test_package(interp);

    // The provided version is gone while the load script stays. "package forget" would drop both,
    // so it cannot be what unregistering does.
    QCOMPARE(Tcl_Eval(interp, "package present ::host::test"), TCL_ERROR);
    QCOMPARE(Tcl_Eval(interp, "package ifneeded ::host::test 1.0"), TCL_OK);
    QCOMPARE(QString::fromUtf8(Tcl_GetStringResult(interp)), QStringLiteral("set ::host_test_loaded 1"));
    // Removes the load script, which would otherwise stay in the interpreter that all the tests
    // share.
    QCOMPARE(Tcl_Eval(interp, "package forget ::host::test"), TCL_OK);
}

void TST_WEXL::reregistering_replaces_a_command()
{
    Tcl_Interp* interp = vkt_test::interpreter();
    register_test_package();
    // This table is local and its rows are the client data, so the package is unregistered below
    // before the test returns.
    WEXL_CALLBACK replacement[] = {{&post_and_tell_proc, "host_test_echo", nullptr}, {nullptr, nullptr, nullptr}};
    register_test_package(replacement);

    // Still 5 and not 6: the second registration takes the place of the first under that name, and
    // the other four commands stay.
    QCOMPARE(wexl_get_package_commands(s_package).size(), std::size_t(5));
    QCOMPARE(Tcl_Eval(interp, "host_test_echo {expr 6*7}"), TCL_OK);
    // The new function posts its word and answers with code and result, so "expr 6*7" gives "0
    // 42". The old one would have echoed the text.
    QCOMPARE(QString::fromUtf8(Tcl_GetStringResult(interp)), QStringLiteral("0 42"));
    unregister_test_package(interp);
    QVERIFY(!command_exists(interp, "host_test_echo"));
}

void TST_WEXL::journal_records_the_setup_calls()
{
    std::vector<std::string> journal;
    wexl_set_journal(&journal);
    register_test_package();
    wexl_get_interpreter();
    unregister_test_package(vkt_test::interpreter());
    wexl_set_journal(nullptr);
    // Called after the journal was taken away. It must not add a line, so the list below has
    // wexl_get_interpreter once.
    wexl_get_interpreter();

    const std::vector<std::string> expected = {
        "wexl_begin_package_setup ::host::test",
        "wexl_register_callbacks",
        "wexl_end_package_setup",
        "wexl_get_interpreter",
        "wexl_begin_package_setup ::host::test",
        "wexl_unregister_package",
        "wexl_end_package_setup",
    };
    QCOMPARE(journal, expected);
}

void TST_WEXL::exception_in_a_command_becomes_a_tcl_error_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("message");

    // The text combines all four arguments that failing_proc() reports: where it happened, the
    // line and the failed condition.
    QTest::newRow("internal error") << "host_test_fail"
                                    << "Internal error in VKT (vkt_combobox:58): m_combobox != nullptr";
    QTest::newRow("other exception") << "host_test_throw"
                                     << "error in command \"host_test_throw\": bad thing";
}

void TST_WEXL::exception_in_a_command_becomes_a_tcl_error()
{
    QFETCH(QString, command);
    QFETCH(QString, message);

    Tcl_Interp* interp = vkt_test::interpreter();
    register_test_package();

    // The dispatch installs the throwing handler itself, whatever the host
    // has, and puts the host's back afterwards.
    const ZORP_INTERNAL_ERROR::HANDLER previous = ZORP_INTERNAL_ERROR::set_handler(nullptr);
    // Setting null put the default handler in place. It is read back so that it can be compared
    // with the handler found after the command.
    const ZORP_INTERNAL_ERROR::HANDLER host_default = ZORP_INTERNAL_ERROR::get_handler();
    // The catch turns the error into an ordinary result, so the script as a whole returns TCL_OK
    // and leaves the message.
    const QByteArray script = "catch {" + command.toUtf8() + "} message; set message";
    const int code = Tcl_Eval(interp, script.constData());
    const ZORP_INTERNAL_ERROR::HANDLER after = ZORP_INTERNAL_ERROR::get_handler();
    // Put back before any check, since a failing check would leave the function and the default
    // handler would stay.
    ZORP_INTERNAL_ERROR::set_handler(previous);
    QCOMPARE(code, TCL_OK);
    QCOMPARE(QString::fromUtf8(Tcl_GetStringResult(interp)), message);
    QVERIFY(after == host_default);

    // Once more with the host's own handler and without the catch: the error now reaches the
    // caller of Tcl_Eval as TCL_ERROR, with the same text.
    QCOMPARE(Tcl_Eval(interp, command.toUtf8().constData()), TCL_ERROR);
    QCOMPARE(QString::fromUtf8(Tcl_GetStringResult(interp)), message);
}

void TST_WEXL::setup_misuse_is_warned_and_ignored()
{
    Tcl_Interp* interp = vkt_test::interpreter();
    // Has to come before the call that warns. The test also fails when the announced message does
    // not arrive.
    QTest::ignoreMessage(QtWarningMsg, "wexl_register_callbacks: no package is being registered");
    wexl_register_callbacks(s_table);
    QVERIFY(wexl_get_registered_packages().empty());
    QVERIFY(!command_exists(interp, "host_test_echo"));

    register_test_package();
    QTest::ignoreMessage(QtWarningMsg, "wexl_unregister_package: no package is being unregistered");
    wexl_unregister_package(interp);
    // The refused call has removed nothing, though the package is registered and its commands
    // exist.
    QVERIFY(command_exists(interp, "host_test_echo"));

    // Registering inside an unregistering setup is refused too.
    wexl_begin_package_setup("::host::other", "1.0", nullptr, nullptr, true);
    QTest::ignoreMessage(QtWarningMsg, "wexl_register_callbacks: no package is being registered");
    wexl_register_callbacks(s_table);
    wexl_end_package_setup();
    // Just the test package is listed: the refused setup leaves no entry for "::host::other".
    QCOMPARE(wexl_get_registered_packages(), std::vector<std::string>{s_package});
}

void TST_WEXL::dynamically_loading_flag()
{
    QVERIFY(!wexl_is_dynamically_loading());
    // Lowers the flag even when a check in between fails, because it is shared by the whole
    // process.
    const auto restore = qScopeGuard([] { wexl_set_dynamically_loading(false); });
    wexl_set_dynamically_loading(true);
    QVERIFY(wexl_is_dynamically_loading());
    wexl_set_dynamically_loading(false);
    QVERIFY(!wexl_is_dynamically_loading());
}

void TST_WEXL::parse_options_data()
{
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("handled");
    QTest::addColumn<QString>("result");  // "USAGE" / "LONG": the help texts
    QTest::addColumn<QString>("subsystem");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariant>("params");

    // A null string stands for an option that was not given, an empty one for an option given with
    // an empty value.
    const QString none;
    const QVariant absent;
    const QString bad_x = QStringLiteral("bad option \"-x\": must be ") + s_all_options;

    QTest::newRow("no words") << QStringList() << TCL_OK << false << "" << none << none << absent;
    QTest::newRow("all three") << QStringList{"-subsystem", "S", "-name", "N", "-params", "path=/tmp verbose=true"}
                               << TCL_OK << false << ""
                               << "S"
                               << "N" << QVariant(QStringList{"path=/tmp", "verbose=true"});
    QTest::newRow("any order") << QStringList{"-name", "N", "-subsystem", "S"} << TCL_OK << false << ""
                               << "S"
                               << "N" << absent;
    QTest::newRow("abbreviations") << QStringList{"-s", "S", "-n", "N", "-p", "a=1"} << TCL_OK << false << ""
                                   << "S"
                                   << "N" << QVariant(QStringList{"a=1"});
    // "-nam" is the same option as "-name", so B replaces A. A repeated list is replaced too and
    // not extended: "a" is gone.
    QTest::newRow("repeat: last wins") << QStringList{"-name", "A", "-nam", "B", "-params", "a", "-params", "b c"}
                                       << TCL_OK << false << "" << none << "B" << QVariant(QStringList{"b", "c"});
    // An empty list is a value, distinct from an absent option.
    QTest::newRow("params {} is an empty list")
        << QStringList{"-params", ""} << TCL_OK << false << "" << none << none << QVariant(QStringList());
    // The word is split by Tcl's list rules: braces keep "a b" together, the backslash makes the
    // brace an ordinary character, and blanks at either end do not count.
    QTest::newRow("params braces and blanks") << QStringList{"-params", " {a b} c=\\{ "} << TCL_OK << false << ""
                                              << none << none << QVariant(QStringList{"a b", "c={"});
    QTest::newRow("empty values") << QStringList{"-subsystem", "", "-name", ""} << TCL_OK << false << ""
                                  << ""
                                  << "" << absent;
    // The word after an option is its value, whatever it looks like, so "-subsystem" is taken as a
    // name here.
    QTest::newRow("value with a dash") << QStringList{"-name", "-subsystem"} << TCL_OK << false << "" << none
                                       << "-subsystem" << absent;
    QTest::newRow("utf-8 value") << QStringList{"-name", QString::fromUtf8("Größe")} << TCL_OK << false << "" << none
                                 << QString::fromUtf8("Größe") << absent;

    QTest::newRow("missing value") << QStringList{"-subsystem", "S", "-name"} << TCL_ERROR << false
                                   << "missing value for option \"-name\"" << none << none << absent;
    // The message quotes the option as it was typed, not its full name.
    QTest::newRow("missing value, abbreviated")
        << QStringList{"-p"} << TCL_ERROR << false << "missing value for option \"-p\"" << none << none << absent;
    QTest::newRow("unknown option") << QStringList{"-x", "1"} << TCL_ERROR << false << bad_x << none << none << absent;
    QTest::newRow("unknown after good ones")
        << QStringList{"-name", "N", "-x", "1"} << TCL_ERROR << false << bad_x << none << none << absent;
    QTest::newRow("word without dash") << QStringList{"subsystem", "S"} << TCL_ERROR << false
                                       << QStringLiteral("bad option \"subsystem\": must be ") + s_all_options << none
                                       << none << absent;
    // The text after the dash is empty, for which test_name_to_value() returns 7. The answer must
    // be the ordinary message for a bad option.
    QTest::newRow("lone dash") << QStringList{"-", "S"} << TCL_ERROR << false
                               << QStringLiteral("bad option \"-\": must be ") + s_all_options << none << none
                               << absent;
    QTest::newRow("longer than a name") << QStringList{"-subsystems", "S"} << TCL_ERROR << false
                                        << QStringLiteral("bad option \"-subsystems\": must be ") + s_all_options
                                        << none << none << absent;
    // The message is the one that Tcl gives when it splits a list.
    QTest::newRow("list does not split") << QStringList{"-params", "a {b"} << TCL_ERROR << false
                                         << "unmatched open brace in list" << none << none << absent;
    QTest::newRow("list with junk after brace")
        << QStringList{"-params", "{a}b"} << TCL_ERROR << false
        << "list element in braces followed by \"b\" instead of space" << none << none << absent;

    QTest::newRow("-h") << QStringList{"-h"} << TCL_OK << true << "USAGE" << none << none << absent;
    QTest::newRow("-help") << QStringList{"-help"} << TCL_OK << true << "USAGE" << none << none << absent;
    QTest::newRow("-hel abbreviates help")
        << QStringList{"-hel"} << TCL_OK << true << "USAGE" << none << none << absent;
    QTest::newRow("-long_help") << QStringList{"-long_help"} << TCL_OK << true << "LONG" << none << none << absent;
    QTest::newRow("-l abbreviates long_help")
        << QStringList{"-l"} << TCL_OK << true << "LONG" << none << none << absent;
    // Help wins over options given before it, and they are not read afterwards.
    QTest::newRow("help after options") << QStringList{"-name", "N", "-h"} << TCL_OK << true << "USAGE" << none << none
                                        << absent;
    // Words are taken from left to right, so the bad option ends the parse before "-h" is reached.
    QTest::newRow("bad option before help")
        << QStringList{"-x", "1", "-h"} << TCL_ERROR << false << bad_x << none << none << absent;
}

void TST_WEXL::parse_options()
{
    QFETCH(QStringList, words);
    QFETCH(int, code);
    QFETCH(bool, handled);
    QFETCH(QString, result);
    QFETCH(QString, subsystem);
    QFETCH(QString, name);
    QFETCH(QVariant, params);

    Tcl_Interp* interp = vkt_test::interpreter();
    // The rows without help or error expect an empty result, so text left by an earlier command
    // has to go.
    Tcl_ResetResult(interp);
    const WEXL_CMD cmd(&s_definition);
    WEXL_ARGS args;
    // Starts as the opposite of what is expected, so the check passes only if the parser really
    // writes the flag, also when it fails.
    bool was_handled = !handled;
    std::vector<QByteArray> keep;

    QCOMPARE(parse(args, cmd, &was_handled, words, &keep), code);
    QCOMPARE(was_handled, handled);
    QString expected = result;
    if (result == QLatin1String("USAGE")) {
        // "USAGE" and "LONG" stand for the command's own text. usage_lists_the_options() checks
        // its wording.
        expected = QString::fromStdString(cmd.usage());
    } else if (result == QLatin1String("LONG")) {
        expected = QString::fromStdString(cmd.usage()) + QStringLiteral("\n\nOpens a dialog by subsystem and name.");
    }
    QCOMPARE(QString::fromUtf8(Tcl_GetStringResult(interp)), expected);
    QVERIFY(!s_value_to_name_misused);

    // Values are read back only after a successful parse that was not a call for help.
    if (code == TCL_OK && !handled) {
        QCOMPARE(one_value(args, 6), subsystem);
        QCOMPARE(one_value(args, 4), name);
        QCOMPARE(values(args, 5), params);
        // A one-word option read as several values gives its one value.
        QCOMPARE(args.get_mult_arg_option(6) != nullptr, !subsystem.isNull());
    }
}

void TST_WEXL::parse_required_and_two_choices_data()
{
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("result");

    QTest::newRow("required given") << QStringList{"-subsystem", "S"} << TCL_OK << "";
    // Naming a valid option is not enough: the required one is checked for once the words have
    // been read.
    QTest::newRow("required missing") << QStringList{"-name", "N"} << TCL_ERROR
                                      << "missing required option \"-subsystem\"";
    QTest::newRow("two choices") << QStringList{"-x", "1"} << TCL_ERROR
                                 << "bad option \"-x\": must be -name or -subsystem";
    // strict_name_to_value() knows no "h", so help is not built into the parser but depends on the
    // declaration.
    QTest::newRow("no help options here")
        << QStringList{"-h"} << TCL_ERROR << "bad option \"-h\": must be -name or -subsystem";
}

void TST_WEXL::parse_required_and_two_choices()
{
    QFETCH(QStringList, words);
    QFETCH(int, code);
    QFETCH(QString, result);

    Tcl_Interp* interp = vkt_test::interpreter();
    Tcl_ResetResult(interp);
    const WEXL_CMD cmd(&s_strict_definition);
    WEXL_ARGS args;
    bool handled = false;
    std::vector<QByteArray> keep;
    QCOMPARE(parse(args, cmd, &handled, words, &keep), code);
    QVERIFY(!handled);
    QCOMPARE(QString::fromUtf8(Tcl_GetStringResult(interp)), result);
    // The list of choices is built by asking for names, and this command has just 4 and 6. Asking
    // for any other number would have raised the flag.
    QVERIFY(!s_value_to_name_misused);
}

void TST_WEXL::usage_lists_the_options()
{
    const WEXL_CMD cmd(&s_definition);
    QCOMPARE(QString::fromStdString(cmd.option_list()), s_all_options);
    QCOMPARE(QString::fromStdString(cmd.usage()),
             QStringLiteral("host_test_open (vkt)\n"
                            "Usage: host_test_open ?-option value ...?\n"
                            "Options:\n"
                            "  -name value\n"
                            "  -params list\n"
                            "  -subsystem value\n"
                            "  -h, -help: show this usage\n"
                            "  -long_help: show this usage and the description of the command"));

    const WEXL_CMD strict(&s_strict_definition);
    // With a summary, the first line goes on after the family, and the required option is marked.
    // The two help lines are missing because this command has no help options.
    QCOMPARE(QString::fromStdString(strict.usage()), QStringLiteral("host_test_strict (vkt): Summary line.\n"
                                                                    "Usage: host_test_strict ?-option value ...?\n"
                                                                    "Options:\n"
                                                                    "  -name value\n"
                                                                    "  -subsystem value (required)"));
    // The result points into the declared table and is not a copy.
    QVERIFY(cmd.find_argument(5) == &s_arguments[1]);
    QVERIFY(cmd.find_argument(1) == nullptr);
    // 0 marks the end of the table and must not be found as an argument.
    QVERIFY(cmd.find_argument(0) == nullptr);
    QVERIFY(!s_value_to_name_misused);
}

void TST_WEXL::long_help_without_a_text_of_its_own_data()
{
    QTest::addColumn<QByteArray>("family");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("description");  // what follows the usage; empty: nothing

    // Just the start of the description. The three dots are cut off before the comparison.
    QTest::newRow("a command the host describes") << QByteArray("vkt") << QByteArray("vkt_open_dialog")
                                                  << "Description:\n  Opens a dialog that the host's tasks window...";
    // The same command name under another family finds nothing, so both have to match.
    QTest::newRow("its name in another family") << QByteArray("other") << QByteArray("vkt_open_dialog") << QString();
    QTest::newRow("a command the host does not describe")
        << QByteArray("vkt") << QByteArray("host_test_open") << QString();
}

// A declaration without a long_help text gets the host's description of
// the command when the host has one, else the usage alone.
void TST_WEXL::long_help_without_a_text_of_its_own()
{
    QFETCH(QByteArray, family);
    QFETCH(QByteArray, name);
    QFETCH(QString, description);

    // The definition points into `family` and `name`, which therefore have to outlive it and the
    // WEXL_CMD made from it.
    const WEXL_CMD_DEFINITION definition = {family.constData(),  name.constData(), &test_value_to_name,
                                            &test_name_to_value, nullptr,          nullptr,
                                            s_arguments,         nullptr,          nullptr};
    const WEXL_CMD cmd(&definition);
    const QString usage = QString::fromStdString(cmd.usage());
    Tcl_Interp* interp = vkt_test::interpreter();
    // "-long" abbreviates "long_help" and must act the same. "-help" must give the usage alone,
    // even for a command that the host describes.
    for (const char* option : {"-long_help", "-long", "-help"}) {
        Tcl_ResetResult(interp);
        WEXL_ARGS args;
        bool handled = false;
        std::vector<QByteArray> keep;
        QCOMPARE(parse(args, cmd, &handled, QStringList{QString::fromLatin1(option)}, &keep), TCL_OK);
        QVERIFY(handled);
        const QString result = QString::fromUtf8(Tcl_GetStringResult(interp));
        if (description.isEmpty() || qstrcmp(option, "-help") == 0) {
            QCOMPARE(result, usage);
        } else {
            // chopped(3) removes the dots. The rest has to follow the usage after one empty line.
            QVERIFY2(result.startsWith(usage + QStringLiteral("\n\n") + description.chopped(3)), qPrintable(result));
            QVERIFY(result.contains(QStringLiteral("\nExample:\n  vkt_open_dialog -subsystem ")));
        }
    }
    QVERIFY(!s_value_to_name_misused);
}

namespace {

// A Tcl command that parses its words and answers with what it got.
int declared_proc(ClientData, Tcl_Interp* interp, int argc, const char** argv)
{
    // Made once, at the first call. It can be shared between calls because what a call parses goes
    // into the WEXL_ARGS and not in here.
    static const WEXL_CMD s_cmd(&s_definition);
    WEXL_ARGS args;
    bool handled = false;
    const int code = args.process_tcl_command_arguments(&s_cmd, &handled, argc, argv);
    // After an error or a call for help the result already holds the message or the usage, so the
    // command must leave it alone.
    if (code != TCL_OK || handled) {
        return code;
    }
    const char* name = args.get_one_arg_option(4);
    std::list<const char*>* params = args.get_mult_arg_option(5);
    std::string text = std::string("name=") + (name != nullptr ? name : "<none>") + " params=";
    text.append(params != nullptr ? std::to_string(params->size()) : std::string("<none>"));
    Tcl_SetObjResult(interp, Tcl_NewStringObj(text.c_str(), -1));
    return TCL_OK;
}

WEXL_CALLBACK s_declared_table[] = {{&declared_proc, "host_test_open", nullptr}, {nullptr, nullptr, nullptr}};

}  // namespace

void TST_WEXL::declared_command_through_tcl_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("result");

    QTest::newRow("values") << "host_test_open -n dlg -params {a=1 b=2}" << TCL_OK << "name=dlg params=2";
    QTest::newRow("params {}") << "host_test_open -params {}" << TCL_OK << "name=<none> params=0";
    QTest::newRow("nothing") << "host_test_open" << TCL_OK << "name=<none> params=<none>";
    QTest::newRow("missing value") << "host_test_open -name" << TCL_ERROR << "missing value for option \"-name\"";
    QTest::newRow("bad option") << "host_test_open -x 1" << TCL_ERROR
                                << QStringLiteral("bad option \"-x\": must be ") + s_all_options;
    QTest::newRow("bad list") << "host_test_open -params \"a {b\"" << TCL_ERROR << "unmatched open brace in list";
    // The first line, "host_test_open (vkt)", is 14 + 1 + 5 = 20 characters long, hence the range
    // 0 to 19. Passing the usage on to another command also shows that help is an ordinary result.
    QTest::newRow("help") << "string range [host_test_open -h] 0 19" << TCL_OK << "host_test_open (vkt)";
}

void TST_WEXL::declared_command_through_tcl()
{
    QFETCH(QString, script);
    QFETCH(int, code);
    QFETCH(QString, result);

    Tcl_Interp* interp = vkt_test::interpreter();
    register_test_package(s_declared_table);
    QCOMPARE(Tcl_Eval(interp, script.toUtf8().constData()), code);
    QCOMPARE(QString::fromUtf8(Tcl_GetStringResult(interp)), result);
}

void TST_WEXL::post_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("result");

    QTest::newRow("success") << "expr {1 + 2}" << TCL_OK << "3";
    QTest::newRow("list result") << "list a {b c}" << TCL_OK << "a {b c}";
    // Nothing to run counts as success with an empty result.
    QTest::newRow("empty command") << "" << TCL_OK << "";
    QTest::newRow("error with message") << "error {went wrong}" << TCL_ERROR << "went wrong";
    QTest::newRow("unknown command") << "no_such_command 1" << TCL_ERROR << "invalid command name \"no_such_command\"";
    QTest::newRow("syntax error") << "set a {" << TCL_ERROR << "missing close-brace";
    // A script that ends with a break is not TCL_ERROR by itself. The post turns that code into an
    // error with Tcl's own message, so callers can go by TCL_OK and TCL_ERROR.
    QTest::newRow("break outside a loop") << "break" << TCL_ERROR << "invoked \"break\" outside of a loop";
    // The sharp s has no single upper-case letter in this mapping and stays as it is, while the
    // umlaut changes.
    QTest::newRow("utf-8") << QString::fromUtf8("string toupper größe") << TCL_OK << QString::fromUtf8("GRÖßE");
}

void TST_WEXL::post()
{
    QFETCH(QString, command);
    QFETCH(int, code);
    QFETCH(QString, result);

    // A text that no row expects, so the post has to overwrite it even when the result is empty.
    std::string text = "not set";
    QCOMPARE(wexl_post(command.toUtf8().constData(), true, &text), code);
    QCOMPARE(QString::fromStdString(text), result);
    // A caller that does not want the result may pass null, and gets the same code.
    QCOMPARE(wexl_post(command.toUtf8().constData(), true, nullptr), code);
}

void TST_WEXL::post_runs_at_global_level_and_keeps_the_callers_result()
{
    Tcl_Interp* interp = vkt_test::interpreter();
    register_test_package();
    // Inside a procedure "info level" would be at least 1. The posted script has to report 0, the
    // global level.
    QCOMPARE(Tcl_Eval(interp, "proc host_test_level {} { host_test_post_tell {list [info level] [info exists x]} }"),
             TCL_OK);
    QCOMPARE(Tcl_Eval(interp, "proc host_test_local {} { set x 1; host_test_post_tell {info exists x} }"), TCL_OK);
    QCOMPARE(Tcl_Eval(interp, "host_test_level"), TCL_OK);
    // The first 0 is the post's code. The list after it holds the level, 0, and whether a variable
    // x exists there, 0.
    QCOMPARE(QString::fromUtf8(Tcl_GetStringResult(interp)), QStringLiteral("0 {0 0}"));
    QCOMPARE(Tcl_Eval(interp, "host_test_local"), TCL_OK);
    // x is set in the calling procedure, but the post does not see its local variables.
    QCOMPARE(QString::fromUtf8(Tcl_GetStringResult(interp)), QStringLiteral("0 0"));

    // A post from inside a command leaves that command's result alone,
    // even when the posted command fails.
    QCOMPARE(Tcl_Eval(interp, "host_test_post {set ::host_test_value 5}"), TCL_OK);
    QCOMPARE(QString::fromUtf8(Tcl_GetStringResult(interp)), QStringLiteral("outer"));
    QCOMPARE(Tcl_Eval(interp, "host_test_post {error inner}"), TCL_OK);
    QCOMPARE(QString::fromUtf8(Tcl_GetStringResult(interp)), QStringLiteral("outer"));
    // Proves that the post did run. The unchanged "outer" alone would also fit a post that did
    // nothing.
    QCOMPARE(QString::fromUtf8(Tcl_GetVar(interp, "host_test_value", TCL_GLOBAL_ONLY)), QStringLiteral("5"));
    QCOMPARE(Tcl_Eval(interp, "rename host_test_level {}; rename host_test_local {}"), TCL_OK);
}

void TST_WEXL::post_observer_sees_only_loud_posts_data()
{
    QTest::addColumn<bool>("quiet");
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("calls");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("result");

    QTest::newRow("loud success") << false << "concat a b" << 1 << TCL_OK << "a b";
    QTest::newRow("loud error") << false << "error nope" << 1 << TCL_ERROR << "nope";
    // For quiet posts the row expects the initial values of OBSERVED: no call, code -1 and an
    // empty result.
    QTest::newRow("quiet success") << true << "concat a b" << 0 << -1 << "";
    QTest::newRow("quiet error") << true << "error nope" << 0 << -1 << "";
}

void TST_WEXL::post_observer_sees_only_loud_posts()
{
    QFETCH(bool, quiet);
    QFETCH(QString, command);
    QFETCH(int, calls);
    QFETCH(int, code);
    QFETCH(QString, result);

    OBSERVED seen;
    wexl_set_post_observer(&observer, &seen);
    std::string text;
    wexl_post(command.toUtf8().constData(), quiet, &text);
    wexl_set_post_observer(nullptr, nullptr);
    // A loud post after the observer was removed. If it still arrived, it would raise the count of
    // calls and overwrite what was seen.
    wexl_post(command.toUtf8().constData(), false, &text);

    QCOMPARE(seen.calls, calls);
    QCOMPARE(seen.code, code);
    QCOMPARE(QString::fromStdString(seen.result), result);
    if (calls > 0) {
        QCOMPARE(QString::fromStdString(seen.command), command);
    }
}

void TST_WEXL::post_without_interpreter()
{
    OBSERVED seen;
    wexl_set_post_observer(&observer, &seen);
    wexl_set_interpreter(nullptr);
    std::string text;
    // The post is loud, so the observer is told of the failure although nothing could be run.
    const int code = wexl_post("expr 1", false, &text);
    // Put back before the checks, so that a failing one does not leave the layer without an
    // interpreter.
    wexl_set_interpreter(vkt_test::interpreter());

    QCOMPARE(code, TCL_ERROR);
    QCOMPARE(text, std::string("no Tcl interpreter"));
    QCOMPARE(seen.calls, 1);
    QCOMPARE(seen.code, TCL_ERROR);
}

// A procedure that never returns, and one that keeps the interpreter busy
// for a given time, asking Tcl for the clock as a slow command would.
const char* const s_slow_procs = "proc host_test_forever {} { while 1 {} }\n"
                                 "proc host_test_busy {ms} {\n"
                                 "    set end [expr {[clock milliseconds] + $ms}]\n"
                                 "    while {[clock milliseconds] < $end} {}\n"
                                 "    return done\n"
                                 "}\n";

void TST_WEXL::quiet_posts_run_under_the_time_limit_data()
{
    QTest::addColumn<int>("limit");
    QTest::addColumn<bool>("quiet");
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("result");
    QTest::addColumn<bool>("stopped");

    const QString exceeded = QStringLiteral("time limit exceeded");
    QTest::newRow("quiet endless loop") << 200 << true << "host_test_forever" << TCL_ERROR << exceeded << true;
    // The work would end by itself after 600 ms, three times the limit, so this row differs from
    // the endless loop: the post is stopped although it was going to finish.
    QTest::newRow("quiet, longer than the limit")
        << 200 << true << "host_test_busy 600" << TCL_ERROR << exceeded << true;
    // The limit is ten times the work, which leaves room for a slow machine.
    QTest::newRow("quiet, within the limit") << 1000 << true << "host_test_busy 100" << TCL_OK << "done" << false;
    QTest::newRow("loud, longer than the limit") << 200 << false << "host_test_busy 600" << TCL_OK << "done" << false;
    // A limit of 0 switches the limiting off, instead of stopping a post at once.
    QTest::newRow("quiet, no limit") << 0 << true << "host_test_busy 600" << TCL_OK << "done" << false;
    // An ordinary error before the deadline keeps its own message and is not reported as stopped.
    QTest::newRow("quiet, failing in time") << 200 << true << "error nope" << TCL_ERROR << "nope" << false;
}

// A quiet post that runs too long fails with Tcl's message soon after the
// limit; a loud one is never limited. Either way the interpreter is left
// without a limit and runs the next commands as before.
void TST_WEXL::quiet_posts_run_under_the_time_limit()
{
    QFETCH(int, limit);
    QFETCH(bool, quiet);
    QFETCH(QString, command);
    QFETCH(int, code);
    QFETCH(QString, result);
    QFETCH(bool, stopped);

    Tcl_Interp* interp = vkt_test::interpreter();
    // Evaluated directly and not posted, so defining the procedures is not subject to any limit.
    QCOMPARE(Tcl_Eval(interp, s_slow_procs), TCL_OK);
    wexl_set_quiet_post_time_limit(limit);
    QCOMPARE(wexl_get_quiet_post_time_limit(), limit);
    OBSERVED seen;
    wexl_set_stopped_post_observer(&observer, &seen);

    std::string text;
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(wexl_post(command.toUtf8().constData(), quiet, &text), code);
    const qint64 elapsed = clock.elapsed();
    QCOMPARE(QString::fromStdString(text), result);
    if (stopped) {
        // With a limit of 200 the post must take from 180 to 3199 ms. The 20 ms allow for clocks
        // that round differently, the upper bound for a busy machine.
        QVERIFY2(elapsed >= limit - 20 && elapsed < limit + 3000, qPrintable(QString::number(elapsed)));
    }
    // This observer is called for posts that the limit stops, and not for those that fail in some
    // other way.
    QCOMPARE(seen.calls, stopped ? 1 : 0);
    if (stopped) {
        QCOMPARE(QString::fromStdString(seen.command), command);
        QCOMPARE(seen.code, TCL_ERROR);
        QCOMPARE(QString::fromStdString(seen.result), result);
    }

    // Asks Tcl itself, since a limit left enabled would cut off whatever runs next in this
    // interpreter.
    QVERIFY(!Tcl_LimitTypeEnabled(interp, TCL_LIMIT_TIME));
    // Works for 300 ms, longer than the 200 ms limit of most rows, so a deadline left over from
    // the post would stop it.
    QCOMPARE(Tcl_Eval(interp, "host_test_busy 300"), TCL_OK);
    QCOMPARE(wexl_post("expr {6 * 7}", true, &text), TCL_OK);
    QCOMPARE(text, std::string("42"));
}

// A quiet post that the limit stops inside a running command (a combo box
// refilled while a typed command runs) fails alone: the command that made
// it goes on unlimited and succeeds.
void TST_WEXL::stopped_post_inside_a_command_lets_it_go_on()
{
    Tcl_Interp* interp = vkt_test::interpreter();
    register_test_package();
    QCOMPARE(Tcl_Eval(interp, s_slow_procs), TCL_OK);
    // The inner post is stopped after about 200 ms. The outer script then works for another 400,
    // which it could not finish if the limit still held.
    wexl_set_quiet_post_time_limit(200);

    std::string text;
    QCOMPARE(
        wexl_post("set inner [host_test_post_tell host_test_forever]; host_test_busy 400; set inner", false, &text),
        TCL_OK);
    // The inner post's code 1 and its message, kept in a variable by the outer script, which
    // itself ends with TCL_OK.
    QCOMPARE(QString::fromStdString(text), QStringLiteral("1 {time limit exceeded}"));
}

// A quiet post inside another runs under the outer post's deadline; it
// neither extends nor clears it.
void TST_WEXL::nested_quiet_post_keeps_the_outer_deadline()
{
    Tcl_Interp* interp = vkt_test::interpreter();
    register_test_package();
    QCOMPARE(Tcl_Eval(interp, s_slow_procs), TCL_OK);
    wexl_set_quiet_post_time_limit(500);
    OBSERVED seen;
    wexl_set_stopped_post_observer(&observer, &seen);

    std::string text;
    // 300 + 400 = 700 ms of work against one limit of 500. The nested post finishes in time, and
    // the outer one is stopped some 200 ms into its second command. Had the nested post cleared
    // the limit when it ended, the outer one would have returned "done".
    const char* const outer = "host_test_post_tell {host_test_busy 300}; host_test_busy 400";
    QCOMPARE(wexl_post(outer, true, &text), TCL_ERROR);
    QCOMPARE(text, std::string("time limit exceeded"));
    // One report for the outer post, with its full script. The nested post was not stopped and is
    // not reported.
    QCOMPARE(seen.calls, 1);
    QCOMPARE(seen.command, std::string(outer));
    QVERIFY(!Tcl_LimitTypeEnabled(interp, TCL_LIMIT_TIME));
}

VKT_TEST_MAIN(TST_WEXL)

#include "tst_wexl.moc"
