// SPDX-License-Identifier: BSD-3-Clause
#pragma once

// One run of the checker over files, as vkt_lint and vkt_host --check make
// it: every file checked by one checker, the diagnostics written one a line,
// and the exit status that they call for.

#include "checker/vkt_lint_checker.h"

#include <QStringList>

#include <cstdio>

struct VKT_LINT_RUN
{
    QStringList files;
    VKT_LINT_OPTIONS options;
    bool json = false;                 // one JSON object a line instead of the compilers' form
    bool werror = false;               // a warning makes the status 1
    const char* program = "vkt_lint";  // names the program in complaints
};

// Checks run.files and writes the diagnostics to `out`; a file that cannot
// be read is said on `errors` as "PROGRAM: cannot read FILE: reason".
// Returns 2 when a file could not be read, else vkt_lint_status().
int vkt_lint_run(const VKT_LINT_RUN& run, std::FILE* out, std::FILE* errors);
