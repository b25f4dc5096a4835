// SPDX-License-Identifier: BSD-3-Clause
#include "host/jop_hash.h"

namespace {

// Picks hash table sizes by growing the requested count by half and stepping up to the next prime,
// found by trial division.
bool is_prime(std::uint64_t n)
{
    if (n < 2) {
        return false;
    }
    if (n % 2 == 0) {
        return n == 2;
    }
    for (std::uint64_t d = 3; d * d <= n; d += 2) {
        if (n % d == 0) {
            return false;
        }
    }
    return true;
}

// The largest prime below 2 to the power 32.
constexpr std::uint32_t s_largest_prime = 4294967291u;

}  // namespace

std::uint32_t jop_hash_50_percent_increase_size(std::uint32_t required)
{
    if (required == 0) {
        return 1;
    }
    // Computed in 64 bits so that tripling cannot overflow; 65 gives 196 / 2 = 98, and the search
    // below stops at 101.
    std::uint64_t candidate = (std::uint64_t(required) * 3 + 1) / 2;
    if (candidate > s_largest_prime) {
        return s_largest_prime;
    }
    while (!is_prime(candidate)) {
        ++candidate;
    }
    return static_cast<std::uint32_t>(candidate);
}
