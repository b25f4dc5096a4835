#include "omba/vkt/vkt_dialog_box.h"
