#pragma once

// What the package suites share.

#include "tests/support/vkt_test_support.h"

#include <QString>

// Checks that `statement` raises the internal error `expected_message`
// from the source file `expected_file` (without folder or extension), with
// the module tag "VKT".
#define VKT_PACKAGE_VERIFY_INTERNAL_ERROR(statement, expected_message, expected_file)            \
    do {                                                                                         \
        const ZORP_INTERNAL_ERROR_EXCEPTION vkt_report_ =                                        \
            vkt_test::catch_internal_error([&]() { statement; });                                \
        QCOMPARE(QString::fromStdString(vkt_report_.message()), QString::fromUtf8(expected_message)); \
        QCOMPARE(QString::fromStdString(vkt_report_.file()), QString::fromUtf8(expected_file));  \
        QCOMPARE(QString::fromStdString(vkt_report_.module()), QStringLiteral("VKT"));           \
    } while (false)
