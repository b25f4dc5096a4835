// SPDX-License-Identifier: BSD-3-Clause
#pragma once

// Sizing of the host's hash tables.

#include "host/host_export.h"

#include <cstdint>

// The number of buckets to use when a table needs at least `required`
// buckets: the smallest prime that is at least 1.5 times `required`
// (rounded up), so that a table grows by about half at a time; never less
// than 1. For example 65 gives 101, 1 gives 2, 0 gives 1. Where that prime
// would not fit in 32 bits, the largest 32-bit prime, 4294967291.
HOST_EXPORT std::uint32_t jop_hash_50_percent_increase_size(std::uint32_t required);
