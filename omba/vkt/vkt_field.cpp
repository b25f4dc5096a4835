#include "omba/vkt/vkt_field.h"
