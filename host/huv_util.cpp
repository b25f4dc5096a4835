#include "host/huv_util.h"

#include <QCoreApplication>

#include <cstring>

int huv_strcmp(const char* a, const char* b)
{
    return std::strcmp(a != nullptr ? a : "", b != nullptr ? b : "");
}

bool huv_get_is_qt()
{
    return QCoreApplication::instance() != nullptr;
}
