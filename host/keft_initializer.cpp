// SPDX-License-Identifier: BSD-3-Clause
#include "host/keft_initializer.h"

#include <map>
#include <mutex>
#include <string>

namespace {

struct LIVE_COUNTS
{
    std::mutex mutex;
    std::map<std::string, int> counts;
};

// The one table of live initializers per module tag. It is made on first use
// and never destroyed, so that initializers of modules that are unloaded after
// the host layer's own statics have gone still find it.
LIVE_COUNTS& live_counts()
{
    static LIVE_COUNTS* s_counts = new LIVE_COUNTS;
    return *s_counts;
}

std::string tag_of(const char* module)
{
    return module != nullptr ? std::string(module) : std::string();
}

}  // namespace

KEFT_INITIALIZER::KEFT_INITIALIZER(const char* module)
    : m_module(module)
{
    LIVE_COUNTS& table = live_counts();
    const std::lock_guard<std::mutex> lock(table.mutex);
    ++table.counts[tag_of(module)];
}

KEFT_INITIALIZER::~KEFT_INITIALIZER()
{
    LIVE_COUNTS& table = live_counts();
    const std::lock_guard<std::mutex> lock(table.mutex);
    const auto found = table.counts.find(tag_of(m_module));
    if (found != table.counts.end() && --found->second <= 0) {
        table.counts.erase(found);
    }
}

int KEFT_INITIALIZER::live_count(const char* module)
{
    LIVE_COUNTS& table = live_counts();
    const std::lock_guard<std::mutex> lock(table.mutex);
    const auto found = table.counts.find(tag_of(module));
    return found != table.counts.end() ? found->second : 0;
}
