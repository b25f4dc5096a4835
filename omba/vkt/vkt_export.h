// SPDX-License-Identifier: BSD-3-Clause
#pragma once

// What libomba_vkt.so exports; everything else is hidden.
#define VKT_EXPORT __attribute__((visibility("default")))
