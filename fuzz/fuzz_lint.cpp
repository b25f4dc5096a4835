// SPDX-License-Identifier: BSD-3-Clause
// Fuzz target: the definition checker on a file it did not write, as
// vkt_lint and vkt_host read one. The input is checked as a file's text
// (its root element tells a tasks file, a single definition and a
// container apart) and, parsed as vkt_host parses a tasks file, as the
// document that vkt_host is about to register; every diagnostic is written
// in both of vkt_lint's forms. Beyond a crash, a leak, a sanitizer report
// or a hang, a form that breaks its promise stops the run: a compilers'
// line must be one line, and a JSON line must parse back to the same
// position, severity, check and message.

#include "fuzz/vkt_fuzz_support.h"

#include "checker/vkt_lint_checker.h"
#include "checker/vkt_lint_output.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <tinyxml2.h>

#include <cstdio>
#include <cstdlib>

namespace {

// The checker looks for a tasks file's "source" beside the file; this
// folder holds nothing, so every such script is missing, and the checker
// never runs commands here (VKT_LINT_OPTIONS::run_commands is off).
const QString s_file = QStringLiteral("/nonexistent/fuzz_lint/tasks.xml");

// A text as it comes back from UTF-8: what a JSON reader can get back.
QString through_utf8(const QString& text)
{
    return QString::fromUtf8(text.toUtf8());
}

[[noreturn]] void broken(const char* what, const QByteArray& line)
{
    std::fprintf(stderr, "fuzz_lint: %s: %s\n", what, line.constData());
    std::abort();
}

void check_forms(const VKT_LINT_DIAGNOSTIC& diagnostic)
{
    const QByteArray text = vkt_lint_format_text(diagnostic).toUtf8();
    if (text.contains('\n') || text.contains('\r')) {
        broken("a compilers' line holds a line break", text);
    }

    const QByteArray json = vkt_lint_format_json(diagnostic);
    if (json.contains('\n') || json.contains('\r')) {
        broken("a JSON line holds a line break", json);
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        broken("a JSON line does not parse", json);
    }
    const QJsonObject object = document.object();
    const bool same = object.value(QStringLiteral("file")).toString() == through_utf8(diagnostic.file)
                      && object.value(QStringLiteral("line")).toInt(-1) == diagnostic.line
                      && object.value(QStringLiteral("column")).toInt(-1) == diagnostic.column
                      && object.value(QStringLiteral("severity")).toString()
                             == QLatin1String(vkt_lint_severity_name(diagnostic.severity))
                      && object.value(QStringLiteral("check")).toString() == through_utf8(diagnostic.check)
                      && object.value(QStringLiteral("message")).toString() == through_utf8(diagnostic.message)
                      && (diagnostic.suggestion.isEmpty() ? object.value(QStringLiteral("suggestion")).isNull()
                                                          : object.value(QStringLiteral("suggestion")).toString()
                                                                == through_utf8(diagnostic.suggestion));
    if (!same) {
        broken("a JSON line does not read back as its diagnostic", json);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    vkt_fuzz::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray text(reinterpret_cast<const char*>(data), static_cast<int>(size));
    {
        VKT_LINT_CHECKER checker;
        checker.check_text(s_file, text);
        // vkt_host's own parse of a tasks file, checked together with the
        // text as a second file: a subsystem in both is noted.
        tinyxml2::XMLDocument document;
        document.Parse(text.constData(), size);
        checker.check_document(s_file, document, text);
        for (const VKT_LINT_DIAGNOSTIC& diagnostic : checker.take_diagnostics()) {
            check_forms(diagnostic);
        }
    }
    vkt_fuzz::end_input();
    return 0;
}
