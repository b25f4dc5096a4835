// SPDX-License-Identifier: BSD-3-Clause
#include "host/huv_util.h"

#include <QCoreApplication>

#include <cstring>

// Text helpers that treat a null pointer as empty text, and a check for a live Qt application
// object.
int huv_strcmp(const char* a, const char* b)
{
    return std::strcmp(a != nullptr ? a : "", b != nullptr ? b : "");
}

const char* huv_text_or_empty(const char* text)
{
    return text != nullptr ? text : "";
}

bool huv_get_is_qt()
{
    return QCoreApplication::instance() != nullptr;
}
