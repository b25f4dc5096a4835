// SPDX-License-Identifier: BSD-3-Clause
#pragma once

// The definition checker inside vkt_host. Every tasks file that the
// application reads is checked as vkt_lint checks it, and each diagnostic
// is shown in the console with its file, line and column: an error in the
// look of errors, a warning in its own colour, a note as a note. A dialog
// that the module would refuse (an internal error while building it) is
// named, so that the application can leave it out of what it hands to the
// manager while the other dialogs of its subsystem register. --check runs
// the same checks without a window.

#include "apps/vkt_host/vkt_host_console.h"

#include "checker/vkt_lint_diagnostic.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

class VKT_LINT_CHECKER;

namespace tinyxml2 {
class XMLDocument;
class XMLElement;
}  // namespace tinyxml2

class VKT_HOST_DIAGNOSTICS
{
public:
    VKT_HOST_DIAGNOSTICS();
    ~VKT_HOST_DIAGNOSTICS();
    VKT_HOST_DIAGNOSTICS(const VKT_HOST_DIAGNOSTICS&) = delete;
    VKT_HOST_DIAGNOSTICS& operator=(const VKT_HOST_DIAGNOSTICS&) = delete;

    // A load begins: the subsystems of the files checked before are
    // forgotten, so that only the files of one load are checked together.
    void begin();

    // Checks the tasks file `file`, which the application parsed from
    // `text` into `document`, together with the files checked since begin()
    // (a subsystem read again is noted), and shows every diagnostic in
    // `console`, in file order. Returns the number of errors; *refused gets
    // the dialog elements of `document` that the module would refuse.
    int check(const QString& file, const tinyxml2::XMLDocument& document, const QByteArray& text,
              VKT_HOST_CONSOLE* console, QSet<const tinyxml2::XMLElement*>* refused);

    // How the console shows a diagnostic: its kind by the severity, and
    // "FILE:LINE:COLUMN: message [check]".
    static VKT_HOST_CONSOLE::LINE_KIND console_kind(const VKT_LINT_DIAGNOSTIC& diagnostic);
    static QString console_text(const VKT_LINT_DIAGNOSTIC& diagnostic);

private:
    std::unique_ptr<VKT_LINT_CHECKER> m_checker;
};

// vkt_host --check: checks the tasks files as vkt_lint does, writes the
// diagnostics in vkt_lint's form to standard output and returns vkt_lint's
// exit status: 0 without errors, 1 with one, 2 when a file cannot be read
// (said on standard error).
int vkt_host_check_files(const QStringList& files);
