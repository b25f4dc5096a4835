// SPDX-License-Identifier: BSD-3-Clause
#include "apps/vkt_host/vkt_host_commands.h"

#include "apps/vkt_host/vkt_host_example_recorder.h"
#include "apps/vkt_host/vkt_host_snapshot.h"
#include "apps/vkt_host/vkt_host_tasks.h"
#include "apps/vkt_host/vkt_host_tcl.h"

#include "omba/vkt/vkt_object_names.h"
#include "omba/vkt/vkt_open_dialog_words.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

#include <tcl.h>

#include <functional>

namespace {

// What a command does once its words are counted.
using BODY = std::function<int(Tcl_Interp* interp, int objc, Tcl_Obj* const objv[])>;
// What a command on the current dialog does once its words are counted and
// the dialog is found.
using DIALOG_BODY = std::function<int(Tcl_Interp* interp, int objc, Tcl_Obj* const objv[], QWidget* dialog)>;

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

// Creates ::vkt_host::NAME, which takes `least` to `most` words after its
// name and acts on the current dialog; the words are checked first.
void create_on_dialog(VKT_HOST_TCL* tcl, const VKT_HOST_TASKS* tasks, const char* name, int least, int most,
                      const char* usage, DIALOG_BODY body)
{
    create(tcl, name, least, most, usage, [tasks, body](Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
        QWidget* dialog = current_dialog(interp, tasks);
        return dialog != nullptr ? body(interp, objc, objv, dialog) : TCL_ERROR;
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
int preview_command(Tcl_Interp* interp, int, Tcl_Obj* const[], QWidget* dialog)
{
    auto* line = dialog->findChild<QLineEdit*>(QLatin1String(vkt_object_names::k_tcl_command_line_edit));
    Tcl_SetObjResult(interp, tcl_text(line != nullptr ? line->text() : QString()));
    return TCL_OK;
}

// ::vkt_host::items CAPTION: the items of the dialog's combo box CAPTION.
int items_command(Tcl_Interp* interp, int, Tcl_Obj* const objv[], QWidget* dialog)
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
int geometry_command(Tcl_Interp* interp, int, Tcl_Obj* const objv[], QWidget* dialog)
{
    QWidget* input = vkt_host_find_input(dialog, word(objv[1]));
    if (input == nullptr) {
        return tcl_error(interp, QStringLiteral("no row \"%1\" in the dialog").arg(word(objv[1])));
    }
    const qreal ratio = dialog->devicePixelRatioF();
    const QRectF shown(QPointF(input->mapTo(dialog, QPoint(0, 0))) * ratio, QSizeF(input->size()) * ratio);
    const QRect pixels = shown.toAlignedRect();
    Tcl_SetObjResult(
        interp,
        tcl_text(
            QStringLiteral("%1 %2 %3 %4").arg(pixels.x()).arg(pixels.y()).arg(pixels.width()).arg(pixels.height())));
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

// "a", "a or b", "a, b, or c", as Tcl lists what a word must be.
QString must_be(const QStringList& words)
{
    if (words.size() <= 2) {
        return words.join(QStringLiteral(" or "));
    }
    return QStringList(words.mid(0, words.size() - 1)).join(QStringLiteral(", ")) + QStringLiteral(", or ")
           + words.last();
}

// ::vkt_host::choose CAPTION ITEM: makes ITEM, by its exact text, the
// current item of the combo box CAPTION, as a person's choice does.
int choose_command(Tcl_Interp* interp, int, Tcl_Obj* const objv[], QWidget* dialog)
{
    const QString caption = word(objv[1]);
    const QString item = word(objv[2]);
    auto* combo = qobject_cast<QComboBox*>(vkt_host_find_input(dialog, caption));
    if (combo == nullptr) {
        return tcl_error(interp, QStringLiteral("no combo box \"%1\" in the dialog").arg(caption));
    }
    const int index = combo->findText(item, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0) {
        QStringList items;
        for (int i = 0; i < combo->count(); ++i) {
            items.append(combo->itemText(i));
        }
        return tcl_error(interp,
                         items.isEmpty()
                             ? QStringLiteral("bad item \"%1\": the combo box \"%2\" has no items").arg(item, caption)
                             : QStringLiteral("bad item \"%1\": must be %2").arg(item, must_be(items)));
    }
    combo->setCurrentIndex(index);
    return TCL_OK;
}

// Sends a key press and its release to `widget`, as the keyboard would.
void send_key(QWidget* widget, int key, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(widget, &release);
}

// ::vkt_host::type CAPTION TEXT: selects the text of the field CAPTION and
// types TEXT over it key by key, so that a linked combo box runs its
// command on every key as it does for a person. Characters that typing
// does not enter into a line (line breaks, tabs) are left out.
int type_command(Tcl_Interp* interp, int, Tcl_Obj* const objv[], QWidget* dialog)
{
    const QString caption = word(objv[1]);
    auto* line = qobject_cast<QLineEdit*>(vkt_host_find_input(dialog, caption));
    if (line == nullptr) {
        return tcl_error(interp, QStringLiteral("no field \"%1\" in the dialog").arg(caption));
    }
    line->selectAll();
    if (line->hasSelectedText()) {
        send_key(line, Qt::Key_Backspace, QString());
    }
    const QString text = word(objv[2]);
    for (int i = 0; i < text.size(); ++i) {
        // A character beyond the first 65,536 is one key of two halves.
        const int length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        send_key(line, 0, text.mid(i, length));
        i += length - 1;
    }
    return TCL_OK;
}

// Clicks `button` when its state is not `on`; sets the new state, 1 or 0,
// as the result.
int set_toggle(Tcl_Interp* interp, QAbstractButton* button, bool on)
{
    if (button->isChecked() != on) {
        button->click();
    }
    Tcl_SetObjResult(interp, Tcl_NewBooleanObj(button->isChecked()));
    return TCL_OK;
}

// ::vkt_host::check CAPTION ?BOOLEAN?: checks the check box CAPTION, or
// with a false BOOLEAN unchecks it, by a click when its state differs.
int check_command(Tcl_Interp* interp, int objc, Tcl_Obj* const objv[], QWidget* dialog)
{
    const QString caption = word(objv[1]);
    auto* box = qobject_cast<QCheckBox*>(vkt_host_find_input(dialog, caption));
    if (box == nullptr) {
        return tcl_error(interp, QStringLiteral("no check box \"%1\" in the dialog").arg(caption));
    }
    int on = 1;
    if (objc == 3 && Tcl_GetBooleanFromObj(interp, objv[2], &on) != TCL_OK) {
        return TCL_ERROR;
    }
    return set_toggle(interp, box, on != 0);
}

// ::vkt_host::pin ?BOOLEAN?: toggles the dialog's pin, or sets it, by a
// click when its state differs.
int pin_command(Tcl_Interp* interp, int objc, Tcl_Obj* const objv[], QWidget* dialog)
{
    auto* pin = dialog->findChild<QAbstractButton*>(QLatin1String(vkt_object_names::k_pushpin));
    if (pin == nullptr || pin->isHidden()) {
        return tcl_error(interp, QStringLiteral("the dialog has no pin"));
    }
    int on = pin->isChecked() ? 0 : 1;
    if (objc == 2 && Tcl_GetBooleanFromObj(interp, objv[1], &on) != TCL_OK) {
        return TCL_ERROR;
    }
    return set_toggle(interp, pin, on != 0);
}

// The vkt_open_dialog option that `word` names: "-" and an option name or
// an accepted abbreviation, as the command reads them; 0 for any other word.
int open_dialog_option(const QString& word)
{
    if (!word.startsWith(QLatin1Char('-')) || word.size() < 2) {
        return 0;
    }
    const QByteArray text = word.mid(1).toUtf8();
    return vkt_open_dialog_words::find_option(std::string_view(text.constData(), std::size_t(text.size())));
}

// A vkt_open_dialog call that succeeded makes the dialog that it opened (or
// opened again, already visible) the current one; a call that found nothing
// to open leaves none current, so that a following ::vkt_host::ok presses
// nothing that the script did not mean. A call that only told its usage
// changes nothing.
void track_open_dialog(VKT_HOST_TASKS* tasks, int code, int objc, Tcl_Obj* const objv[])
{
    if (code != TCL_OK) {
        return;
    }
    // As the command reads them: an option not given is empty, and the
    // last of a repeated option counts.
    QString subsystem;
    QString id;
    for (int i = 1; i < objc; ++i) {
        const int option = open_dialog_option(word(objv[i]));
        if (option == VKT_AUTO_ARGUMENT_H || option == VKT_AUTO_ARGUMENT_HELP
            || option == VKT_AUTO_ARGUMENT_LONG_HELP) {
            return;
        }
        if (i + 1 >= objc) {
            break;
        }
        if (option == VKT_AUTO_ARGUMENT_SUBSYSTEM) {
            subsystem = word(objv[++i]);
        } else if (option == VKT_AUTO_ARGUMENT_NAME) {
            id = word(objv[++i]);
        } else if (option == VKT_AUTO_ARGUMENT_PARAMS) {
            ++i;
        }
    }
    tasks->attach_built(subsystem, id);
    QWidget* dialog = tasks->dialog_widget(subsystem, id);
    tasks->set_current_dialog(dialog != nullptr && dialog->isVisible() ? dialog : nullptr);
}

}  // namespace

void vkt_host_create_commands(VKT_HOST_TCL* tcl, VKT_HOST_TASKS* tasks, QWidget* window)
{
    create(tcl, "dialogs", 0, 0, nullptr,
           [tasks](Tcl_Interp* interp, int, Tcl_Obj* const[]) { return dialogs_command(interp, tasks); });
    create_on_dialog(tcl, tasks, "ok", 0, 0, nullptr, [](Tcl_Interp* interp, int, Tcl_Obj* const[], QWidget* dialog) {
        return press(interp, dialog, QLatin1String(vkt_object_names::k_ok_button));
    });
    create_on_dialog(tcl, tasks, "cancel", 0, 0, nullptr,
                     [](Tcl_Interp* interp, int, Tcl_Obj* const[], QWidget* dialog) {
                         return press(interp, dialog, QLatin1String(vkt_object_names::k_close_button));
                     });
    create_on_dialog(tcl, tasks, "preview", 0, 0, nullptr, &preview_command);
    create_on_dialog(tcl, tasks, "items", 1, 1, "caption", &items_command);
    create_on_dialog(tcl, tasks, "geometry", 1, 1, "caption", &geometry_command);
    create_on_dialog(tcl, tasks, "choose", 2, 2, "caption item", &choose_command);
    create_on_dialog(tcl, tasks, "type", 2, 2, "caption text", &type_command);
    create_on_dialog(tcl, tasks, "check", 1, 2, "caption ?boolean?", &check_command);
    create_on_dialog(tcl, tasks, "pin", 0, 1, "?boolean?", &pin_command);
    vkt_host_create_example_command(tcl, tasks);
    tcl->observe_command(QStringLiteral("vkt_open_dialog"),
                         [tasks](Tcl_Interp*, int code, int objc, Tcl_Obj* const objv[]) {
                             track_open_dialog(tasks, code, objc, objv);
                         });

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
