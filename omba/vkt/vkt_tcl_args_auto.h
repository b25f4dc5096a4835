// SPDX-License-Identifier: BSD-3-Clause
#pragma once

// The whole Tcl package ::morvane::vkt in one include: the option table, the
// options of vkt_open_dialog, the command and the package's entry points,
// for code that drives the package through several of these parts at once.

#include "omba/vkt/vkt_open_dialog_cmd.h"
#include "omba/vkt/vkt_open_dialog_options.h"
#include "omba/vkt/vkt_option_table.h"
#include "omba/vkt/vkt_package.h"
