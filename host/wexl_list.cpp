// SPDX-License-Identifier: BSD-3-Clause
#include "host/wexl.h"

#include "host/huv_util.h"

// Splits a Tcl list into UTF-8 strings; malformed text gives false and leaves `items` as it was.
bool wexl_split_list(const char* text, QStringList* items)
{
    int count = 0;
    const char** elements = nullptr;
    if (Tcl_SplitList(nullptr, huv_text_or_empty(text), &count, &elements) != TCL_OK) {
        return false;
    }
    QStringList split;
    split.reserve(count);
    for (int i = 0; i < count; ++i) {
        split.append(QString::fromUtf8(elements[i]));
    }
    // Tcl allocates the array and its strings as one block.
    Tcl_Free(reinterpret_cast<char*>(elements));
    *items = split;
    return true;
}
