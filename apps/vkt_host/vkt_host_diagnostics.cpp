// SPDX-License-Identifier: BSD-3-Clause
#include "apps/vkt_host/vkt_host_diagnostics.h"

#include "checker/vkt_lint_checker.h"
#include "checker/vkt_lint_output.h"
#include "checker/vkt_lint_run.h"

// One checker serves every load; begin() clears it between loads, and check() calls in between
// build on its state.
VKT_HOST_DIAGNOSTICS::VKT_HOST_DIAGNOSTICS()
    : m_checker(std::make_unique<VKT_LINT_CHECKER>())
{
}

// Defined here because the header only declares VKT_LINT_CHECKER, and unique_ptr needs the
// complete type to delete it.
VKT_HOST_DIAGNOSTICS::~VKT_HOST_DIAGNOSTICS() = default;

void VKT_HOST_DIAGNOSTICS::begin()
{
    m_checker->clear();
}

int VKT_HOST_DIAGNOSTICS::check(const QString& file, const tinyxml2::XMLDocument& document, const QByteArray& text,
                                VKT_HOST_CONSOLE* console, QSet<const tinyxml2::XMLElement*>* refused)
{
    m_checker->check_document(file, document, text);
    int errors = 0;
    for (const VKT_LINT_DIAGNOSTIC& diagnostic : m_checker->take_diagnostics()) {
        console->append(console_kind(diagnostic), console_text(diagnostic));
        // Counting and refusing are independent: an error need not refuse its dialog, and the test
        // below ignores the severity.
        if (diagnostic.severity == VKT_LINT_SEVERITY::ERROR) {
            ++errors;
        }
        if (diagnostic.refuses_dialog && diagnostic.dialog != nullptr) {
            // Elements are only added, so what the caller's set held stays. The pointers are valid
            // only as long as the document.
            refused->insert(diagnostic.dialog);
        }
    }
    return errors;
}

VKT_HOST_CONSOLE::LINE_KIND VKT_HOST_DIAGNOSTICS::console_kind(const VKT_LINT_DIAGNOSTIC& diagnostic)
{
    switch (diagnostic.severity) {
    case VKT_LINT_SEVERITY::NOTE: return VKT_HOST_CONSOLE::LINE_INFO;
    case VKT_LINT_SEVERITY::WARNING: return VKT_HOST_CONSOLE::LINE_WARNING;
    case VKT_LINT_SEVERITY::ERROR: return VKT_HOST_CONSOLE::LINE_ERROR;
    }
    return VKT_HOST_CONSOLE::LINE_ERROR;
}

// The console's kind already says "error:", "warning:" or "#" in front.
QString VKT_HOST_DIAGNOSTICS::console_text(const VKT_LINT_DIAGNOSTIC& diagnostic)
{
    return QStringLiteral("%1:%2:%3: %4 [%5]")
        .arg(diagnostic.file, QString::number(diagnostic.line), QString::number(diagnostic.column),
             vkt_lint_format_message(diagnostic), diagnostic.check);
}

int vkt_host_check_files(const QStringList& files)
{
    VKT_LINT_RUN run;
    run.files = files;
    run.program = "vkt_host";
    return vkt_lint_run(run, stdout, stderr);
}
