#include "omba/vkt/vkt_log.h"

#include "host/keft_initializer.h"

namespace {
KEFT_INITIALIZER s_keft_initializer("VKT");
}

Q_LOGGING_CATEGORY(vkt_log, "omba.vkt")
