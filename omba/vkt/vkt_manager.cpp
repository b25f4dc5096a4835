#include "omba/vkt/vkt_manager.h"
