// SPDX-License-Identifier: BSD-3-Clause
#include "apps/vkt_host/vkt_host_example_runner.h"

#include "apps/vkt_host/vkt_host_console.h"
#include "apps/vkt_host/vkt_host_tasks.h"
#include "apps/vkt_host/vkt_host_window.h"

#include "checker/vkt_lint_examples.h"
#include "checker/vkt_lint_file.h"
#include "checker/vkt_lint_output.h"
#include "checker/vkt_tasks_vocabulary.h"
#include "host/wexl.h"
#include "host/zorp_internal_error.h"
#include "omba/vkt/vkt_object_names.h"
#include "omba/vkt/vkt_vocabulary.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QLineEdit>
#include <QPair>
#include <QSaveFile>
#include <QSet>
#include <QXmlStreamWriter>

#include <tcl.h>
#include <tinyxml2.h>

#include <cstring>
#include <memory>
#include <vector>

namespace voc = vkt_vocabulary;

namespace {

QString utf8(const char* text)
{
    return QString::fromUtf8(text != nullptr ? text : "");
}

bool has_name(const tinyxml2::XMLElement* element, const char* name)
{
    return std::strcmp(element->Value(), name) == 0;
}

// What became of one example.
struct OUTCOME
{
    enum KIND
    {
        PASSED,
        FAILED,  // the dialog emits another command
        NOT_RUN  // the example could not be run to the end
    };
    KIND kind = PASSED;
    QString message;  // for FAILED and NOT_RUN: the diagnostic's message
    qint64 milliseconds = 0;
};

struct CASE
{
    QString dialog;  // the dialog's id
    VKT_EXAMPLE example;
    OUTCOME outcome;
    VKT_LINT_DIAGNOSTIC diagnostic;  // the line that reports a failure
};

// The examples of one subsystem element of one file: a JUnit test suite.
struct SUITE
{
    QString file;
    QString subsystem;
    QList<CASE> cases;
};

// A tasks file as the runner reads it, beside the loader's own reading.
struct TASKS_FILE
{
    QString path;
    QByteArray text;
    std::unique_ptr<tinyxml2::XMLDocument> document;
    std::unique_ptr<VKT_LINT_FILE> positions;
};

// The first difference of two texts, from 1; 0 when they are equal.
int first_difference(const QString& a, const QString& b)
{
    const int common = qMin(a.size(), b.size());
    for (int i = 0; i < common; ++i) {
        if (a.at(i) != b.at(i)) {
            return i + 1;
        }
    }
    return a.size() == b.size() ? 0 : common + 1;
}

Tcl_Obj* tcl_text(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    return Tcl_NewStringObj(bytes.constData(), bytes.size());
}

// vkt_open_dialog -subsystem S -name ID -params PARAMS, as a script opens the
// dialog, the params word handed over as it stands, without any substitution.
// False with the command's message in *error.
bool open_with_presets(const QString& subsystem, const QString& id, const QString& params, QString* error)
{
    Tcl_Interp* interp = wexl_get_interpreter();
    Tcl_Obj* words[] = {tcl_text(QStringLiteral("vkt_open_dialog")),
                        tcl_text(QStringLiteral("-subsystem")),
                        tcl_text(subsystem),
                        tcl_text(QStringLiteral("-name")),
                        tcl_text(id),
                        tcl_text(QStringLiteral("-params")),
                        tcl_text(params)};
    for (Tcl_Obj* word : words) {
        Tcl_IncrRefCount(word);
    }
    const int code = Tcl_EvalObjv(interp, int(std::size(words)), words, TCL_EVAL_GLOBAL);
    for (Tcl_Obj* word : words) {
        Tcl_DecrRefCount(word);
    }
    if (code != TCL_OK) {
        *error = utf8(Tcl_GetStringResult(interp));
        Tcl_ResetResult(interp);
        return false;
    }
    Tcl_ResetResult(interp);
    return true;
}

// The combo box of `dialog` called `name`: the first one, in the order of
// the definition, whose input carries the name (the module names every
// row's input after its component).
QComboBox* find_combobox(QWidget* dialog, const QString& name)
{
    for (QComboBox* combo : dialog->findChildren<QComboBox*>()) {
        if (combo->accessibleName() == name) {
            return combo;
        }
    }
    return nullptr;
}

// Makes each choice of the example, in order, the current item of its combo
// box, found by its exact text. False with the reason in *error.
bool choose_items(QWidget* dialog, const VKT_EXAMPLE& example, QString* error)
{
    if (!example.choose_is_list) {
        *error =
            QStringLiteral("%1=%2 is no Tcl list").arg(QLatin1String(voc::k_choose), vkt_lint_quote(example.choose));
        return false;
    }
    for (const QString& choice : example.choices) {
        QString name;
        QString item;
        if (!vkt_split_example_entry(choice, &name, &item)) {
            *error = QStringLiteral("the choice %1 has no \"=\"").arg(vkt_lint_quote(choice));
            return false;
        }
        QComboBox* combo = find_combobox(dialog, name);
        if (combo == nullptr) {
            *error = QStringLiteral("the dialog has no combo box %1").arg(vkt_lint_quote(name));
            return false;
        }
        const int index = combo->findText(item, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (index < 0) {
            QStringList items;
            for (int i = 0; i < combo->count(); ++i) {
                items.append(vkt_lint_quote(combo->itemText(i)));
            }
            *error = QStringLiteral("the combo box %1 has no item %2; its items: %3")
                         .arg(vkt_lint_quote(name), vkt_lint_quote(item),
                              items.isEmpty() ? QStringLiteral("none") : items.join(QStringLiteral(", ")));
            return false;
        }
        combo->setCurrentIndex(index);
    }
    return true;
}

// Opens the registered dialog with the presets, chooses the items and compares
// the preview with the command that the example states; the dialog is hidden
// again afterwards. The outcome's message is in the words of the failure line.
OUTCOME run_example(QWidget* dialog, const QString& subsystem, const QString& id, const VKT_EXAMPLE& example)
{
    OUTCOME outcome;
    QString error;
    try {
        if (!open_with_presets(subsystem, id, example.params, &error)) {
            outcome.kind = OUTCOME::NOT_RUN;
            outcome.message = QStringLiteral("vkt_open_dialog with the presets %1 fails: %2")
                                  .arg(vkt_lint_quote(example.params), error);
        } else if (!choose_items(dialog, example, &error)) {
            outcome.kind = OUTCOME::NOT_RUN;
            outcome.message = error;
        } else {
            auto* line = dialog->findChild<QLineEdit*>(QString::fromLatin1(vkt_object_names::k_tcl_command_line_edit));
            const QString emitted = line != nullptr ? line->text() : QString();
            const int column = first_difference(example.expected, emitted);
            if (column > 0) {
                outcome.kind = OUTCOME::FAILED;
                outcome.message = QStringLiteral("expected %1; the dialog emits %2; they differ from column %3")
                                      .arg(vkt_lint_quote(example.expected), vkt_lint_quote(emitted))
                                      .arg(column);
            }
        }
    } catch (const ZORP_INTERNAL_ERROR_EXCEPTION& report) {
        outcome.kind = OUTCOME::NOT_RUN;
        outcome.message = QStringLiteral("internal error: ") + QString::fromUtf8(report.what()).simplified();
    }
    dialog->hide();
    return outcome;
}

// Reads and parses the tasks file at `path`. False with the reason in
// *error when it cannot be read; a text that does not parse is kept, and
// the loader reports it.
bool read_tasks_file(const QString& path, TASKS_FILE* file, QString* error)
{
    QFile input(path);
    if (!input.open(QIODevice::ReadOnly)) {
        *error = input.errorString();
        return false;
    }
    file->path = path;
    file->text = input.readAll();
    file->document = std::make_unique<tinyxml2::XMLDocument>();
    file->document->Parse(file->text.constData(), std::size_t(file->text.size()));
    file->positions = std::make_unique<VKT_LINT_FILE>(path, *file->document, file->text);
    return true;
}

// The subsystem elements of a parsed tasks file that the loader registers.
QList<const tinyxml2::XMLElement*> subsystems_of(const TASKS_FILE& file)
{
    QList<const tinyxml2::XMLElement*> found;
    const tinyxml2::XMLElement* root = file.document->Error() ? nullptr : file.document->RootElement();
    if (root == nullptr || !has_name(root, voc::k_tasks)) {
        return found;
    }
    for (const tinyxml2::XMLElement* child = root->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement()) {
        if (has_name(child, voc::k_subsystem) && !utf8(child->Attribute(voc::k_name)).isEmpty()) {
            found.append(child);
        }
    }
    return found;
}

// Which dialog elements the manager holds after the files registered in
// order: of several subsystem elements with one name the last one, and in it,
// of several dialogs with one id the last one.
QSet<const tinyxml2::XMLElement*> registered_definitions(const std::vector<TASKS_FILE>& files)
{
    QHash<QString, const tinyxml2::XMLElement*> last_subsystem;
    for (const TASKS_FILE& file : files) {
        for (const tinyxml2::XMLElement* subsystem : subsystems_of(file)) {
            last_subsystem.insert(utf8(subsystem->Attribute(voc::k_name)), subsystem);
        }
    }
    QSet<const tinyxml2::XMLElement*> registered;
    for (const tinyxml2::XMLElement* subsystem : last_subsystem) {
        QHash<QString, const tinyxml2::XMLElement*> last_dialog;
        for (const tinyxml2::XMLElement* dialog = subsystem->FirstChildElement(); dialog != nullptr;
             dialog = dialog->NextSiblingElement()) {
            if (has_name(dialog, voc::k_dialog)) {
                last_dialog.insert(utf8(dialog->Attribute(voc::k_id)), dialog);
            }
        }
        for (const tinyxml2::XMLElement* dialog : last_dialog) {
            registered.insert(dialog);
        }
    }
    return registered;
}

QString seconds(qint64 milliseconds)
{
    return QString::number(double(milliseconds) / 1000.0, 'f', 3);
}

// One test suite per subsystem element of a file, one test case per example
// with the subsystem and the dialog as its class name, a <failure> for a
// dialog that emits another command and an <error> for an example that could
// not be run. False with the reason in *error when the file cannot be written.
bool write_junit(const QString& path, const QList<SUITE>& suites, QString* error)
{
    int tests = 0;
    int failures = 0;
    int errors = 0;
    qint64 total = 0;
    for (const SUITE& suite : suites) {
        for (const CASE& c : suite.cases) {
            ++tests;
            failures += c.outcome.kind == OUTCOME::FAILED ? 1 : 0;
            errors += c.outcome.kind == OUTCOME::NOT_RUN ? 1 : 0;
            total += c.outcome.milliseconds;
        }
    }

    QSaveFile output(path);
    if (!output.open(QIODevice::WriteOnly)) {
        *error = output.errorString();
        return false;
    }
    QXmlStreamWriter xml(&output);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("testsuites"));
    xml.writeAttribute(QStringLiteral("name"), QStringLiteral("vkt_host --test"));
    xml.writeAttribute(QStringLiteral("tests"), QString::number(tests));
    xml.writeAttribute(QStringLiteral("failures"), QString::number(failures));
    xml.writeAttribute(QStringLiteral("errors"), QString::number(errors));
    xml.writeAttribute(QStringLiteral("time"), seconds(total));
    for (const SUITE& suite : suites) {
        int suite_failures = 0;
        int suite_errors = 0;
        qint64 suite_time = 0;
        for (const CASE& c : suite.cases) {
            suite_failures += c.outcome.kind == OUTCOME::FAILED ? 1 : 0;
            suite_errors += c.outcome.kind == OUTCOME::NOT_RUN ? 1 : 0;
            suite_time += c.outcome.milliseconds;
        }
        xml.writeStartElement(QStringLiteral("testsuite"));
        xml.writeAttribute(QStringLiteral("name"), suite.subsystem);
        xml.writeAttribute(QStringLiteral("tests"), QString::number(suite.cases.size()));
        xml.writeAttribute(QStringLiteral("failures"), QString::number(suite_failures));
        xml.writeAttribute(QStringLiteral("errors"), QString::number(suite_errors));
        xml.writeAttribute(QStringLiteral("skipped"), QStringLiteral("0"));
        xml.writeAttribute(QStringLiteral("time"), seconds(suite_time));
        xml.writeAttribute(QStringLiteral("file"), suite.file);
        for (const CASE& c : suite.cases) {
            xml.writeStartElement(QStringLiteral("testcase"));
            xml.writeAttribute(QStringLiteral("classname"), QStringLiteral("%1.%2").arg(suite.subsystem, c.dialog));
            xml.writeAttribute(QStringLiteral("name"), c.example.description.isEmpty()
                                                           ? QStringLiteral("example %1").arg(c.example.number)
                                                           : c.example.description);
            xml.writeAttribute(QStringLiteral("file"), suite.file);
            xml.writeAttribute(QStringLiteral("line"), QString::number(c.diagnostic.line));
            xml.writeAttribute(QStringLiteral("time"), seconds(c.outcome.milliseconds));
            if (c.outcome.kind != OUTCOME::PASSED) {
                const bool failed = c.outcome.kind == OUTCOME::FAILED;
                xml.writeStartElement(failed ? QStringLiteral("failure") : QStringLiteral("error"));
                xml.writeAttribute(QStringLiteral("message"), c.outcome.message);
                xml.writeAttribute(QStringLiteral("type"),
                                   failed ? QStringLiteral("mismatch") : QStringLiteral("not-run"));
                xml.writeCharacters(vkt_lint_format_text(c.diagnostic));
                xml.writeEndElement();
            }
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    if (xml.hasError() || !output.commit()) {
        *error = output.errorString();
        return false;
    }
    return true;
}

// Writes to `errors` the console's entries after the first `*shown` ones
// that are not the application's notes, and counts them as shown.
void pass_on_console(const VKT_HOST_CONSOLE* console, int* shown, std::FILE* errors)
{
    const QStringList lines = console->output_text().split(QLatin1Char('\n'));
    for (int i = *shown; i < lines.size(); ++i) {
        if (!lines.at(i).startsWith(QLatin1String("# ")) && !lines.at(i).isEmpty()) {
            std::fprintf(errors, "%s\n", lines.at(i).toLocal8Bit().constData());
        }
    }
    *shown = lines.size();
}

}  // namespace

int vkt_host_run_examples(VKT_HOST_MODULE* module, const VKT_HOST_EXAMPLE_RUN& run, std::FILE* out, std::FILE* errors)
{
    std::vector<TASKS_FILE> files;
    for (const QString& path : run.files) {
        TASKS_FILE file;
        QString error;
        if (!read_tasks_file(path, &file, &error)) {
            std::fprintf(errors, "vkt_host: cannot read %s: %s\n", path.toLocal8Bit().constData(),
                         error.toLocal8Bit().constData());
            return 2;
        }
        files.push_back(std::move(file));
    }

    VKT_HOST_WINDOW window(module);
    VKT_HOST_CONSOLE* console = window.console();
    console->set_echo_to_stdout(false);
    window.tasks()->set_files(run.files);
    const int problems = window.tasks()->load();
    int shown = 0;
    pass_on_console(console, &shown, errors);

    const QSet<const tinyxml2::XMLElement*> registered = registered_definitions(files);
    QList<SUITE> suites;
    int failed = 0;
    int count = 0;
    for (TASKS_FILE& file : files) {
        for (const tinyxml2::XMLElement* subsystem_element : subsystems_of(file)) {
            SUITE suite;
            suite.file = file.path;
            suite.subsystem = utf8(subsystem_element->Attribute(voc::k_name));
            for (const tinyxml2::XMLElement* definition = subsystem_element->FirstChildElement(voc::k_dialog);
                 definition != nullptr; definition = definition->NextSiblingElement(voc::k_dialog)) {
                const QString id = utf8(definition->Attribute(voc::k_id));
                QWidget* dialog = registered.contains(definition) ? window.tasks()->dialog_widget(suite.subsystem, id)
                                                                  : nullptr;
                for (const VKT_EXAMPLE& example : vkt_read_examples(definition)) {
                    CASE c;
                    c.dialog = id;
                    c.example = example;
                    QElapsedTimer timer;
                    timer.start();
                    if (dialog == nullptr) {
                        c.outcome.kind = OUTCOME::NOT_RUN;
                        c.outcome.message =
                            registered.contains(definition)
                                ? QStringLiteral("the dialog is not registered (see the errors of its file)")
                                : QStringLiteral("a later dialog or subsystem of the same name replaces the dialog");
                    } else {
                        c.outcome = run_example(dialog, suite.subsystem, id, example);
                    }
                    c.outcome.milliseconds = timer.elapsed();
                    const QString where = QStringLiteral("%1 of dialog %2: ").arg(example.label(), vkt_lint_quote(id));
                    const char* check = c.outcome.kind == OUTCOME::FAILED ? "example" : "example-not-run";
                    c.diagnostic = file.positions->report(example.element, VKT_LINT_SEVERITY::ERROR, check,
                                                          where + c.outcome.message);
                    ++count;
                    if (c.outcome.kind != OUTCOME::PASSED) {
                        ++failed;
                        std::fprintf(out, "%s\n", vkt_lint_format_text(c.diagnostic).toUtf8().constData());
                        std::fflush(out);
                    }
                    pass_on_console(console, &shown, errors);
                    suite.cases.append(c);
                }
            }
            if (!suite.cases.isEmpty()) {
                suites.append(suite);
            }
        }
        file.positions->take_diagnostics();
    }

    std::fprintf(errors, "vkt_host: %d %s, %d passed, %d failed\n", count, count == 1 ? "example" : "examples",
                 count - failed, failed);
    if (problems > 0) {
        std::fprintf(errors, "vkt_host: %d tasks %s had an error\n", problems, problems == 1 ? "file" : "files");
    }
    if (!run.junit_file.isEmpty()) {
        QString error;
        if (!write_junit(run.junit_file, suites, &error)) {
            std::fprintf(errors, "vkt_host: cannot write %s: %s\n", run.junit_file.toLocal8Bit().constData(),
                         error.toLocal8Bit().constData());
            return 2;
        }
    }
    return failed > 0 || problems > 0 ? 1 : 0;
}
