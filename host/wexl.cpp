#include "host/wexl.h"
