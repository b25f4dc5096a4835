#include "host/keft_initializer.h"
