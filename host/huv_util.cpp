#include "host/huv_util.h"
