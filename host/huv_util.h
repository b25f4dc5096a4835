// SPDX-License-Identifier: BSD-3-Clause
#pragma once

// Small helpers of the host.

#include "host/host_export.h"

// Compares two zero-terminated texts byte by byte, like strcmp: 0 when equal,
// negative or positive otherwise. Case-sensitive. A null pointer compares as
// the empty text, so huv_strcmp(nullptr, "") is 0.
HOST_EXPORT int huv_strcmp(const char* a, const char* b);

// The text, or "" for a null pointer: for C texts that may be absent.
HOST_EXPORT const char* huv_text_or_empty(const char* text);

// Whether the host runs with its Qt application: true while a
// QCoreApplication instance exists. At an ordinary process exit, static
// objects are destroyed after the application object, so this answers false
// then.
HOST_EXPORT bool huv_get_is_qt();
