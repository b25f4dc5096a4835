#pragma once

// The command line of vkt_host, and where the application finds the files
// that it ships: the example tasks and the module's translations.

#include <QString>
#include <QStringList>

class QCoreApplication;

struct VKT_HOST_OPTIONS
{
    QStringList tasks_files;  // --tasks FILE, repeatable; the examples when none
    QString script;  // --script FILE
    QString screenshot_folder;  // --screenshot DIR
    QString language;  // --lang CODE
    QString log_file;  // --log FILE
    bool dynamic = false;  // --dynamic

    // Parses the application's arguments; --help and --version print and
    // exit as QCommandLineParser does. False with the reason in *error for
    // words that it does not accept.
    bool parse(const QCoreApplication& application, QString* error);

    // The example tasks file: <datadir>/omba_vkt/examples/tasks.xml
    // (omba_vkt_qt6 in the Qt 6 build) of the build or the installation,
    // otherwise the source tree's examples/tasks.xml.
    static QString default_tasks_file();

    // The module's translation for `code`: omba_vkt_CODE.qm in
    // <datadir>/omba_vkt/translations (omba_vkt_qt6 in the Qt 6 build) of
    // the build or the installation.
    // Empty when there is none.
    static QString translation_file(const QString& code);
};
