// SPDX-License-Identifier: BSD-3-Clause
#pragma once

// The command line of vkt_host, and where the application finds the files
// that it ships: the example tasks and the translations.

#include <QString>
#include <QStringList>

class QCoreApplication;

struct VKT_HOST_OPTIONS
{
    QStringList tasks_files;     // --tasks FILE, repeatable; the examples when none
    QString script;              // --script FILE
    QString screenshot_folder;   // --screenshot DIR
    QString language;            // --lang CODE
    QString log_file;            // --log FILE
    bool dynamic = false;        // --dynamic
    bool lazy = false;           // --lazy: the module builds each dialog when it is first opened
    bool watch = false;          // --watch: reload when a tasks file or its Tcl file changes
    bool check = false;          // --check: check the tasks files, print, exit; no window
    double command_timeout = 5;  // --command-timeout SECONDS: of combo box commands; 0: none
    bool test = false;           // --test FILE...: run the files' examples as tests, print, exit; no window
    QString junit_file;          // --format junit FILE, with --test: also write a JUnit XML report

    // Parses the application's arguments; --help and --version print and
    // exit as QCommandLineParser does. False with the reason in *error for
    // words that it does not accept.
    bool parse(const QCoreApplication& application, QString* error);

    // Answers --help and --version before the application object exists,
    // so that neither needs a display: prints the usage or the version and
    // exits with 0. Returns when neither is asked for, changing nothing;
    // other words, wrong ones and the window system's own options included,
    // are left to parse() on the real application.
    static void answer_help_and_version(int& argc, char** argv);

    // Chooses the offscreen platform, setting QT_QPA_PLATFORM to
    // "offscreen", when nothing names a platform (QT_QPA_PLATFORM unset or
    // empty, no -platform or --platform argument) and neither DISPLAY nor
    // WAYLAND_DISPLAY names a display, or, with `even_with_display`,
    // whatever they name. True when it did so; false, changing nothing,
    // otherwise.
    static bool choose_offscreen_without_display(int argc, char** argv, bool even_with_display = false);

    // Whether the arguments ask for --test, before they are parsed.
    static bool asks_for_test(int argc, char** argv);

    // The example tasks file: <datadir>/omba_vkt/examples/tasks.xml
    // (omba_vkt_qt6 in the Qt 6 build) of the build or the installation,
    // otherwise the source tree's examples/tasks.xml.
    static QString default_tasks_file();

    // The translation of `domain` (the module's by default; also vkt_host
    // and lom_stev) for `code`: DOMAIN_CODE.qm in
    // <datadir>/omba_vkt/translations (omba_vkt_qt6 in the Qt 6 build) of
    // the build or the installation.
    // Empty when there is none.
    static QString translation_file(const QString& code, const QString& domain = QStringLiteral("omba_vkt"));
};
