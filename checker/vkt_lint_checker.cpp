// SPDX-License-Identifier: BSD-3-Clause
#include "checker/vkt_lint_checker.h"

#include "checker/vkt_lint_attributes.h"
#include "checker/vkt_lint_commands.h"
#include "checker/vkt_lint_dialog.h"
#include "checker/vkt_lint_file.h"
#include "checker/vkt_lint_strict_xml.h"
#include "checker/vkt_lint_suggest.h"
#include "checker/vkt_tasks_vocabulary.h"
#include "omba/vkt/vkt_vocabulary.h"
#include "omba/vkt/vkt_xml.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <tinyxml2.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace voc = vkt_vocabulary;

namespace {

// Compares the whole name with its letter case, so "Dialog" is not "dialog".
bool has_name(const tinyxml2::XMLElement* element, const char* name)
{
    return std::strcmp(element->Value(), name) == 0;
}

QString latin(const char* text)
{
    return QString::fromLatin1(text);
}

// What the file that a tasks file sources is, in words, when no source can run
// it: the tasks file itself, an XML file, or a script that sources itself (a
// "source" of "[info script]" or of its own path, relative to it or to the
// tasks file), which recurses until Tcl gives up. Empty when none of these.
QString not_a_script(const QString& tasks_file, const QString& path)
{
    // Canonical paths resolve links and "..", so two spellings of one file compare equal. Qt gives
    // an empty path for a file that does not exist.
    const QString script = QFileInfo(path).canonicalFilePath();
    if (script == QFileInfo(tasks_file).canonicalFilePath()) {
        return QStringLiteral("the tasks file itself");
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // An unreadable file raises no objection here. The empty result means "nothing found
        // against it", not "this is a script".
        return QString();
    }
    // Peeking leaves the read position at the start, so that readAll below still gets the whole
    // text. Trimming lets blank lines stand before the first tag.
    const QByteArray head = file.peek(256).trimmed();
    // An XML declaration settles it under any file name. A bare "<" counts only together with the
    // .xml suffix.
    if (head.startsWith("<?xml")
        || (head.startsWith('<') && path.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive))) {
        return QStringLiteral("an XML file, not a Tcl script");
    }
    const QString text = QString::fromUtf8(file.readAll());
    // Finds "source" where a command can begin: at the start of the text or after a line break,
    // ";", "[" or "{". A commented "# source x" does not match, because "#" stands between. An
    // -encoding option is stepped over, and group 1 holds the file operand in whichever form it is
    // written.
    static const QRegularExpression s_source(
        QStringLiteral("(?:^|[;\\n\\[{])[ \\t]*source[ \\t]+(?:-encoding[ \\t]+\\S+[ \\t]+)?"
                       "(\\[info script\\]|\\{[^}\\n]*\\}|\"[^\"\\n]*\"|[^\\s;\\]]+)"));
    for (QRegularExpressionMatchIterator it = s_source.globalMatch(text); it.hasNext();) {
        QString word = it.next().captured(1);
        if (word == QLatin1String("[info script]")) {
            return QStringLiteral("a script that sources itself ([info script])");
        }
        // Drops the delimiters at both ends: {my file.tcl} becomes my file.tcl.
        if (word.startsWith(QLatin1Char('{')) || word.startsWith(QLatin1Char('"'))) {
            word = word.mid(1, word.size() - 2);
        }
        // A word with a variable or a command in it has no value until Tcl runs it, so it can't be
        // compared with a path.
        if (word.contains(QLatin1Char('$')) || word.contains(QLatin1Char('['))) {
            continue;
        }
        // Tries a relative word against the script's directory, then the tasks file's. An absolute
        // word comes out the same from both. A word that names no existing file gives an empty
        // canonical path, which can't equal that of the script just read.
        for (const QString& base : {QFileInfo(path).absolutePath(), QFileInfo(tasks_file).absolutePath()}) {
            if (QFileInfo(QDir(base).absoluteFilePath(word)).canonicalFilePath() == script) {
                return QStringLiteral("a script that sources itself (source %1)").arg(word);
            }
        }
    }
    return QString();
}

// What went wrong, in words, for the parser's errors that the scan of the
// tags does not explain.
QString parse_error_text(tinyxml2::XMLError error)
{
    // Only codes with a more helpful wording are listed. Others, such as the general
    // XML_ERROR_PARSING, get the default text.
    switch (error) {
    case tinyxml2::XML_ERROR_PARSING_ATTRIBUTE:
        return QStringLiteral("an attribute is malformed: write name=\"value\", each name once");
    case tinyxml2::XML_ERROR_PARSING_ELEMENT: return QStringLiteral("a tag is malformed");
    case tinyxml2::XML_ERROR_PARSING_TEXT:
        return QStringLiteral("text that is not allowed here, for example after the root element");
    case tinyxml2::XML_ERROR_PARSING_CDATA: return QStringLiteral("a CDATA section is not closed");
    case tinyxml2::XML_ERROR_PARSING_COMMENT: return QStringLiteral("a comment is not closed");
    case tinyxml2::XML_ERROR_PARSING_DECLARATION: return QStringLiteral("a declaration is malformed");
    case tinyxml2::XML_ERROR_PARSING_UNKNOWN: return QStringLiteral("a \"<!\" starts nothing known");
    case tinyxml2::XML_ERROR_MISMATCHED_ELEMENT: return QStringLiteral("an end tag does not match its start tag");
    case tinyxml2::XML_ELEMENT_DEPTH_EXCEEDED: return QStringLiteral("elements are nested too deeply");
    case tinyxml2::XML_ERROR_EMPTY_DOCUMENT: return QStringLiteral("the file holds no element");
    default: return QStringLiteral("the text is not well-formed XML");
    }
}

}  // namespace

VKT_LINT_CHECKER::VKT_LINT_CHECKER(const VKT_LINT_OPTIONS& options)
    : m_options(options)
{
}

VKT_LINT_CHECKER::~VKT_LINT_CHECKER() = default;

// Returns false only when the file can't be opened. Then `error`, if given, gets the reason and no
// diagnostic is added, so the caller has to report it. Faults in the content still return true and
// are found through diagnostics().
bool VKT_LINT_CHECKER::check_file(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error != nullptr) {
            *error = file.errorString();
        }
        return false;
    }
    check_text(path, file.readAll());
    return true;
}

void VKT_LINT_CHECKER::check_text(const QString& file, const QByteArray& text)
{
    const std::unique_ptr<tinyxml2::XMLDocument> document = vkt_make_definition_document();
    // The module is handed a QString; the scan reads the bytes that the
    // parser gets from it.
    const QString content = QString::fromUtf8(text);
    // The result is not looked at here: a parse error stays in the document, and check_parsed
    // reads it from there.
    vkt_parse_definition(*document, content);
    // The file gets the re-encoded text, so that offsets and lines fit what was parsed, while
    // check_parsed gets the original bytes. The two differ where the input is not valid UTF-8,
    // since decoding replaces the bad bytes.
    VKT_LINT_FILE checked(file, *document, content.toUtf8());
    // Diagnostics before this index come from earlier calls and must keep their dialog.
    const int first = m_diagnostics.size();
    check_parsed(checked, text);
    for (int i = first; i < m_diagnostics.size(); ++i) {
        // The document is freed when this method returns, so a diagnostic made here must not keep
        // a dialog from it.
        m_diagnostics[i].dialog = nullptr;
    }
}

// Unlike check_text, this leaves the dialog of each diagnostic set. The document belongs to the
// caller, who must keep it alive for as long as those are used. `text` has to be the text the
// document was parsed from, as positions are worked out from it.
void VKT_LINT_CHECKER::check_document(const QString& file, const tinyxml2::XMLDocument& document,
                                      const QByteArray& text)
{
    VKT_LINT_FILE checked(file, document, text);
    check_parsed(checked, text);
}

// Runs the checks in order of dependence: strict XML, then the parser's verdict, then the content.
// Each of the first two ends the check when it fails, because later checks would work on a tree
// that can't be relied on. Every way out hands the file's diagnostics over to m_diagnostics.
void VKT_LINT_CHECKER::check_parsed(VKT_LINT_FILE& file, const QByteArray& raw)
{
    // The list keeps the order in which files were first checked, which diagnostics() sorts by. A
    // file checked again keeps its place.
    if (!m_files.contains(file.file())) {
        m_files.append(file.file());
    }
    if (!VKT_LINT_STRICT_XML(file, raw).check()) {
        m_diagnostics.append(file.take_diagnostics());
        return;
    }
    const tinyxml2::XMLDocument& document = file.document();
    const tinyxml2::XMLElement* root = document.FirstChildElement();
    // A document can parse without an error and still have no element, for example when it holds
    // only a comment.
    if (document.Error() || root == nullptr) {
        report_not_well_formed(file);
        m_diagnostics.append(file.take_diagnostics());
        return;
    }

    const VKT_LINT_SOURCE_MAP::PROBLEM& problem = file.source_map().problem();
    if (problem.kind == VKT_LINT_SOURCE_MAP::STRAY_END) {
        // The parser skips an end tag after the root element.
        const int offset = problem.offset;
        file.report_at(file.source_map().line_of(offset), file.source_map().column_of(offset), VKT_LINT_SEVERITY::ERROR,
                       "not-well-formed",
                       QStringLiteral("</%1> closes no open element: the module's parser skips it, other XML "
                                      "readers refuse the file")
                           .arg(QString::fromUtf8(problem.end_name)));
    }

    // Declared outside the block because the file borrows the raw pointer during all the checks
    // below. It stays null when commands are not to be run, and the checks then skip that part.
    std::unique_ptr<VKT_LINT_COMMANDS> commands;
    if (m_options.run_commands) {
        commands = std::make_unique<VKT_LINT_COMMANDS>(m_options.command_time_limit_seconds);
        file.set_commands(commands.get());
    }

    if (has_name(root, voc::k_tasks)) {
        check_tasks(file, root);
    } else if (has_name(root, voc::k_dialog)) {
        VKT_LINT_DIALOG(file, root, true).check();
    } else {
        // Any other root is treated as a plain holder of dialogs, whatever its name.
        check_container(file, root, vkt_lint_tag(root->Value()));
        // Only direct children count, so a dialog nested deeper in the file doesn't prevent this
        // error.
        if (root->FirstChildElement(voc::k_dialog) == nullptr) {
            file.report(
                root, VKT_LINT_SEVERITY::ERROR, "no-dialog",
                QStringLiteral("the root element %1 holds no %2: the file registers nothing")
                    .arg(vkt_lint_tag(root->Value()), vkt_lint_tag(voc::k_dialog)),
                vkt_lint_closest(QString::fromUtf8(root->Value()), {latin(voc::k_tasks), latin(voc::k_dialog)}));
        }
    }
    for (const tinyxml2::XMLElement* other = root->NextSiblingElement(); other != nullptr;
         other = other->NextSiblingElement()) {
        file.report(other, VKT_LINT_SEVERITY::ERROR, "second-root",
                    QStringLiteral("a second top-level element %1: only the first element of a file is read, "
                                   "this one and all it holds are dropped, and other XML readers refuse the file")
                        .arg(vkt_lint_tag(other->Value())));
    }
    // The file belongs to the caller and outlives `commands`, so the borrowed pointer is taken
    // back before that object is destroyed.
    file.set_commands(nullptr);
    m_diagnostics.append(file.take_diagnostics());
}

// Combines two sources: the parser tells which error it met and on which line, and the scan of the
// tags tells which tag is at fault and its exact place. The scan is preferred for errors in the
// nesting of tags; otherwise the parser's error is reported with the best column to be had.
void VKT_LINT_CHECKER::report_not_well_formed(VKT_LINT_FILE& file)
{
    const VKT_LINT_SOURCE_MAP& map = file.source_map();
    const VKT_LINT_SOURCE_MAP::PROBLEM& problem = map.problem();
    const tinyxml2::XMLError error = file.document().ErrorID();
    // These are the codes that unbalanced tags can lead to. For any other code, such as an
    // unclosed comment, a tag problem from the scan might be a mere consequence.
    const bool structural = error == tinyxml2::XML_ERROR_MISMATCHED_ELEMENT || error == tinyxml2::XML_ERROR_PARSING
                            || error == tinyxml2::XML_ERROR_PARSING_ELEMENT;
    const char* const id = "not-well-formed";

    // MALFORMED is left to the code below, which uses only its position.
    if (structural && problem.kind != VKT_LINT_SOURCE_MAP::NONE && problem.kind != VKT_LINT_SOURCE_MAP::MALFORMED) {
        const int line = map.line_of(problem.offset);
        const int column = map.column_of(problem.offset);
        const QString end_tag = QStringLiteral("</") + QString::fromUtf8(problem.end_name) + QLatin1Char('>');
        // A negative opener means that no open element belongs to the problem. It must be ruled
        // out before the index is used on tags().
        if (problem.kind == VKT_LINT_SOURCE_MAP::STRAY_END || problem.opener < 0) {
            file.report_at(line, column, VKT_LINT_SEVERITY::ERROR, id,
                           QStringLiteral("%1 closes no open element").arg(end_tag));
            return;
        }
        const VKT_LINT_SOURCE_MAP::TAG& opener = map.tags().at(std::size_t(problem.opener));
        const QString open_tag = QLatin1Char('<') + QString::fromUtf8(opener.name) + QLatin1Char('>');
        const int opener_line = map.line_of(opener.offset);
        // For "<a><b></a>" the end tag is "</a>" and the opener is "<b>": the error stands at
        // "</a>" and suggests "</b>".
        if (problem.kind == VKT_LINT_SOURCE_MAP::MISMATCH) {
            file.report_at(line, column, VKT_LINT_SEVERITY::ERROR, id,
                           QStringLiteral("%1 does not close %2, which is open since line %3")
                               .arg(end_tag, open_tag, QString::number(opener_line)),
                           QStringLiteral("</") + QString::fromUtf8(opener.name) + QLatin1Char('>'));
        } else {
            file.report_at(line, column, VKT_LINT_SEVERITY::ERROR, id,
                           QStringLiteral("the file ends while %1, opened at line %2, is still open")
                               .arg(open_tag, QString::number(opener_line)));
        }
        // Both cases above add this note, so that the reader gets the place of the start tag as
        // well as that of the error.
        file.report_at(opener_line, map.column_of(opener.offset), VKT_LINT_SEVERITY::NOTE, id,
                       QStringLiteral("%1 is opened here and not closed").arg(open_tag));
        return;
    }

    // The parser gives a line but no column, so the column is worked out below and is 1 when
    // nothing better is found.
    int line = file.document().ErrorLineNum();
    int column = 1;
    // Success gets here when the document has no root element. The empty-document code is passed
    // on in its place, since success itself would be worded as "not well-formed".
    if (error == tinyxml2::XML_SUCCESS || error == tinyxml2::XML_ERROR_EMPTY_DOCUMENT) {
        // Nothing but blanks, comments or declarations.
        file.report_at(1, 1, VKT_LINT_SEVERITY::ERROR, id, parse_error_text(tinyxml2::XML_ERROR_EMPTY_DOCUMENT));
        return;
    }
    // The scan's column is used only when it found its problem on the parser's line. Otherwise
    // line and column could belong to different places.
    if (problem.kind == VKT_LINT_SOURCE_MAP::MALFORMED && map.line_of(problem.offset) == line) {
        column = map.column_of(problem.offset);
    } else if (line > 0) {
        // The next best guess is the first tag on the line. A negative offset means that the line
        // has none.
        const int first = map.first_tag_on_line(line);
        column = first >= 0 ? map.column_of(first) : 1;
    } else {
        // Without a line from the parser, the report goes to the start of the file.
        line = 1;
    }
    file.report_at(line, column, VKT_LINT_SEVERITY::ERROR, id, parse_error_text(error));
}

// Deals with the sourced script before the subsystems, so that the commands object has already run
// it when the dialogs are checked with that same object.
void VKT_LINT_CHECKER::check_tasks(VKT_LINT_FILE& file, const tinyxml2::XMLElement* tasks)
{
    vkt_lint_check_attributes(file, tasks, QStringList{latin(voc::k_source)}, true);

    // A missing and an empty attribute both skip the whole script check.
    const QString source = get_xml_attribute(tasks, latin(voc::k_source));
    if (!source.isEmpty()) {
        // A relative name is resolved against the tasks file's directory, not the current one:
        // "procs.tcl" in /a/tasks.xml is /a/procs.tcl. An absolute name stays as it is.
        const QString path = QFileInfo(file.file()).absoluteDir().absoluteFilePath(source);
        const QFileInfo script(path);
        // The content is examined only when the file can be read; the missing-file branch comes
        // first and takes all other cases.
        const QString not_script = script.isFile() && script.isReadable() ? not_a_script(file.file(), path) : QString();
        if (!script.isFile() || !script.isReadable()) {
            file.report_attribute(tasks, voc::k_source, VKT_LINT_SEVERITY::ERROR, "source-missing",
                                  QStringLiteral("%1=%2 names no readable file (%3): vkt_host cannot source it")
                                      .arg(latin(voc::k_source), vkt_lint_quote(source), vkt_lint_one_line(path)));
        } else if (!not_script.isEmpty()) {
            file.report_attribute(tasks, voc::k_source, VKT_LINT_SEVERITY::ERROR, "source-not-script",
                                  QStringLiteral("%1=%2 names %3: sourcing it fails, and vkt_host stops there")
                                      .arg(latin(voc::k_source), vkt_lint_quote(source), not_script));
        } else if (file.commands() != nullptr) {
            // The script is really run here, and only after the checks above, so that one found to
            // source itself is not started.
            const VKT_LINT_COMMANDS::OUTCOME outcome = file.commands()->source(path);
            if (outcome.kind == VKT_LINT_COMMANDS::FAILED) {
                file.report_attribute(tasks, voc::k_source, VKT_LINT_SEVERITY::ERROR, "source-failed",
                                      QStringLiteral("sourcing %1 fails: %2")
                                          .arg(vkt_lint_quote(source), vkt_lint_one_line(outcome.message)));
            } else if (outcome.kind == VKT_LINT_COMMANDS::TIMED_OUT) {
                // Shares the id "source-failed" with the branch above, so only the message tells a
                // timeout from a Tcl error.
                file.report_attribute(tasks, voc::k_source, VKT_LINT_SEVERITY::ERROR, "source-failed",
                                      QStringLiteral("sourcing %1 does not end within %2: %3")
                                          .arg(vkt_lint_quote(source),
                                               vkt_lint_seconds(file.commands()->time_limit_seconds()),
                                               outcome.message));
            }
        }
    }

    for (const tinyxml2::XMLElement* child = tasks->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement()) {
        // The three branches differ in weight: a misplaced dialog is an error because a definition
        // is lost, while an unknown element is only a warning.
        if (has_name(child, voc::k_subsystem)) {
            check_subsystem(file, child);
        } else if (has_name(child, voc::k_dialog)) {
            file.report(
                child, VKT_LINT_SEVERITY::ERROR, "unknown-element",
                QStringLiteral("a %1 directly in %2 is dropped: dialogs belong in a %3")
                    .arg(vkt_lint_tag(voc::k_dialog), vkt_lint_tag(voc::k_tasks), vkt_lint_tag(voc::k_subsystem)));
        } else {
            file.report(child, VKT_LINT_SEVERITY::WARNING, "unknown-element",
                        QStringLiteral("unknown element %1 in %2: it is ignored")
                            .arg(vkt_lint_tag(child->Value()), vkt_lint_tag(voc::k_tasks)),
                        vkt_lint_closest(QString::fromUtf8(child->Value()), {latin(voc::k_subsystem)}));
        }
    }
}

// vkt_host skips a subsystem without a name, and a later subsystem of one
// name, in this file or another, replaces the earlier as a whole.
void VKT_LINT_CHECKER::check_subsystem(VKT_LINT_FILE& file, const tinyxml2::XMLElement* subsystem)
{
    // Passing false for `root` means that schema attributes are reported as unknown on a
    // subsystem.
    vkt_lint_check_attributes(file, subsystem, QStringList{latin(voc::k_name)}, false);
    const QString name = get_xml_attribute(subsystem, latin(voc::k_name));
    if (name.isEmpty()) {
        file.report(subsystem, VKT_LINT_SEVERITY::ERROR, "subsystem-no-name",
                    QStringLiteral("the %1 has no %2: vkt_host skips it and its dialogs")
                        .arg(vkt_lint_tag(voc::k_subsystem), latin(voc::k_name)));
        // The dialogs are still checked, so that their faults show in the same run. The subsystem
        // is not recorded, so two nameless ones don't count as replacing each other.
        check_container(file, subsystem, QStringLiteral("this subsystem"));
        return;
    }
    const auto seen = m_subsystems.constFind(name);
    // The record covers all files checked since the last clear(). The line alone is given when the
    // earlier one is in this file, otherwise file and line.
    if (seen != m_subsystems.constEnd()) {
        const QString where = seen->file == file.file()
                                  ? QStringLiteral("line %1").arg(seen->line)
                                  : QStringLiteral("%1:%2").arg(seen->file, QString::number(seen->line));
        file.report(subsystem, VKT_LINT_SEVERITY::ERROR, "subsystem-replaced",
                    QStringLiteral("the subsystem %1 is also at %2: this later one replaces it, and the dialogs "
                                   "of the earlier one are dropped")
                        .arg(vkt_lint_quote(name), where));
    }
    m_subsystems.insert(name, SEEN_SUBSYSTEM{file.file(), file.line_of(subsystem)});
    check_container(file, subsystem, QStringLiteral("the subsystem ") + vkt_lint_quote(name));
}

void VKT_LINT_CHECKER::check_container(VKT_LINT_FILE& file, const tinyxml2::XMLElement* container, const QString& where)
{
    // Ids are compared within one container only, so two subsystems may each have a dialog with
    // the same id.
    QHash<QString, const tinyxml2::XMLElement*> ids;
    for (const tinyxml2::XMLElement* child = container->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement()) {
        if (!has_name(child, voc::k_dialog)) {
            file.report(child, VKT_LINT_SEVERITY::WARNING, "unknown-element",
                        QStringLiteral("unknown element %1 in %2: only %3 children are read")
                            .arg(vkt_lint_tag(child->Value()), where, vkt_lint_tag(voc::k_dialog)),
                        vkt_lint_closest(QString::fromUtf8(child->Value()), {latin(voc::k_dialog)}));
            continue;
        }
        const QString id = get_xml_attribute(child, latin(voc::k_id));
        // get_xml_attribute gives an empty text in both cases, so the message asks the element
        // itself whether the attribute is there. The check goes on with the empty id, and a second
        // such dialog in the container is then also a duplicate.
        if (id.isEmpty()) {
            file.report(child, VKT_LINT_SEVERITY::WARNING, "missing-id",
                        QStringLiteral("the dialog has %1: it is filed under the empty id")
                            .arg(child->Attribute(voc::k_id) == nullptr ? QStringLiteral("no id")
                                                                        : QStringLiteral("an empty id")));
        }
        static const QRegularExpression s_blank(QStringLiteral("\\s"));
        if (id.contains(s_blank)) {
            // For " a b " both are true, for " a " only `around`, and for "a b" only `inside`.
            // When `around` is false the blank found above must be inside, so the last case needs
            // no test.
            const bool around = id != id.trimmed();
            const bool inside = id.trimmed().contains(s_blank);
            const QString what = around ? (inside ? QStringLiteral("blanks around it and inside")
                                                  : QStringLiteral("blanks around it"))
                                        : QStringLiteral("a blank inside");
            // The word that names the id to vkt_open_dialog: in braces, or,
            // when it holds line breaks or tabs, which a diagnostic does not
            // show as they are, in double quotes with Tcl's escapes.
            QString word = QStringLiteral("{%1}").arg(id);
            // These characters rule out the braced form, so the word is built anew in double
            // quotes.
            if (id.contains(QLatin1Char('\n')) || id.contains(QLatin1Char('\r')) || id.contains(QLatin1Char('\t'))) {
                word.clear();
                for (const QChar c : id) {
                    // Inside double quotes Tcl would act on these characters, so each gets a
                    // backslash: $x becomes \$x.
                    if (c == QLatin1Char('\\') || c == QLatin1Char('"') || c == QLatin1Char('$')
                        || c == QLatin1Char('[') || c == QLatin1Char(']')) {
                        word += QLatin1Char('\\');
                    }
                    word += c;
                }
                // The line breaks and tabs are made visible last. Done before the loop, the
                // backslashes this brings in would be escaped a second time.
                word = QLatin1Char('"') + vkt_lint_one_line(word) + QLatin1Char('"');
            }
            // Only outer blanks lead to a suggestion: " a b " suggests "a b", while "a b" itself
            // gets an empty one, as no replacement is evident.
            file.report_attribute(child, voc::k_id, VKT_LINT_SEVERITY::WARNING, "id-blanks",
                                  QStringLiteral("the id %1 has %2: it is filed as written, and vkt_open_dialog "
                                                 "opens it only as -name %3")
                                      .arg(vkt_lint_quote(id), what, word),
                                  around ? id.trimmed() : QString());
        }
        const auto earlier = ids.constFind(id);
        if (earlier != ids.constEnd()) {
            file.report(child, VKT_LINT_SEVERITY::ERROR, "duplicate-id",
                        QStringLiteral("a second dialog with the id %1 in %2: this later one replaces the one "
                                       "at line %3, which is dropped")
                            .arg(vkt_lint_quote(id), where, QString::number(file.line_of(earlier.value()))));
        }
        // Overwrites an earlier dialog of this id, so a third one is reported against the second,
        // the one it really replaces.
        ids.insert(id, child);
        // Runs for duplicates too, so a dialog that is reported as replaced has its own faults
        // reported as well.
        VKT_LINT_DIALOG(file, child, false).check();
    }
}

// Returns a sorted copy and leaves the stored list in the order of reporting. The order is by
// first check of the file, then line, then column.
QList<VKT_LINT_DIAGNOSTIC> VKT_LINT_CHECKER::diagnostics() const
{
    QList<VKT_LINT_DIAGNOSTIC> sorted = m_diagnostics;
    std::stable_sort(sorted.begin(), sorted.end(), [this](const VKT_LINT_DIAGNOSTIC& a, const VKT_LINT_DIAGNOSTIC& b) {
        const int file_a = m_files.indexOf(a.file);
        const int file_b = m_files.indexOf(b.file);
        if (file_a != file_b) {
            return file_a < file_b;
        }
        if (a.line != b.line) {
            return a.line < b.line;
        }
        return a.column < b.column;
    });
    return sorted;
}

QList<VKT_LINT_DIAGNOSTIC> VKT_LINT_CHECKER::take_diagnostics()
{
    // The sorted copy has to be made before the list is cleared. The records of files and
    // subsystems stay, so a file checked later is still compared with the earlier ones.
    const QList<VKT_LINT_DIAGNOSTIC> taken = diagnostics();
    m_diagnostics.clear();
    return taken;
}

// Starts a new set of files with the same options. Without this, checking a file again would find
// its named subsystems on record and report each as replaced.
void VKT_LINT_CHECKER::clear()
{
    m_subsystems.clear();
    m_files.clear();
    m_diagnostics.clear();
}

// Gives 1 at the first diagnostic that counts and 0 when there is none, also for an empty list.
// Warnings count only with `werror`, and notes never do.
int vkt_lint_status(const QList<VKT_LINT_DIAGNOSTIC>& diagnostics, bool werror)
{
    for (const VKT_LINT_DIAGNOSTIC& diagnostic : diagnostics) {
        if (diagnostic.severity == VKT_LINT_SEVERITY::ERROR
            || (werror && diagnostic.severity == VKT_LINT_SEVERITY::WARNING)) {
            return 1;
        }
    }
    return 0;
}
