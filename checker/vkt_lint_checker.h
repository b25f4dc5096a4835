// SPDX-License-Identifier: BSD-3-Clause
#pragma once

// The definition checker: reads tasks files and dialog definitions as
// vkt_host and the module read them and reports, with file, line and
// column, what they would refuse or silently do otherwise than the author
// meant.
//
// A file is one of three shapes, told by its root element:
//   <tasks>     a tasks file of vkt_host: "subsystem" children, each a
//               container of dialogs, and an optional "source" script
//   <dialog>    one definition, as a dialog takes it as text
//   any other   a container of "dialog" children, as the manager takes it
//
// Several files checked by one checker are checked together: a subsystem
// named in two of them is noted. vkt_lint is a command-line front end to
// this class; a host can link it and check what it is about to register.

#include "checker/vkt_lint_diagnostic.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace tinyxml2 {
class XMLDocument;
class XMLElement;
}  // namespace tinyxml2

class VKT_LINT_FILE;

struct VKT_LINT_OPTIONS
{
    // Source each tasks file's script and run the combo boxes' item
    // commands in an interpreter of the checker's own, in a child process
    // (see VKT_LINT_COMMANDS); needs Tcl initialised in the process.
    bool run_commands = false;
    double command_time_limit_seconds = 2;
};

class VKT_LINT_CHECKER
{
public:
    explicit VKT_LINT_CHECKER(const VKT_LINT_OPTIONS& options = VKT_LINT_OPTIONS());
    ~VKT_LINT_CHECKER();

    // Reads and checks the file at `path`, named `path` in the diagnostics.
    // False, with the reason in *error, when the file cannot be read.
    bool check_file(const QString& path, QString* error = nullptr);

    // Checks `text` as the content of `file`, parsed as the module parses
    // definitions (entities processed, whitespace preserved, the text handed
    // over as UTF-8). A relative "source" is looked for beside `file`. The
    // document lives only for this call, so no diagnostic points at an
    // element.
    void check_text(const QString& file, const QByteArray& text);

    // Checks a document that the caller parsed from `text`, for example the
    // one it is about to hand to the manager. Diagnostics about a dialog
    // that the module refuses point at its element in `document`.
    void check_document(const QString& file, const tinyxml2::XMLDocument& document, const QByteArray& text);

    // Everything found so far: files in the order first checked, and
    // within a file by line and column.
    QList<VKT_LINT_DIAGNOSTIC> diagnostics() const;

    // What diagnostics() returns, which the checker then forgets; the
    // subsystems seen stay, so that a later file is still checked together
    // with the earlier ones.
    QList<VKT_LINT_DIAGNOSTIC> take_diagnostics();

    // Forgets the diagnostics and the subsystems seen.
    void clear();

private:
    struct SEEN_SUBSYSTEM
    {
        QString file;
        int line = 0;
    };

    // Checks one parsed file by the shape of its root element. Only the
    // first top-level element is read, as vkt_host and the module read it.
    // With commands run, the file's script is sourced in an interpreter made
    // for this file and dropped after it.
    void check_parsed(VKT_LINT_FILE& file, const QByteArray& raw);
    // Reports a file that the parser refused, where it stopped. For an end
    // tag that does not match or a file that ends too early, names the
    // element left open, with a note where it was opened; otherwise uses
    // the parser's line.
    void report_not_well_formed(VKT_LINT_FILE& file);
    // Checks a tasks file as vkt_host reads it: the "source" script, which
    // it sources relative to the file (with commands run, in the file's
    // interpreter), and each "subsystem" child.
    void check_tasks(VKT_LINT_FILE& file, const tinyxml2::XMLElement* tasks);
    void check_subsystem(VKT_LINT_FILE& file, const tinyxml2::XMLElement* subsystem);
    // Checks a container as the manager reads it: every "dialog" child is a
    // definition filed under its "id", the later of two with one id
    // replacing the earlier; every other child is skipped. `where` names
    // the container in messages.
    void check_container(VKT_LINT_FILE& file, const tinyxml2::XMLElement* container, const QString& where);

    VKT_LINT_OPTIONS m_options;
    QHash<QString, SEEN_SUBSYSTEM> m_subsystems;
    QStringList m_files;
    QList<VKT_LINT_DIAGNOSTIC> m_diagnostics;
};

// The exit status that `diagnostics` call for: 1 when one is an error, or,
// with `werror`, a warning; 0 otherwise.
int vkt_lint_status(const QList<VKT_LINT_DIAGNOSTIC>& diagnostics, bool werror);
