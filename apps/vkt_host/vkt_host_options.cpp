// SPDX-License-Identifier: BSD-3-Clause
#include "apps/vkt_host/vkt_host_options.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>

namespace {

// What --help ends with: the exit statuses of every kind of run.
const char s_exit_statuses[] = "Exit status:\n"
                               "  0  the run ended without an error\n"
                               "  1  a tasks file had an error, the script stopped at an error or a\n"
                               "     picture could not be written (in a run without a person: --script,\n"
                               "     --screenshot, no display); with --check: a tasks file had an error;\n"
                               "     with --test: an example failed\n"
                               "  2  a usage error, a file that cannot be read, a Tcl interpreter or a\n"
                               "     module that cannot be made or loaded\n"
                               "  The script's exit CODE ends the program with CODE.\n";

// Prints the help and the exit statuses, then exits with 0. The usage line
// names the program's file, where QCommandLineParser puts the path that
// started it.
[[noreturn]] void print_help(const QCommandLineParser& parser, const QCoreApplication& application)
{
    QString text = parser.helpText();
    const QString path = application.arguments().value(0);
    // helpText() starts with this prefix only while Qt's own word "Usage" is untranslated;
    // otherwise the text keeps the path. Started as ./bin/vkt_host, "Usage: ./bin/vkt_host
    // [options]" becomes "Usage: vkt_host [options]".
    const QString usage = QStringLiteral("Usage: ") + path;
    if (!path.isEmpty() && text.startsWith(usage)) {
        QString name = QFileInfo(path).fileName();
        if (name.isEmpty()) {
            name = QCoreApplication::applicationName();
        }
        text.replace(0, usage.size(), QStringLiteral("Usage: ") + name);
    }
    if (!text.endsWith(QLatin1Char('\n'))) {
        text.append(QLatin1Char('\n'));
    }
    text.append(QLatin1Char('\n')).append(QLatin1String(s_exit_statuses));
    std::fputs(text.toLocal8Bit().constData(), stdout);
    std::fflush(stdout);
    // std::exit() does not unwind the stack: the application object and the other locals of the
    // callers are not destroyed.
    std::exit(0);
}

// The file `relative` of the first data folder that holds it, cleaned, or
// empty when none does. The folders are the one beside the program (the
// build's share/ or an installation's), then the configured installation's.
QString find_data_file(const QString& relative)
{
    // The order is the precedence, since the first match wins. The first folder is resolved from
    // the program's own folder, not from the working directory, and so needs a living application
    // object.
    const QStringList folders = {
        QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../share")),
        QStringLiteral(VKT_HOST_INSTALL_DATADIR),
    };
    for (const QString& folder : folders) {
        const QString file = QDir(folder).absoluteFilePath(relative);
        if (QFileInfo::exists(file)) {
            // Cleaning takes out the "..": /opt/a/bin/../share/x becomes /opt/a/share/x.
            return QDir::cleanPath(file);
        }
    }
    return QString();
}

}  // namespace

// Works in a fixed order: --format is taken out of a copy of the arguments, Qt's parser reads the
// rest, --help and --version end the program, and then the combinations are checked and the fields
// filled. Each return of false has set *error first, but fields assigned up to that point keep
// their new values, so an object whose parse failed should not be used.
bool VKT_HOST_OPTIONS::parse(const QCoreApplication& application, QString* error)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("The host application of omba_vkt: a tasks window with the dialogs of the tasks files,\n"
                       "the host's Tcl interpreter and a console. Qt's own options (-platform NAME, -style NAME, ...)\n"
                       "are taken as well."));
    // Not addHelpOption(): it also adds --help-all, which only process()
    // answers; this parser reports its own errors through parse(), where
    // --help-all would start the program. It is a usage error here.
    const QCommandLineOption help_option({QStringLiteral("h"), QStringLiteral("help")},
                                         QStringLiteral("Displays this help and the exit statuses."));
    parser.addOption(help_option);
    parser.addVersionOption();
    const QCommandLineOption tasks_option(
        QStringLiteral("tasks"), QStringLiteral("A tasks file to register; repeatable. Default: the examples."),
        QStringLiteral("FILE"));
    const QCommandLineOption script_option(QStringLiteral("script"), QStringLiteral("A Tcl script to run after start."),
                                           QStringLiteral("FILE"));
    const QCommandLineOption screenshot_option(
        QStringLiteral("screenshot"),
        QStringLiteral("Write a PNG of the main window and of every registered dialog into DIR, then exit."),
        QStringLiteral("DIR"));
    const QCommandLineOption language_option(
        QStringLiteral("lang"),
        QStringLiteral(
            "Load the translations for CODE (for example fr): the dialogs', vkt_host's, the name picker's and Qt's."),
        QStringLiteral("CODE"));
    const QCommandLineOption log_option(QStringLiteral("log"), QStringLiteral("Append the console's lines to FILE."),
                                        QStringLiteral("FILE"));
    const QCommandLineOption dynamic_option(QStringLiteral("dynamic"),
                                            QStringLiteral("Load the module through Tcl's load and its pkgIndex.tcl."));
    const QCommandLineOption lazy_option(
        QStringLiteral("lazy"),
        QCoreApplication::translate("VKT_HOST_OPTIONS",
                                    "Let the module build each dialog when it is first opened instead of when its "
                                    "tasks file is registered."));
    const QCommandLineOption timeout_option(
        QStringLiteral("command-timeout"),
        QStringLiteral("Stop a combo box's item command after SECONDS (default 5; 0: never)."),
        QStringLiteral("SECONDS"));
    const QCommandLineOption watch_option(
        QStringLiteral("watch"),
        QCoreApplication::translate("VKT_HOST_OPTIONS",
                                    "Register the tasks files again whenever one of them or its Tcl file changes."));
    const QCommandLineOption check_option(
        QStringLiteral("check"),
        QCoreApplication::translate("VKT_HOST_OPTIONS",
                                    "Check the tasks files as vkt_lint does, print the diagnostics and exit with "
                                    "vkt_lint's status, without a window."));
    const QCommandLineOption test_option(
        QStringLiteral("test"),
        QCoreApplication::translate("VKT_HOST_OPTIONS",
                                    "Run the examples of the tasks files given after the options (and of --tasks) "
                                    "as tests, print each failure and exit with 0 when all pass, 1 on a failure, "
                                    "2 on a usage or file error, without a window."));
    // Two words follow --format; it is taken out of the arguments before
    // they are parsed, and is here for --help.
    const QCommandLineOption format_option(
        QStringLiteral("format"),
        QCoreApplication::translate("VKT_HOST_OPTIONS", "With --test: --format junit FILE also writes a JUnit XML "
                                                        "report of the examples to FILE."),
        QStringLiteral("junit FILE"));
    parser.addOptions({tasks_option, script_option, screenshot_option, language_option, log_option, dynamic_option,
                       lazy_option, timeout_option, watch_option, check_option, test_option, format_option});
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("With --test: the tasks files whose examples to run."),
                                 QStringLiteral("[FILE...]"));

    // A copy, because the loop below removes words from it. Index 0 is the program's path, which
    // the parser expects to find there too, so the loop starts at 1.
    QStringList arguments = application.arguments();
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& word = arguments.at(i);
        // After "--" every word is a file name, even one spelled --format; the parser applies the
        // same rule to what follows.
        if (word == QLatin1String("--")) {
            break;
        }
        if (word != QLatin1String("--format") && word != QLatin1String("-format")
            && word != QLatin1String("--format=junit") && word != QLatin1String("-format=junit")) {
            continue;
        }
        // Counts the words of the option itself, which is also the distance to the file. "--format
        // junit out.xml" gives 2: the file is at i + 2 and three words are erased. "--format=junit
        // out.xml" gives 1: the file is at i + 1 and two words are erased.
        const int format_words = word.endsWith(QLatin1String("=junit")) ? 1 : 2;
        // The length is tested before at(i + 1) is read, because at() must not be called past the
        // end of the list.
        if (format_words == 2 && (i + 1 >= arguments.size() || arguments.at(i + 1) != QLatin1String("junit"))) {
            *error = i + 1 >= arguments.size()
                         ? QStringLiteral("--format takes junit and a file")
                         : QStringLiteral("bad format \"%1\": must be junit").arg(arguments.at(i + 1));
            return false;
        }
        if (i + format_words >= arguments.size()) {
            *error = QStringLiteral("--format junit takes the file of the report");
            return false;
        }
        // With a repeated --format, the last file wins. `word` refers into the list, so it must
        // not be used after the erase.
        junit_file = arguments.at(i + format_words);
        arguments.erase(arguments.begin() + i, arguments.begin() + i + format_words + 1);
        // The word that followed the file now stands at i; stepping back lets the loop's ++i land
        // on it instead of skipping it.
        --i;
    }

    // Reads the shortened list, not the application's arguments: the parser gives an option a
    // single value, so it would take "junit" and leave the report's file among the positional
    // arguments.
    if (!parser.parse(arguments)) {
        *error = parser.errorText();
        return false;
    }
    // Answered only after a successful parse, so --help beside an unknown option is a usage error.
    // With both --help and --version, the help is printed, since print_help() does not return.
    if (parser.isSet(help_option)) {
        print_help(parser, application);
    }
    if (parser.isSet(QStringLiteral("version"))) {
        // showVersion() prints the version and ends the program, so nothing below runs.
        parser.showVersion();
    }
    // Needed before the two checks that follow: positional files and a report are accepted only
    // together with --test.
    test = parser.isSet(test_option);
    if (!test && !parser.positionalArguments().isEmpty()) {
        *error = QStringLiteral("unexpected argument \"%1\"").arg(parser.positionalArguments().first());
        return false;
    }
    if (!test && !junit_file.isEmpty()) {
        *error = QStringLiteral("--format junit goes with --test");
        return false;
    }

    // Keeps the order of the command line. For a test run, the positional files come after those
    // of --tasks.
    tasks_files = parser.values(tasks_option);
    if (test) {
        // The files to test are named; an empty list of them (an empty
        // glob in a CI script) is a usage error, not the examples.
        tasks_files += parser.positionalArguments();
        if (tasks_files.isEmpty()) {
            *error = QStringLiteral("--test needs a tasks file");
            return false;
        }
    }
    // Reached with an empty list only without --test, so the default file never stands in for
    // missing test files.
    if (tasks_files.isEmpty()) {
        tasks_files << default_tasks_file();
    }
    // An option that was not given yields an empty string, because none of these options declares
    // a default value.
    script = parser.value(script_option);
    screenshot_folder = parser.value(screenshot_option);
    language = parser.value(language_option);
    log_file = parser.value(log_option);
    dynamic = parser.isSet(dynamic_option);
    lazy = parser.isSet(lazy_option);
    watch = parser.isSet(watch_option);
    check = parser.isSet(check_option);
    // Without the option, command_timeout keeps the value that the object had before.
    if (parser.isSet(timeout_option)) {
        bool number = false;
        command_timeout = parser.value(timeout_option).toDouble(&number);
        if (!number || !(command_timeout >= 0 && command_timeout <= 2000000)) {
            *error = QStringLiteral("--command-timeout takes a number of seconds, not \"%1\"")
                         .arg(parser.value(timeout_option));
            return false;
        }
    }
    return true;
}

// A plain QCoreApplication connects to no window system, so --help and
// --version also work where a display is missing or cannot be reached.
void VKT_HOST_OPTIONS::answer_help_and_version(int& argc, char** argv)
{
    // The application object and the options live only for this call. If parse() ends the program,
    // the call does not return; otherwise the parsed fields and the error text are dropped. A word
    // such as -platform, which a plain QCoreApplication does not take out, makes the parse fail,
    // and then a --help beside it is not answered here.
    QCoreApplication application(argc, argv);
    VKT_HOST_OPTIONS options;
    QString ignored;
    options.parse(application, &ignored);
}

// Decided before the application object exists: a QGuiApplication that
// cannot connect to a display aborts.
bool VKT_HOST_OPTIONS::choose_offscreen_without_display(int argc, char** argv, bool even_with_display)
{
    // A platform chosen in the environment has precedence, even when `even_with_display` is set. A
    // variable that is set but empty counts as unset, here and for the display variables below.
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        return false;
    }
    if (!even_with_display
        && (!qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))) {
        return false;
    }
    // A platform named on the command line is also left alone. The words are compared in the raw
    // argv, since Qt has not read them yet.
    for (int index = 1; index < argc; ++index) {
        if (qstrcmp(argv[index], "-platform") == 0 || qstrcmp(argv[index], "--platform") == 0) {
            return false;
        }
    }
    // True tells the caller that this call switched the process to the offscreen platform; each
    // earlier return means that the environment is unchanged.
    return qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
}

// Looks only at the raw words, so it can be called before an application object exists, which
// parse() cannot. It checks nothing else about the command line and stops at "--", after which
// --test would be a file name.
bool VKT_HOST_OPTIONS::asks_for_test(int argc, char** argv)
{
    for (int index = 1; index < argc; ++index) {
        if (qstrcmp(argv[index], "--") == 0) {
            break;
        }
        if (qstrcmp(argv[index], "--test") == 0 || qstrcmp(argv[index], "-test") == 0) {
            return true;
        }
    }
    return false;
}

// Needs the application object, through find_data_file(). The fallback path is returned without a
// check that the file exists.
QString VKT_HOST_OPTIONS::default_tasks_file()
{
    const QString file = find_data_file(QStringLiteral(VKT_HOST_PACKAGE_NAME "/examples/tasks.xml"));
    return file.isEmpty() ? QStringLiteral(VKT_HOST_EXAMPLES_DIR "/tasks.xml") : file;
}

// The file name puts the domain before the code, the reverse of the parameters: code "fr" and
// domain "vkt_host" look for vkt_host_fr.qm. The code is used exactly as given, so "fr_CA" does
// not fall back to "fr"; the result is empty when no data folder has the file.
QString VKT_HOST_OPTIONS::translation_file(const QString& code, const QString& domain)
{
    return find_data_file(QStringLiteral(VKT_HOST_PACKAGE_NAME "/translations/%1_%2.qm").arg(domain, code));
}
