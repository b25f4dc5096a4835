#include "apps/vkt_host/vkt_host_options.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

// The file `relative` of the first data folder that holds it, cleaned, or
// empty when none does. The folders are the one beside the program (the
// build's share/ or an installation's), then the configured installation's.
QString find_data_file(const QString& relative)
{
    const QStringList folders = {
        QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../share")),
        QStringLiteral(VKT_HOST_INSTALL_DATADIR),
    };
    for (const QString& folder : folders) {
        const QString file = QDir(folder).absoluteFilePath(relative);
        if (QFileInfo::exists(file)) {
            return QDir::cleanPath(file);
        }
    }
    return QString();
}

}  // namespace

bool VKT_HOST_OPTIONS::parse(const QCoreApplication& application, QString* error)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "The host application of omba_vkt: a tasks window with the dialogs of the tasks files,\n"
        "the host's Tcl interpreter and a console."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption tasks_option(QStringLiteral("tasks"),
                                   QStringLiteral("A tasks file to register; repeatable. Default: the examples."),
                                   QStringLiteral("FILE"));
    const QCommandLineOption script_option(QStringLiteral("script"), QStringLiteral("A Tcl script to run after start."),
                                    QStringLiteral("FILE"));
    const QCommandLineOption screenshot_option(
        QStringLiteral("screenshot"),
        QStringLiteral("Write a PNG of the main window and of every registered dialog into DIR, then exit."),
        QStringLiteral("DIR"));
    const QCommandLineOption language_option(QStringLiteral("lang"),
                                      QStringLiteral("Load the module's translation for CODE (for example fr)."),
                                      QStringLiteral("CODE"));
    const QCommandLineOption log_option(QStringLiteral("log"), QStringLiteral("Append the console's lines to FILE."),
                                 QStringLiteral("FILE"));
    const QCommandLineOption dynamic_option(QStringLiteral("dynamic"),
                                     QStringLiteral("Load the module through Tcl's load and its pkgIndex.tcl."));
    parser.addOptions({tasks_option, script_option, screenshot_option, language_option, log_option, dynamic_option});

    if (!parser.parse(application.arguments())) {
        *error = parser.errorText();
        return false;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        parser.showHelp(0);
    }
    if (parser.isSet(QStringLiteral("version"))) {
        parser.showVersion();
    }
    if (!parser.positionalArguments().isEmpty()) {
        *error = QStringLiteral("unexpected argument \"%1\"").arg(parser.positionalArguments().first());
        return false;
    }

    tasks_files = parser.values(tasks_option);
    if (tasks_files.isEmpty()) {
        tasks_files << default_tasks_file();
    }
    script = parser.value(script_option);
    screenshot_folder = parser.value(screenshot_option);
    language = parser.value(language_option);
    log_file = parser.value(log_option);
    dynamic = parser.isSet(dynamic_option);
    return true;
}

QString VKT_HOST_OPTIONS::default_tasks_file()
{
    const QString file = find_data_file(QStringLiteral(VKT_HOST_PACKAGE_NAME "/examples/tasks.xml"));
    return file.isEmpty() ? QStringLiteral(VKT_HOST_EXAMPLES_DIR "/tasks.xml") : file;
}

QString VKT_HOST_OPTIONS::translation_file(const QString& code)
{
    return find_data_file(QStringLiteral(VKT_HOST_PACKAGE_NAME "/translations/omba_vkt_%1.qm").arg(code));
}
