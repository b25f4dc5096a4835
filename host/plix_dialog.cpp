#include "host/plix_dialog.h"
