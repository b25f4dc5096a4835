// SPDX-License-Identifier: BSD-3-Clause
#pragma once

// The module's logging category, "omba.vkt": warnings that a developer of
// dialog definitions should see, such as an item command whose result is
// not a Tcl list.

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(vkt_log)
