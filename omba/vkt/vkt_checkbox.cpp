#include "omba/vkt/vkt_checkbox.h"
