// SPDX-License-Identifier: BSD-3-Clause
// vkt_host: the host application in small. It creates the host's Tcl
// interpreter, loads libomba_vkt.so as the host does, registers the dialogs
// of its tasks files, and shows the tasks window with its Tcl console.
// Headless (--script, --screenshot, the offscreen platform) it is also the
// demo and the tool with which a dialog author tries definitions; --watch
// reloads them on every save, --check only checks them, --test runs their
// examples.

#include "apps/vkt_host/vkt_host_application.h"
#include "apps/vkt_host/vkt_host_console.h"
#include "apps/vkt_host/vkt_host_diagnostics.h"
#include "apps/vkt_host/vkt_host_example_runner.h"
#include "apps/vkt_host/vkt_host_module.h"
#include "apps/vkt_host/vkt_host_options.h"
#include "apps/vkt_host/vkt_host_tasks.h"
#include "apps/vkt_host/vkt_host_tcl.h"
#include "apps/vkt_host/vkt_host_translations.h"
#include "apps/vkt_host/vkt_host_watch.h"
#include "apps/vkt_host/vkt_host_window.h"

#include "host/wexl.h"
#include "vkt_version.h"

#include <QTimer>

#include <tcl.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

// Qt's message handler as it was, and one in front of it that drops the
// offscreen platform's notes about window features it lacks (raise, size
// hints), which say nothing about the application.
QtMessageHandler s_qt_handler = nullptr;

void filter_messages(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("This plugin does not support"))) {
        return;
    }
    s_qt_handler(type, context, message);
}

void fail(const QString& message)
{
    std::fprintf(stderr, "vkt_host: %s\n", message.toLocal8Bit().constData());
}

// --check, before any window system is connected to, so that it runs
// anywhere: vkt_lint's exit status; -1 when --check is not asked for or the
// command line is wrong (the application then reports it).
int check_without_window(int& argc, char** argv)
{
    QCoreApplication application(argc, argv);
    VKT_HOST_OPTIONS options;
    QString error;
    if (!options.parse(application, &error) || !options.check) {
        return -1;
    }
    return vkt_host_check_files(options.tasks_files);
}

// Once the event loop runs and the tasks are registered: watches them
// (--watch), runs the script, writes the screenshots. The loop ends when the
// script calls exit, and after the screenshots or, without a display (nobody
// can use the window) and without --watch, after the script: with 0, or 1
// when a tasks file had an error, the script stopped at an error or a
// picture could not be written.
void start(VKT_HOST_WINDOW* window, const VKT_HOST_OPTIONS& options, VKT_HOST_WATCH* watch)
{
    const bool tasks_clean = window->tasks()->problems() == 0;
    if (watch != nullptr) {
        watch->start();
    }
    bool script_ran = true;
    if (!options.script.isEmpty()) {
        script_ran = window->tcl()->run_script(options.script) == TCL_OK;
        if (window->tcl()->is_exit_requested()) {
            return;
        }
    }
    bool written = true;
    if (!options.screenshot_folder.isEmpty()) {
        written = window->write_screenshots(options.screenshot_folder);
    }
    if (!options.screenshot_folder.isEmpty() || (!VKT_HOST_APPLICATION::has_display() && !options.watch)) {
        QCoreApplication::exit(written && script_ran && tasks_clean ? 0 : 1);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication::setApplicationName(QStringLiteral("vkt_host"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VKT_VERSION));
    VKT_HOST_OPTIONS::answer_help_and_version(argc, argv);
    const int checked = check_without_window(argc, argv);
    if (checked >= 0) {
        return checked;
    }
    // --test shows no window, also where there is a display.
    const bool offscreen_chosen = VKT_HOST_OPTIONS::choose_offscreen_without_display(
        argc, argv, VKT_HOST_OPTIONS::asks_for_test(argc, argv));

    // Icons and pictures at the screen's device pixel ratio (QT_SCALE_FACTOR,
    // high-DPI screens), not stretched from their 1x size. Qt reads it only
    // before the application object exists.
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)  // Qt 6 always draws them so.
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
#endif
    VKT_HOST_APPLICATION application(argc, argv);
    if (!VKT_HOST_APPLICATION::has_display()) {
        s_qt_handler = qInstallMessageHandler(&filter_messages);
    }

    VKT_HOST_OPTIONS options;
    QString error;
    if (!options.parse(application, &error)) {
        fail(error);
        return 2;
    }

    VKT_HOST_TRANSLATIONS translations;
    QList<VKT_HOST_TRANSLATIONS::NOTE> translation_notes;
    if (!options.language.isEmpty()) {
        translation_notes = translations.install(options.language);
    }

    std::string tcl_error;
    Tcl_Interp* interp = wexl_create_interpreter(&tcl_error);
    if (interp == nullptr) {
        fail(QStringLiteral("cannot create the Tcl interpreter: %1").arg(QString::fromStdString(tcl_error)));
        return 2;
    }

    VKT_HOST_MODULE module;
    if (!module.load(VKT_HOST_MODULE::default_library_folder(), options.dynamic, &error)) {
        fail(error);
        return 2;
    }
    wexl_set_quiet_post_time_limit(static_cast<int>(options.command_timeout * 1000 + 0.5));
    module.set_build_on_first_use(options.lazy);

    int code = 0;
    if (options.test) {
        code = vkt_host_run_examples(&module, VKT_HOST_EXAMPLE_RUN{options.tasks_files, options.junit_file}, stdout,
                                     stderr);
    } else {
        VKT_HOST_WINDOW window(&module);
        application.set_reporter([&window](const QString& report) { window.report(report); });
        if (!options.log_file.isEmpty() && !window.console()->set_log_file(options.log_file, &error)) {
            fail(error);
            return 2;
        }
        if (offscreen_chosen) {
            window.console()->append(VKT_HOST_CONSOLE::LINE_INFO,
                                     VKT_HOST_WINDOW::tr("no display: using the offscreen platform"));
        }
        window.console()->append(VKT_HOST_CONSOLE::LINE_INFO, module.description());
        for (const VKT_HOST_TRANSLATIONS::NOTE& note : translation_notes) {
            window.console()->append(note.found ? VKT_HOST_CONSOLE::LINE_INFO : VKT_HOST_CONSOLE::LINE_ERROR,
                                     note.text);
        }
        window.tasks()->set_files(options.tasks_files);
        std::unique_ptr<VKT_HOST_WATCH> watch;
        if (options.watch) {
            VKT_HOST_TASKS* tasks = window.tasks();
            watch = std::make_unique<VKT_HOST_WATCH>([tasks]() { return tasks->watched_files(); },
                                                     [&window]() { window.reload(); });
            QObject::connect(watch.get(), &VKT_HOST_WATCH::reloading, &window, [&window](const QStringList& files) {
                window.console()->append(VKT_HOST_CONSOLE::LINE_INFO,
                                         VKT_HOST_WINDOW::tr("changed: %1").arg(files.join(QStringLiteral(", "))));
            });
        }
        window.show();
        // Registered before the event loop runs, as a host registers its
        // tasks: each dialog then leaves nothing in Qt's queue of posted
        // events. Registered from inside the loop, thousands of dialogs
        // would leave their polish and layout requests queued until the
        // loop next turns, and a script that quits at once would leave
        // them all there while the dialogs are destroyed, each
        // destruction searching the whole queue.
        window.reload();
        QTimer::singleShot(0, &window, [&window, &options, &watch]() { start(&window, options, watch.get()); });
        code = VKT_HOST_APPLICATION::exec();
        // A run without a person reports a tasks file with an error in its
        // status, also when the script ended with exit 0.
        const bool headless = !options.script.isEmpty() || !options.screenshot_folder.isEmpty()
                              || !VKT_HOST_APPLICATION::has_display();
        if (code == 0 && headless && window.tasks()->problems() > 0) {
            code = 1;
        }
        watch.reset();
        application.set_reporter(nullptr);
    }

    Tcl_Eval(interp, "flush stdout; flush stderr");
    wexl_set_interpreter(nullptr);
    Tcl_DeleteInterp(interp);
    return code;
}
