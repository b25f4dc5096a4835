#include "omba/vkt/vkt_combobox.h"
