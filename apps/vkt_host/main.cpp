// vkt_host: the host application in small. It creates the host's Tcl
// interpreter, loads libomba_vkt.so as the host does, registers the dialogs
// of its tasks files, and shows the tasks window with its Tcl console.
// Headless (--script, --screenshot, the offscreen platform) it is also the
// demo and the tool with which a dialog author tries definitions.

#include "apps/vkt_host/vkt_host_application.h"
#include "apps/vkt_host/vkt_host_console.h"
#include "apps/vkt_host/vkt_host_module.h"
#include "apps/vkt_host/vkt_host_options.h"
#include "apps/vkt_host/vkt_host_tasks.h"
#include "apps/vkt_host/vkt_host_tcl.h"
#include "apps/vkt_host/vkt_host_window.h"

#include "host/wexl.h"

#include <QTimer>
#include <QTranslator>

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

/*
 * start --
 *	What the application does once its event loop runs, the tasks files
 *	being registered: runs the script, writes the screenshots.
 *
 * Side effects:
 *	Ends the event loop when the script calls exit, and after the
 *	screenshots or, without a display (where nobody can use the window),
 *	after the script: with code 0, or 1 when the script stopped at an
 *	error or a picture could not be written.
 */
void start(VKT_HOST_WINDOW* window, const VKT_HOST_OPTIONS& options)
{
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
    if (!options.screenshot_folder.isEmpty() || !VKT_HOST_APPLICATION::has_display()) {
        QCoreApplication::exit(written && script_ran ? 0 : 1);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    VKT_HOST_APPLICATION application(argc, argv);
    if (!VKT_HOST_APPLICATION::has_display()) {
        s_qt_handler = qInstallMessageHandler(&filter_messages);
    }
    QCoreApplication::setApplicationName(QStringLiteral("vkt_host"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0"));

    VKT_HOST_OPTIONS options;
    QString error;
    if (!options.parse(application, &error)) {
        fail(error);
        return 2;
    }

    QTranslator translator;
    QString translation_note;
    bool translated = true;
    if (!options.language.isEmpty()) {
        const QString file = VKT_HOST_OPTIONS::translation_file(options.language);
        if (!file.isEmpty() && translator.load(file)) {
            QCoreApplication::installTranslator(&translator);
            translation_note = QStringLiteral("translation %1").arg(file);
        } else {
            translation_note = QStringLiteral("no translation omba_vkt_%1.qm was found").arg(options.language);
            translated = false;
        }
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

    int code = 0;
    {
        VKT_HOST_WINDOW window(&module);
        application.set_reporter([&window](const QString& report) { window.report(report); });
        if (!options.log_file.isEmpty() && !window.console()->set_log_file(options.log_file, &error)) {
            fail(error);
            return 2;
        }
        window.console()->append(VKT_HOST_CONSOLE::LINE_INFO, module.description());
        if (!translation_note.isEmpty()) {
            window.console()->append(translated ? VKT_HOST_CONSOLE::LINE_INFO : VKT_HOST_CONSOLE::LINE_ERROR,
                                     translation_note);
        }
        window.tasks()->set_files(options.tasks_files);
        window.show();
        // Registered before the event loop runs, as a host registers its
        // tasks: each dialog then leaves nothing in Qt's queue of posted
        // events. Registered from inside the loop, thousands of dialogs
        // would leave their polish and layout requests queued until the
        // loop next turns, and a script that quits at once would leave
        // them all there while the dialogs are destroyed, each
        // destruction searching the whole queue.
        window.reload();
        QTimer::singleShot(0, &window, [&window, &options]() { start(&window, options); });
        code = VKT_HOST_APPLICATION::exec();
        application.set_reporter(nullptr);
    }

    Tcl_Eval(interp, "flush stdout; flush stderr");
    wexl_set_interpreter(nullptr);
    Tcl_DeleteInterp(interp);
    return code;
}
