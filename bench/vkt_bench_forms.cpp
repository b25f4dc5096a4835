// SPDX-License-Identifier: BSD-3-Clause
#include "bench/vkt_bench_forms.h"

#include <QFile>
#include <QXmlStreamWriter>

#include <stdexcept>

namespace vkt_bench {

// Builds benchmark dialogs as DIALOG values and turns them into text. mixed_dialog and
// linked_dialog make the descriptions; definition_xml and ui_xml each walk the components in order
// and write the same description for a different reader, so two peers build equal dialogs.
// definition_xml appends to a string and escapes by hand, while ui_xml lets QXmlStreamWriter
// escape the component texts and splices the result into a form read from the program's resources.
// That form is loaded once and kept, and its exact text is a precondition of the splicing. The
// command below is shared by the combo boxes of the mix.
const char* const s_cheap_item_command = "list alpha beta gamma delta";

namespace {

// The kinds of one block of 20 components, in definition order: 7 fields,
// 7 check boxes, 4 combo boxes and 2 labels.
const COMPONENT::KIND s_block[20] = {
    COMPONENT::LABEL,    COMPONENT::FIELD,    COMPONENT::CHECKBOX, COMPONENT::FIELD,    COMPONENT::CHECKBOX,
    COMPONENT::COMBOBOX, COMPONENT::FIELD,    COMPONENT::CHECKBOX, COMPONENT::FIELD,    COMPONENT::CHECKBOX,
    COMPONENT::COMBOBOX, COMPONENT::FIELD,    COMPONENT::CHECKBOX, COMPONENT::LABEL,    COMPONENT::FIELD,
    COMPONENT::CHECKBOX, COMPONENT::COMBOBOX, COMPONENT::FIELD,    COMPONENT::CHECKBOX, COMPONENT::COMBOBOX,
};

const char* flag(bool on)
{
    return on ? "true" : "false";
}

// `text` escaped for an XML attribute value or element text, in UTF-8.
std::string escape_xml(const QString& text)
{
    std::string out;
    // Works byte by byte on the UTF-8 text: the bytes of a multi-byte character are all 0x80 or
    // above, so none can be taken for one of the four ASCII characters. The single quote passes
    // unchanged because attribute() puts values between double quotes.
    for (const char c : text.toStdString()) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c; break;
        }
    }
    return out;
}

// Appends one attribute with its leading blank, or nothing at all for an empty value. An unset
// default_text, cmd or linked_field is therefore absent from the definition rather than present
// and empty.
void attribute(std::string& out, const char* name, const QString& value)
{
    if (!value.isEmpty()) {
        out += ' ';
        out += name;
        out += "=\"";
        out += escape_xml(value);
        out += '"';
    }
}

// The fixed form, as the module's own designer file holds it.
QByteArray dialog_form()
{
    // Loaded on the first call and kept for the later ones. When the initializer throws, the
    // static stays uninitialized and the next call tries again.
    static const QByteArray s_form = [] {
        QFile file(QStringLiteral(":/vkt_bench/vkt_dialog_box.ui"));
        if (!file.open(QIODevice::ReadOnly)) {
            throw std::runtime_error("the dialog form is not among the resources");
        }
        return file.readAll();
    }();
    return s_form;
}

// Replaces the one occurrence of `from` in `text` by `to`; the form must
// hold it exactly once.
void replace_once(QByteArray& text, const QByteArray& from, const QByteArray& to)
{
    // The second search starts one byte after the first match, so a repeated pattern is refused
    // too. Without this check a changed form could take the components in the wrong place or not
    // at all, and the benchmark would time a different dialog.
    const int at = text.indexOf(from);
    if (at < 0 || text.indexOf(from, at + 1) >= 0) {
        throw std::runtime_error("the dialog form has changed: " + from.toStdString());
    }
    text.replace(at, from.size(), to);
}

// `type` becomes the name of the element around the value, such as string or bool, which tells the
// form's reader how to convert the text.
void ui_property(QXmlStreamWriter& w, const char* name, const char* type, const QString& value)
{
    w.writeStartElement(QStringLiteral("property"));
    w.writeAttribute(QStringLiteral("name"), QString::fromLatin1(name));
    w.writeTextElement(QString::fromLatin1(type), value);
    w.writeEndElement();
}

// Writes an <item> of a form layout holding one widget.
void ui_item(QXmlStreamWriter& w, int row, int column, bool span, const char* widget_class, const QString& name,
             const std::vector<std::pair<const char*, std::pair<const char*, QString>>>& properties)
{
    w.writeStartElement(QStringLiteral("item"));
    w.writeAttribute(QStringLiteral("row"), QString::number(row));
    w.writeAttribute(QStringLiteral("column"), QString::number(column));
    // A spanning item starts in column 0 and covers the caption column as well; without the
    // attribute it would sit in the caption column alone.
    if (span) {
        w.writeAttribute(QStringLiteral("colspan"), QStringLiteral("2"));
    }
    w.writeStartElement(QStringLiteral("widget"));
    w.writeAttribute(QStringLiteral("class"), QString::fromLatin1(widget_class));
    w.writeAttribute(QStringLiteral("name"), name);
    for (const auto& p : properties) {
        ui_property(w, p.first, p.second.first, p.second.second);
    }
    w.writeEndElement();
    w.writeEndElement();
}

}  // namespace

DIALOG mixed_dialog(int index, int size)
{
    DIALOG dialog;
    dialog.id = QStringLiteral("dialog_%1").arg(index);
    dialog.title = QStringLiteral("Benchmark Dialog %1").arg(index);
    QString tcl = QStringLiteral("bench_command_%1").arg(index);
    int contributing = 0;
    for (int i = 0; i < size; ++i) {
        COMPONENT c;
        // COMPONENT::kind has no default, so it is set before the switch reads it. The block
        // repeats every 20 components: component 25 has the kind of entry 5, a combo box.
        c.kind = s_block[i % 20];
        const QString n = QString::number(i);
        switch (c.kind) {
        case COMPONENT::FIELD:
            c.name = QStringLiteral("field_") + n;
            c.value = QStringLiteral("-field_") + n;
            c.default_text = QStringLiteral("value ") + n;
            // At most one of the two is set, and a remainder of 2 leaves both off, so the mix has
            // all three ways of writing a field. In the first block fields 3 and 6 get quotes,
            // field 1 gets braces, and fields 8, 11, 14 and 17 get neither.
            c.quotes = i % 3 == 0;
            c.braces = i % 3 == 1;
            break;
        case COMPONENT::CHECKBOX:
            c.name = QStringLiteral("check_") + n;
            c.value = QStringLiteral("-check_") + n;
            c.default_checked = i % 2 == 0;
            break;
        case COMPONENT::COMBOBOX:
            c.name = QStringLiteral("combo_") + n;
            c.value = QStringLiteral("-combo_") + n;
            c.cmd = QString::fromLatin1(s_cheap_item_command);
            break;
        case COMPONENT::LABEL:
            c.name = QStringLiteral("Set the options of step %1 below; they make one command.").arg(n);
            c.word_wrap = true;
            break;
        }
        // Placeholders count the contributing components and not the positions, since a label adds
        // nothing to the command. With index 0 and size 20 the two labels are passed over and the
        // template runs from bench_command_0 %1 to %18.
        if (c.kind != COMPONENT::LABEL) {
            ++contributing;
            tcl += QStringLiteral(" %") + QString::number(contributing);
        }
        dialog.components.push_back(c);
    }
    dialog.tcl = tcl;
    return dialog;
}

DIALOG linked_dialog(const QString& cmd)
{
    DIALOG dialog;
    dialog.id = QStringLiteral("linked");
    dialog.title = QStringLiteral("Linked Items");
    // There is no arg() call here: %1 and %2 stay in the text as the template's placeholders for
    // the field and the combo box, in the order of `components`.
    dialog.tcl = QStringLiteral("bench_linked %1 %2");
    COMPONENT field;
    field.kind = COMPONENT::FIELD;
    field.name = QStringLiteral("filter");
    field.value = QStringLiteral("-filter");
    COMPONENT combo;
    combo.kind = COMPONENT::COMBOBOX;
    combo.name = QStringLiteral("item");
    combo.value = QStringLiteral("-item");
    combo.cmd = cmd;
    // The link is by name, so it has to equal the field's name exactly; copying it keeps the two
    // together when the name changes.
    combo.linked_field = field.name;
    dialog.components = {field, combo};
    return dialog;
}

std::string definition_xml(const DIALOG& dialog)
{
    std::string out = "<dialog";
    attribute(out, "id", dialog.id);
    out += "><title>" + escape_xml(dialog.title) + "</title>";
    for (const COMPONENT& c : dialog.components) {
        switch (c.kind) {
        case COMPONENT::CHECKBOX:
            out += "<checkbox";
            attribute(out, "value", c.value);
            if (c.default_checked) {
                // Flags are written when they are on and left out otherwise, so an absent
                // attribute stands for false.
                out += " default=\"true\"";
            }
            out += ">" + escape_xml(c.name) + "</checkbox>";
            break;
        case COMPONENT::FIELD:
            out += "<field";
            attribute(out, "value", c.value);
            attribute(out, "default", c.default_text);
            if (c.quotes) {
                out += " quotes=\"true\"";
            }
            if (c.braces) {
                out += " braces=\"true\"";
            }
            out += ">" + escape_xml(c.name) + "</field>";
            break;
        case COMPONENT::COMBOBOX:
            out += "<combobox";
            attribute(out, "value", c.value);
            attribute(out, "cmd", c.cmd);
            attribute(out, "linked_field", c.linked_field);
            out += ">" + escape_xml(c.name) + "</combobox>";
            break;
        case COMPONENT::LABEL:
            out += "<label";
            if (c.word_wrap) {
                out += " word_wrap=\"true\"";
            }
            out += ">" + escape_xml(c.name) + "</label>";
            break;
        }
    }
    out += "<tcl>" + escape_xml(dialog.tcl) + "</tcl></dialog>";
    return out;
}

std::string tasks_window_xml(int count, int size)
{
    std::string out = "<tasks subsystem=\"bench\">";
    for (int i = 0; i < count; ++i) {
        // The loop index goes into the id, which keeps the ids of one window distinct: dialog_0,
        // dialog_1 and so on. A count of 0 gives the container with no dialogs in it.
        out += definition_xml(mixed_dialog(i, size));
    }
    out += "</tasks>";
    return out;
}

// The combo boxes are left empty: their items come from their commands once
// the form is loaded.
QByteArray ui_xml(const DIALOG& dialog)
{
    QByteArray labels;
    QByteArray rows;
    {
        // Two writers run side by side because labels go to one layout and the other components to
        // another, each with its own row counter. Neither starts a document, so the output is a
        // bare run of items that can be placed inside an existing layout. The scope ends both
        // writers before their byte arrays are used.
        QXmlStreamWriter wl(&labels);
        QXmlStreamWriter wr(&rows);
        int label_row = 0;
        int row = 0;
        for (std::size_t i = 0; i < dialog.components.size(); ++i) {
            const COMPONENT& c = dialog.components[i];
            const QString n = QString::number(i);
            switch (c.kind) {
            case COMPONENT::LABEL:
                ui_item(wl, label_row++, 0, true, "QLabel", QStringLiteral("label_") + n,
                        {{"text", {"string", c.name}}, {"wordWrap", {"bool", QString::fromLatin1(flag(c.word_wrap))}}});
                break;
            case COMPONENT::CHECKBOX:
                ui_item(wr, row++, 0, true, "QCheckBox", c.name,
                        {{"text", {"string", c.name}},
                         {"checked", {"bool", QString::fromLatin1(flag(c.default_checked))}}});
                break;
            case COMPONENT::FIELD:
                // The caption takes column 0 and leaves `row` alone; the widget then takes column
                // 1 of the same row and moves on. Incrementing in both calls would put them on
                // different rows. Captions are named by component index, which keeps them apart
                // from each other.
                ui_item(wr, row, 0, false, "QLabel", QStringLiteral("caption_") + n,
                        {{"text", {"string", c.name + QLatin1Char(':')}}});
                ui_item(wr, row++, 1, false, "QLineEdit", c.name, {{"text", {"string", c.default_text}}});
                break;
            case COMPONENT::COMBOBOX:
                ui_item(wr, row, 0, false, "QLabel", QStringLiteral("caption_") + n,
                        {{"text", {"string", c.name + QLatin1Char(':')}}});
                ui_item(wr, row++, 1, false, "QComboBox", c.name, {});
                break;
            }
        }
    }
    QByteArray form = dialog_form();
    // The title goes in before any component text. A label or check box with the text of the old
    // title would otherwise add a second match, and replace_once would throw.
    replace_once(form, "<string>Run Tcl Command</string>", "<string>" + dialog.title.toUtf8() + "</string>");
    replace_once(form, "<layout class=\"QFormLayout\" name=\"label_layout\"/>",
                 "<layout class=\"QFormLayout\" name=\"label_layout\">" + labels + "</layout>");
    // The pattern includes the line break and the indentation of the form, so reformatting the
    // resource makes this throw. The rows land just before the closing tag of the layout, after
    // the property that ends there.
    replace_once(form, "<number>0</number>\n         </property>\n        </layout>",
                 "<number>0</number>\n         </property>\n" + rows + "</layout>");
    return form;
}

}  // namespace vkt_bench
