#include "host/dask_drl.h"
