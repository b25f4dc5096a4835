#include "omba/vkt/vkt_label.h"
