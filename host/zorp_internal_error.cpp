#include "host/zorp_internal_error.h"
