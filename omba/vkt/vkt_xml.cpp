#include "omba/vkt/vkt_xml.h"
