// SPDX-License-Identifier: BSD-3-Clause
#pragma once

// Internal-error reporting of the host application.
//
// A module that finds one of its invariants broken calls
// ZORP_INTERNAL_ERROR::report, which never returns. The report is formatted
// as one line and handed to the installed handler. A handler ends the
// processing either by throwing (for example the throwing handler below, which
// the test suites and the host's event loop use) or by ending the process; a
// handler that returns makes report abort the process.

#include "host/host_export.h"

#include <exception>
#include <string>
#include <string_view>

// What a throwing handler throws: the four fields of one report.
class HOST_EXPORT ZORP_INTERNAL_ERROR_EXCEPTION : public std::exception
{
public:
    ZORP_INTERNAL_ERROR_EXCEPTION(std::string message, std::string module, std::string file, int line);

    const std::string& message() const { return m_message; }
    const std::string& module() const { return m_module; }
    const std::string& file() const { return m_file; }
    int line() const { return m_line; }

    // The formatted report line, as ZORP_INTERNAL_ERROR::format makes it.
    const char* what() const noexcept override { return m_text.c_str(); }

private:
    std::string m_message;
    std::string m_module;
    std::string m_file;
    int m_line;
    std::string m_text;
};

class HOST_EXPORT ZORP_INTERNAL_ERROR
{
public:
    using HANDLER = void (*)(const ZORP_INTERNAL_ERROR_EXCEPTION& report);

    // Reports a broken invariant: the message, the module tag ("VKT"), the
    // source file name without path or extension, and the line. Hands the
    // report to the installed handler and does not return: the handler
    // throws or ends the process; when it returns, the process aborts here.
    [[noreturn]] static void report(std::string_view message, std::string_view module, std::string_view file, int line);

    // "Internal error in VKT (vkt_field:123): message"
    static std::string format(std::string_view message, std::string_view module, std::string_view file, int line);

    // Installs a handler (null restores the default) and returns the previous one.
    // The default handler writes the report line to standard error and aborts.
    static HANDLER set_handler(HANDLER handler);
    static HANDLER get_handler();

    // A handler that throws the report as ZORP_INTERNAL_ERROR_EXCEPTION.
    static void throwing_handler(const ZORP_INTERNAL_ERROR_EXCEPTION& report);
};

// Installs a handler for the lifetime of a scope and restores the previous one.
class HOST_EXPORT ZORP_SCOPED_HANDLER
{
public:
    explicit ZORP_SCOPED_HANDLER(ZORP_INTERNAL_ERROR::HANDLER handler = &ZORP_INTERNAL_ERROR::throwing_handler);
    ~ZORP_SCOPED_HANDLER();
    ZORP_SCOPED_HANDLER(const ZORP_SCOPED_HANDLER&) = delete;
    ZORP_SCOPED_HANDLER& operator=(const ZORP_SCOPED_HANDLER&) = delete;

private:
    ZORP_INTERNAL_ERROR::HANDLER m_previous;
};
