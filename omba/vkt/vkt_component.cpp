#include "omba/vkt/vkt_component.h"
