// SPDX-License-Identifier: BSD-3-Clause
#include "omba/vkt/vkt_log.h"

#include "omba/vkt/vkt_object_names.h"
#include "host/keft_initializer.h"

namespace {
KEFT_INITIALIZER s_keft_initializer("VKT");
}

// Defines the category declared in the header, under the name hosts also use.
Q_LOGGING_CATEGORY(vkt_log, vkt_object_names::k_log_category)
