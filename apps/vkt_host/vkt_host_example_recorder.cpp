// SPDX-License-Identifier: BSD-3-Clause
#include "apps/vkt_host/vkt_host_example_recorder.h"

#include "apps/vkt_host/vkt_host_tasks.h"
#include "apps/vkt_host/vkt_host_tcl.h"

#include "checker/vkt_lint_examples.h"
#include "checker/vkt_tasks_vocabulary.h"
#include "omba/vkt/vkt_object_names.h"
#include "omba/vkt/vkt_vocabulary.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFormLayout>
#include <QLineEdit>
#include <QWidget>

#include <tcl.h>
#include <tinyxml2.h>

#include <cstring>
#include <memory>

namespace voc = vkt_vocabulary;

namespace {

QString utf8(const char* text)
{
    return QString::fromUtf8(text != nullptr ? text : "");
}

// The state of one contributing component's input at an emission.
struct INPUT_STATE
{
    const char* kind = nullptr;  // voc::k_checkbox, k_field or k_combobox
    QString name;                // the module names each input after its component
    bool checked = false;
    QString text;    // a field's text, a combo box's current item
    int index = -1;  // a combo box's current index
};

// The last command that a registered dialog emitted, with the state of
// its inputs then.
struct EMISSION
{
    bool made = false;
    QString subsystem;
    QString id;
    QString command;
    QString rebuilt;  // the command that the components made, before any edit by hand
    QList<INPUT_STATE> inputs;
};

// The input of one row of the dialog's form: the check box, the line
// edit or the combo box.
QWidget* row_input(QFormLayout* form, int row)
{
    QLayoutItem* item = form->itemAt(row, QFormLayout::FieldRole);
    if (item == nullptr) {
        item = form->itemAt(row, QFormLayout::SpanningRole);
    }
    QWidget* widget = item != nullptr ? item->widget() : nullptr;
    if (widget == nullptr || qobject_cast<QCheckBox*>(widget) != nullptr || qobject_cast<QComboBox*>(widget) != nullptr
        || qobject_cast<QLineEdit*>(widget) != nullptr) {
        return widget;
    }
    return widget->findChild<QLineEdit*>();
}

// The state of the dialog's inputs, row by row: the contributing
// components in the order of the definition.
QList<INPUT_STATE> read_inputs(QWidget* dialog)
{
    QList<INPUT_STATE> inputs;
    auto* form = dialog->findChild<QFormLayout*>(QStringLiteral("formLayout"));
    for (int row = 0; form != nullptr && row < form->rowCount(); ++row) {
        QWidget* input = row_input(form, row);
        INPUT_STATE state;
        if (auto* box = qobject_cast<QCheckBox*>(input)) {
            state.kind = voc::k_checkbox;
            state.checked = box->isChecked();
        } else if (auto* line = qobject_cast<QLineEdit*>(input)) {
            state.kind = voc::k_field;
            state.text = line->text();
        } else if (auto* combo = qobject_cast<QComboBox*>(input)) {
            state.kind = voc::k_combobox;
            state.index = combo->currentIndex();
            state.text = combo->currentText();
        } else {
            continue;
        }
        state.name = input->accessibleName();
        inputs.append(state);
    }
    return inputs;
}

// A text as an XML attribute value or element text: markup characters,
// and in an attribute the quote and the characters that its value would
// otherwise lose (line breaks, tabs), as references.
QString xml_escaped(const QString& text, bool attribute)
{
    QString escaped;
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&': escaped += QLatin1String("&amp;"); break;
        case '<': escaped += QLatin1String("&lt;"); break;
        case '>': escaped += QLatin1String("&gt;"); break;
        case '"': escaped += attribute ? QLatin1String("&quot;") : QLatin1String("\""); break;
        case '\n': escaped += attribute ? QLatin1String("&#10;") : QLatin1String("\n"); break;
        case '\r': escaped += QLatin1String("&#13;"); break;
        case '\t': escaped += attribute ? QLatin1String("&#9;") : QLatin1String("\t"); break;
        default: escaped += c;
        }
    }
    return escaped;
}

// The definition element of the registered dialog `id` of `subsystem` in the
// file that it was registered from, found by its line there; it points into
// *document. Null when the file no longer holds it.
const tinyxml2::XMLElement* find_definition(const VKT_HOST_TASKS* tasks, const QString& subsystem, const QString& id,
                                            tinyxml2::XMLDocument* document)
{
    for (const VKT_HOST_TASKS::SUBSYSTEM& filed : tasks->subsystems()) {
        if (filed.name != subsystem) {
            continue;
        }
        for (const VKT_HOST_TASKS::DIALOG& dialog : filed.dialogs) {
            if (dialog.id != id) {
                continue;
            }
            QFile input(filed.file);
            if (!input.open(QIODevice::ReadOnly)) {
                return nullptr;
            }
            const QByteArray text = input.readAll();
            document->Parse(text.constData(), std::size_t(text.size()));
            const tinyxml2::XMLElement* root = document->RootElement();
            for (const tinyxml2::XMLElement* s = root != nullptr ? root->FirstChildElement(voc::k_subsystem) : nullptr;
                 s != nullptr; s = s->NextSiblingElement(voc::k_subsystem)) {
                if (utf8(s->Attribute(voc::k_name)) != subsystem) {
                    continue;
                }
                for (const tinyxml2::XMLElement* d = s->FirstChildElement(voc::k_dialog); d != nullptr;
                     d = d->NextSiblingElement(voc::k_dialog)) {
                    if (utf8(d->Attribute(voc::k_id)) == id && d->GetLineNum() == dialog.line) {
                        return d;
                    }
                }
            }
            return nullptr;
        }
    }
    return nullptr;
}

// The <example> element that reproduces `emission`: a preset for each check
// box and field whose state differs from its default, a choice for each combo
// box whose current item is not its first, the command as the text. False
// with the reason in *error.
bool make_example(const VKT_HOST_TASKS* tasks, const EMISSION& emission, const QString& description, QString* element,
                  QString* error)
{
    const QString dialog_name = QStringLiteral("\"%1\" (%2/%3)").arg(emission.id, emission.subsystem, emission.id);
    if (emission.command != emission.rebuilt) {
        *error = QStringLiteral("the last command of the dialog %1 was edited in its command line: no presets "
                                "reproduce it")
                     .arg(dialog_name);
        return false;
    }
    tinyxml2::XMLDocument document;
    const tinyxml2::XMLElement* definition = find_definition(tasks, emission.subsystem, emission.id, &document);
    QList<const tinyxml2::XMLElement*> components;
    for (const tinyxml2::XMLElement* child = definition != nullptr ? definition->FirstChildElement() : nullptr;
         child != nullptr; child = child->NextSiblingElement()) {
        const voc::ELEMENT* kind = voc::find_element(child->Value());
        if (kind != nullptr && kind->contributes) {
            components.append(child);
        }
    }
    bool same = definition != nullptr && components.size() == emission.inputs.size();
    for (int i = 0; same && i < components.size(); ++i) {
        same = std::strcmp(components.at(i)->Value(), emission.inputs.at(i).kind) == 0;
    }
    if (!same) {
        *error = QStringLiteral("the definition of the dialog %1 has changed in its file since it was registered: "
                                "reload, and emit its command again")
                     .arg(dialog_name);
        return false;
    }

    QStringList presets;
    QStringList choices;
    for (int i = 0; i < components.size(); ++i) {
        const INPUT_STATE& input = emission.inputs.at(i);
        const char* default_text = components.at(i)->Attribute(voc::k_default);
        QString entry;
        if (input.kind == voc::k_checkbox && input.checked != voc::is_flag_on(default_text)) {
            entry = input.checked ? QStringLiteral("true") : QStringLiteral("false");
        } else if (input.kind == voc::k_field && input.text != utf8(default_text)) {
            entry = input.text;
        } else if (input.kind == voc::k_combobox && input.index > 0) {
            choices.append(input.name + QLatin1Char(voc::k_example_separator) + input.text);
            continue;
        } else {
            continue;
        }
        if (input.name.contains(QLatin1Char(voc::k_example_separator))) {
            *error = QStringLiteral("the %1 \"%2\" of the dialog %3 cannot be preset: its name holds \"=\"")
                         .arg(input.kind == voc::k_field ? QStringLiteral("field") : QStringLiteral("check box"),
                              input.name, dialog_name);
            return false;
        }
        presets.append(input.name + QLatin1Char(voc::k_example_separator) + entry);
    }

    QString text = QLatin1String("<") + QLatin1String(voc::k_example);
    if (!description.isEmpty()) {
        text += QStringLiteral(" %1=\"%2\"").arg(QLatin1String(voc::k_description), xml_escaped(description, true));
    }
    if (!presets.isEmpty()) {
        text += QStringLiteral(" %1=\"%2\"")
                    .arg(QLatin1String(voc::k_params), xml_escaped(vkt_join_tcl_list(presets), true));
    }
    if (!choices.isEmpty()) {
        text += QStringLiteral(" %1=\"%2\"")
                    .arg(QLatin1String(voc::k_choose), xml_escaped(vkt_join_tcl_list(choices), true));
    }
    text += QStringLiteral(">%1</%2>").arg(xml_escaped(emission.command, false), QLatin1String(voc::k_example));
    *element = text;
    return true;
}

}  // namespace

void vkt_host_create_example_command(VKT_HOST_TCL* tcl, VKT_HOST_TASKS* tasks)
{
    auto last = std::make_shared<EMISSION>();
    QObject::connect(
        tasks, &VKT_HOST_TASKS::dialog_emitted, tcl, [tasks, last](QWidget* dialog, const QString& command) {
            EMISSION emission;
            if (!tasks->locate(dialog, &emission.subsystem, &emission.id)) {
                return;
            }
            auto* line = dialog->findChild<QLineEdit*>(QString::fromLatin1(vkt_object_names::k_tcl_command_line_edit));
            emission.made = true;
            emission.command = command;
            // Each rebuild of the preview sets the same text as the line's
            // tool tip; typing into the line changes only its text.
            emission.rebuilt = line != nullptr ? line->toolTip() : command;
            emission.inputs = read_inputs(dialog);
            *last = emission;
        });
    tcl->create_command(
        QStringLiteral("::vkt_host::example"), [tasks, last](Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
            if (objc > 2) {
                Tcl_WrongNumArgs(interp, 1, objv, "?description?");
                return TCL_ERROR;
            }
            QString element;
            QString error;
            bool made = false;
            if (!last->made) {
                error = QStringLiteral("no dialog has emitted a command yet");
            } else {
                const QString description = objc == 2 ? QString::fromUtf8(Tcl_GetString(objv[1])) : QString();
                made = make_example(tasks, *last, description, &element, &error);
            }
            const QByteArray result = (made ? element : error).toUtf8();
            Tcl_SetObjResult(interp, Tcl_NewStringObj(result.constData(), result.size()));
            return made ? TCL_OK : TCL_ERROR;
        });
}
