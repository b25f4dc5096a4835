#include "host/lom_stev/lom_stev.h"
