#include "omba/vkt/vkt_tcl_args_auto.h"
