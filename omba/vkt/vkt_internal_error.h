// SPDX-License-Identifier: BSD-3-Clause
#pragma once

// Internal errors of the module: VKT_INTERNAL_ERROR("message") reports the
// message with the module tag "VKT", the name of the file in which it stands
// (without folder or extension) and the line, through the host's reporter.
// It does not return.

#include "host/zorp_internal_error.h"

#include <string_view>

// "/src/omba/vkt/vkt_field.cpp" -> "vkt_field"
constexpr std::string_view vkt_source_stem(std::string_view path)
{
    const std::size_t slash = path.find_last_of('/');
    if (slash != std::string_view::npos) {
        path.remove_prefix(slash + 1);
    }
    const std::size_t dot = path.find('.');
    if (dot != std::string_view::npos) {
        path = path.substr(0, dot);
    }
    return path;
}

#define VKT_INTERNAL_ERROR(message) ZORP_INTERNAL_ERROR::report((message), "VKT", vkt_source_stem(__FILE__), __LINE__)

// The same for the sources of the Tcl package (the option table, the option
// tables of vkt_open_dialog, the command and the package registration): they
// report under one stem, "vkt_tcl_args_auto", whichever of them reports, so
// that a report of the package reads the same from any of its files.
#define VKT_PACKAGE_INTERNAL_ERROR(message) ZORP_INTERNAL_ERROR::report((message), "VKT", "vkt_tcl_args_auto", __LINE__)
