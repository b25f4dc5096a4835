// SPDX-License-Identifier: BSD-3-Clause
#include "checker/vkt_lint_run.h"

#include "checker/vkt_lint_output.h"

// Checks all the files with one checker before it writes any diagnostic. A file that cannot be
// read does not end the run: the others are still checked and their diagnostics written, but the
// status is then 2, whatever vkt_lint_status() would make of them.
int vkt_lint_run(const VKT_LINT_RUN& run, std::FILE* out, std::FILE* errors)
{
    VKT_LINT_CHECKER checker(run.options);
    bool unreadable = false;
    for (const QString& file : run.files) {
        QString error;
        if (!checker.check_file(file, &error)) {
            std::fprintf(errors, "%s: cannot read %s: %s\n", run.program, file.toLocal8Bit().constData(),
                         error.toLocal8Bit().constData());
            unreadable = true;
        }
    }

    const QList<VKT_LINT_DIAGNOSTIC> diagnostics = checker.diagnostics();
    for (const VKT_LINT_DIAGNOSTIC& diagnostic : diagnostics) {
        const QByteArray line = run.json ? vkt_lint_format_json(diagnostic) : vkt_lint_format_text(diagnostic).toUtf8();
        std::fwrite(line.constData(), 1, std::size_t(line.size()), out);
        std::fputc('\n', out);
    }
    std::fflush(out);
    if (unreadable) {
        return 2;
    }
    return vkt_lint_status(diagnostics, run.werror);
}
