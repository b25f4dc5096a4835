#include "host/jop_hash.h"
