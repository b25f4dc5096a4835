// SPDX-License-Identifier: BSD-3-Clause
#pragma once

// Symbols of the host's platform layer that the module and host programs use.
#define HOST_EXPORT __attribute__((visibility("default")))
