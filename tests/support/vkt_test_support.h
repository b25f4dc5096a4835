// SPDX-License-Identifier: BSD-3-Clause
#pragma once

// What every test suite shares: a main that sets up the host the way the
// host application does (tests/support/vkt_host_setup.h), a check for
// internal errors by their fields, the evaluation of Tcl in the host's
// interpreter and a probe for a mapped library.

#include "host/zorp_internal_error.h"

#include <QApplication>
#include <QTest>

#include <string>

struct Tcl_Interp;

namespace vkt_test {

// The host's interpreter, made by vkt_test_main; null when none was made.
Tcl_Interp* interpreter();

// Runs `test` the way the host runs the module: a QApplication (offscreen),
// the throwing internal-error handler and, when `with_interpreter`, the
// host's Tcl interpreter handed to the command layer.
int run(QObject& test, int argc, char** argv, bool with_interpreter = true);

// Evaluates `script` at global level in the host's interpreter: the result,
// or the error message after "error: ".
QString evaluate(const QString& script);

// Whether the library file at `path` is mapped into the process now; asking
// does not load it.
bool is_library_mapped(const QString& path);

// The report that `statement` raised, or a failing report when it raised none.
template <typename F> ZORP_INTERNAL_ERROR_EXCEPTION catch_internal_error(F&& statement)
{
    try {
        statement();
    } catch (const ZORP_INTERNAL_ERROR_EXCEPTION& report) {
        return report;
    }
    return ZORP_INTERNAL_ERROR_EXCEPTION("<no internal error was raised>", "", "", 0);
}

}  // namespace vkt_test

// The test's main: VKT_TEST_MAIN(TEST_CLASS) or, for suites that must make
// their own interpreter, VKT_TEST_MAIN_NO_INTERP(TEST_CLASS).
#define VKT_TEST_MAIN(TestClass)                                                                                       \
    int main(int argc, char** argv)                                                                                    \
    {                                                                                                                  \
        TestClass test;                                                                                                \
        return vkt_test::run(test, argc, argv, true);                                                                  \
    }
#define VKT_TEST_MAIN_NO_INTERP(TestClass)                                                                             \
    int main(int argc, char** argv)                                                                                    \
    {                                                                                                                  \
        TestClass test;                                                                                                \
        return vkt_test::run(test, argc, argv, false);                                                                 \
    }

// Checks that `statement` raises the internal error `message` from the
// source file `file` (without folder or extension), module tag "VKT".
#define VKT_VERIFY_INTERNAL_ERROR(statement, expected_message, expected_file)                                          \
    do {                                                                                                               \
        const ZORP_INTERNAL_ERROR_EXCEPTION vkt_report_ = vkt_test::catch_internal_error([&]() { statement; });        \
        QCOMPARE(QString::fromStdString(vkt_report_.message()), QString::fromUtf8(expected_message));                  \
        QCOMPARE(QString::fromStdString(vkt_report_.file()), QString::fromUtf8(expected_file));                        \
        QCOMPARE(QString::fromStdString(vkt_report_.module()), QStringLiteral("VKT"));                                 \
    } while (false)
