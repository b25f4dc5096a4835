#pragma once

// Shared by the component suites: a definition parsed from XML text the way
// dialogs parse theirs, and the host's interpreter for Tcl set-up.

#include "omba/vkt/vkt_xml.h"
#include "tests/support/vkt_test_support.h"

#include <QString>

#include <tcl.h>
#include <tinyxml2.h>

#include <memory>

// A parsed definition; `element` is its first element (null when the text
// has none) and lives as long as this object.
struct VKT_TEST_DEFINITION
{
    explicit VKT_TEST_DEFINITION(const QString& xml)
        : document(vkt_make_definition_document())
        , element(vkt_parse_definition(*document, xml))
    {
    }

    std::unique_ptr<tinyxml2::XMLDocument> document;
    tinyxml2::XMLElement* element;
};

// Evaluates `script` in `interp`; the result text, or "ERROR: message".
inline QString vkt_test_eval(Tcl_Interp* interp, const QString& script)
{
    const QByteArray utf8 = script.toUtf8();
    const int code = Tcl_EvalEx(interp, utf8.constData(), -1, TCL_EVAL_GLOBAL);
    const QString result = QString::fromUtf8(Tcl_GetStringResult(interp));
    return code == TCL_OK ? result : QStringLiteral("ERROR: ") + result;
}

// Checks that `statement` raises the internal error `text` from the source
// file `stem`, module tag "VKT". (Parameter names that differ from the
// report's accessors, so that the expansion leaves the accessors alone.)
#define VKT_TEST_VERIFY_REPORT(statement, text, stem)                                        \
    do {                                                                                     \
        const ZORP_INTERNAL_ERROR_EXCEPTION vkt_report_ =                                    \
            vkt_test::catch_internal_error([&]() { statement; });                            \
        QCOMPARE(QString::fromStdString(vkt_report_.message()), QString(text));              \
        QCOMPARE(QString::fromStdString(vkt_report_.file()), QString(stem));                 \
        QCOMPARE(QString::fromStdString(vkt_report_.module()), QStringLiteral("VKT"));       \
    } while (false)
