#include "apps/vkt_host/vkt_host_commands.h"

#include "apps/vkt_host/vkt_host_snapshot.h"
#include "apps/vkt_host/vkt_host_tasks.h"
#include "apps/vkt_host/vkt_host_tcl.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QWidget>

#include <tcl.h>

#include <functional>

namespace {

// What a command does once its words are counted.
using BODY = std::function<int(Tcl_Interp* interp, int objc, Tcl_Obj* const objv[])>;
// What a command on the current dialog does once its words are counted and
// the dialog is found.
using DIALOG_BODY = std::function<int(Tcl_Interp* interp, Tcl_Obj* const objv[], QWidget* dialog)>;

Tcl_Obj* tcl_text(const QString& text)
{
    return Tcl_NewStringObj(text.toUtf8().constData(), -1);
}

int tcl_error(Tcl_Interp* interp, const QString& message)
{
    Tcl_SetObjResult(interp, tcl_text(message));
    return TCL_ERROR;
}

QString word(Tcl_Obj* object)
{
    return QString::fromUtf8(Tcl_GetString(object));
}

// Sets Tcl's message for a call with the wrong words,
// `wrong # args: should be "NAME USAGE"`, and returns TCL_ERROR.
int wrong_args(Tcl_Interp* interp, Tcl_Obj* const objv[], const char* usage)
{
    Tcl_WrongNumArgs(interp, 1, objv, usage);
    return TCL_ERROR;
}

// The current dialog; null, with "no dialog is open" as the interpreter's
// result, when there is none.
QWidget* current_dialog(Tcl_Interp* interp, const VKT_HOST_TASKS* tasks)
{
    QWidget* dialog = tasks->current_dialog();
    if (dialog == nullptr) {
        tcl_error(interp, QStringLiteral("no dialog is open"));
    }
    return dialog;
}

// Creates ::vkt_host::NAME, which takes `least` to `most` words after its
// name; any other count fails with Tcl's message naming `usage`.
void create(VKT_HOST_TCL* tcl, const char* name, int least, int most, const char* usage, BODY body)
{
    tcl->create_command(QStringLiteral("::vkt_host::") + QLatin1String(name),
                        [least, most, usage, body](Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
                            if (objc - 1 < least || objc - 1 > most) {
                                return wrong_args(interp, objv, usage);
                            }
                            return body(interp, objc, objv);
                        });
}

// Creates ::vkt_host::NAME, which takes exactly `words` words after its name
// and acts on the current dialog; the words are checked first.
void create_on_dialog(VKT_HOST_TCL* tcl, const VKT_HOST_TASKS* tasks, const char* name, int words,
                      const char* usage, DIALOG_BODY body)
{
    create(tcl, name, words, words, usage, [tasks, body](Tcl_Interp* interp, int, Tcl_Obj* const objv[]) {
        QWidget* dialog = current_dialog(interp, tasks);
        return dialog != nullptr ? body(interp, objv, dialog) : TCL_ERROR;
    });
}

// ::vkt_host::dialogs: {subsystem id} of every registered dialog.
int dialogs_command(Tcl_Interp* interp, const VKT_HOST_TASKS* tasks)
{
    Tcl_Obj* list = Tcl_NewListObj(0, nullptr);
    for (const VKT_HOST_TASKS::SUBSYSTEM& subsystem : tasks->subsystems()) {
        for (const VKT_HOST_TASKS::DIALOG& dialog : subsystem.dialogs) {
            Tcl_Obj* pair[2] = {tcl_text(subsystem.name), tcl_text(dialog.id)};
            Tcl_ListObjAppendElement(interp, list, Tcl_NewListObj(2, pair));
        }
    }
    Tcl_SetObjResult(interp, list);
    return TCL_OK;
}

// ::vkt_host::ok and ::vkt_host::cancel: clicks the dialog's button named
// `button_name`.
int press(Tcl_Interp* interp, QWidget* dialog, const QString& button_name)
{
    auto* button = dialog->findChild<QAbstractButton*>(button_name);
    if (button == nullptr) {
        return tcl_error(interp, QStringLiteral("the dialog has no button %1").arg(button_name));
    }
    button->click();
    return TCL_OK;
}

// ::vkt_host::preview: the text of the dialog's command preview.
int preview_command(Tcl_Interp* interp, Tcl_Obj* const[], QWidget* dialog)
{
    auto* line = dialog->findChild<QLineEdit*>(QStringLiteral("tcl_command_line_edit"));
    Tcl_SetObjResult(interp, tcl_text(line != nullptr ? line->text() : QString()));
    return TCL_OK;
}

// ::vkt_host::items CAPTION: the items of the dialog's combo box CAPTION.
int items_command(Tcl_Interp* interp, Tcl_Obj* const objv[], QWidget* dialog)
{
    auto* combo = qobject_cast<QComboBox*>(vkt_host_find_input(dialog, word(objv[1])));
    if (combo == nullptr) {
        return tcl_error(interp, QStringLiteral("no combo box \"%1\" in the dialog").arg(word(objv[1])));
    }
    Tcl_Obj* list = Tcl_NewListObj(0, nullptr);
    for (int i = 0; i < combo->count(); ++i) {
        Tcl_ListObjAppendElement(interp, list, tcl_text(combo->itemText(i)));
    }
    Tcl_SetObjResult(interp, list);
    return TCL_OK;
}

// ::vkt_host::geometry CAPTION: "x y width height" of the input of the row
// (or the button) CAPTION, in the dialog's coordinates, in the window
// system's pixels, which is what a tool that clicks into the window needs:
// Qt's coordinates times the device pixel ratio. Qt 6 scales by the screen's
// DPI on its own (1.5 at 144 DPI), Qt 5 only when told to.
int geometry_command(Tcl_Interp* interp, Tcl_Obj* const objv[], QWidget* dialog)
{
    QWidget* input = vkt_host_find_input(dialog, word(objv[1]));
    if (input == nullptr) {
        return tcl_error(interp, QStringLiteral("no row \"%1\" in the dialog").arg(word(objv[1])));
    }
    const qreal ratio = dialog->devicePixelRatioF();
    const QRectF shown(QPointF(input->mapTo(dialog, QPoint(0, 0))) * ratio, QSizeF(input->size()) * ratio);
    const QRect pixels = shown.toAlignedRect();
    Tcl_SetObjResult(interp, tcl_text(QStringLiteral("%1 %2 %3 %4")
                                          .arg(pixels.x())
                                          .arg(pixels.y())
                                          .arg(pixels.width())
                                          .arg(pixels.height())));
    return TCL_OK;
}

// ::vkt_host::screenshot FILE: writes a PNG of `widget` to FILE, made
// absolute, and makes the file's folder when missing.
int screenshot_command(Tcl_Interp* interp, Tcl_Obj* const objv[], QWidget* widget)
{
    const QString path = QFileInfo(word(objv[1])).absoluteFilePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!vkt_host_save_png(widget, path)) {
        return tcl_error(interp, QStringLiteral("cannot write %1").arg(path));
    }
    Tcl_SetObjResult(interp, tcl_text(path));
    return TCL_OK;
}

}  // namespace

void vkt_host_create_commands(VKT_HOST_TCL* tcl, const VKT_HOST_TASKS* tasks, QWidget* window)
{
    create(tcl, "dialogs", 0, 0, nullptr,
           [tasks](Tcl_Interp* interp, int, Tcl_Obj* const[]) { return dialogs_command(interp, tasks); });
    create_on_dialog(tcl, tasks, "ok", 0, nullptr, [](Tcl_Interp* interp, Tcl_Obj* const[], QWidget* dialog) {
        return press(interp, dialog, QStringLiteral("m_ok_button"));
    });
    create_on_dialog(tcl, tasks, "cancel", 0, nullptr, [](Tcl_Interp* interp, Tcl_Obj* const[], QWidget* dialog) {
        return press(interp, dialog, QStringLiteral("m_close_button"));
    });
    create_on_dialog(tcl, tasks, "preview", 0, nullptr, &preview_command);
    create_on_dialog(tcl, tasks, "items", 1, "caption", &items_command);
    create_on_dialog(tcl, tasks, "geometry", 1, "caption", &geometry_command);

    // The second word may only be -window; any other is a wrong call as
    // well, reported before a missing dialog is.
    const char* const screenshot_usage = "file ?-window?";
    create(tcl, "screenshot", 1, 2, screenshot_usage,
           [tasks, window, screenshot_usage](Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
               const bool whole_window = objc == 3;
               if (whole_window && word(objv[2]) != QLatin1String("-window")) {
                   return wrong_args(interp, objv, screenshot_usage);
               }
               QWidget* widget = whole_window ? window : current_dialog(interp, tasks);
               return widget != nullptr ? screenshot_command(interp, objv, widget) : TCL_ERROR;
           });
}
