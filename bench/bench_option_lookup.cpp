// SPDX-License-Identifier: BSD-3-Clause
// One option lookup of vkt_name_to_auto_argument (a full name, an
// abbreviation, a miss) against std::unordered_map<std::string, int> holding
// the same names, with the heap allocations that each lookup makes,
// counted by a replaced global operator new.

#include "bench/vkt_bench_support.h"
#include "omba/vkt/vkt_open_dialog_options.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <unordered_map>

namespace {

std::atomic<std::size_t> s_allocations{0};

}  // namespace

// Every allocation of the program through operator new is counted; the
// array and nothrow forms of the library come here too.
void* operator new(std::size_t size)
{
    s_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace {

// The option names and their abbreviations with their values, as the
// module's command accepts them.
const std::unordered_map<std::string, int>& option_map()
{
    static const std::unordered_map<std::string, int> s_map = {
        {"h", 1},       {"help", 2},     {"long_help", 3}, {"name", 4},     {"params", 5}, {"subsystem", 6},
        {"he", 2},      {"hel", 2},      {"l", 3},         {"lo", 3},       {"lon", 3},    {"long", 3},
        {"long_", 3},   {"long_h", 3},   {"long_he", 3},   {"long_hel", 3}, {"n", 4},      {"na", 4},
        {"nam", 4},     {"p", 5},        {"pa", 5},        {"par", 5},      {"para", 5},   {"param", 5},
        {"s", 6},       {"su", 6},       {"sub", 6},       {"subs", 6},     {"subsy", 6},  {"subsys", 6},
        {"subsyst", 6}, {"subsyste", 6},
    };
    return s_map;
}

// Reports the allocations made during the measured loop, per lookup.
struct ALLOCATION_COUNT
{
    explicit ALLOCATION_COUNT(benchmark::State& state)
        : m_state(state)
        , m_start(s_allocations.load())
    {
    }
    ~ALLOCATION_COUNT()
    {
        const double made = static_cast<double>(s_allocations.load() - m_start);
        m_state.counters["allocs_per_lookup"] = m_state.iterations() == 0
                                                    ? 0.0
                                                    : made / static_cast<double>(m_state.iterations());
    }
    benchmark::State& m_state;
    std::size_t m_start;
};

void BM_lookup_module(benchmark::State& state, const char* text)
{
    const int expected = vkt_name_to_auto_argument(text);  // makes both tables first
    int found = 0;
    {
        ALLOCATION_COUNT count(state);
        for (auto _ : state) {
            const char* t = text;
            benchmark::DoNotOptimize(t);
            found = vkt_name_to_auto_argument(t);
            benchmark::DoNotOptimize(found);
        }
    }
    if (found != expected) {
        state.SkipWithError("the lookup changed its answer");
    }
}

// The peer at its best: the key already a std::string.
void BM_lookup_unordered_map(benchmark::State& state, const char* text)
{
    const std::unordered_map<std::string, int>& map = option_map();
    const std::string key = text;
    ALLOCATION_COUNT count(state);
    for (auto _ : state) {
        const std::string* k = &key;
        benchmark::DoNotOptimize(k);
        const auto it = map.find(*k);
        int found = it == map.end() ? 0 : it->second;
        benchmark::DoNotOptimize(found);
    }
}

// The peer as a caller with the layer's const char* meets it: a key made per lookup.
void BM_lookup_unordered_map_cstr(benchmark::State& state, const char* text)
{
    const std::unordered_map<std::string, int>& map = option_map();
    ALLOCATION_COUNT count(state);
    for (auto _ : state) {
        const char* t = text;
        benchmark::DoNotOptimize(t);
        const auto it = map.find(std::string(t));
        int found = it == map.end() ? 0 : it->second;
        benchmark::DoNotOptimize(found);
    }
}

}  // namespace

BENCHMARK_CAPTURE(BM_lookup_module, full, "subsystem");
BENCHMARK_CAPTURE(BM_lookup_module, abbreviation, "subsy");
BENCHMARK_CAPTURE(BM_lookup_module, miss, "subsystems");
BENCHMARK_CAPTURE(BM_lookup_unordered_map, full, "subsystem");
BENCHMARK_CAPTURE(BM_lookup_unordered_map, abbreviation, "subsy");
BENCHMARK_CAPTURE(BM_lookup_unordered_map, miss, "subsystems");
BENCHMARK_CAPTURE(BM_lookup_unordered_map_cstr, full, "subsystem");
BENCHMARK_CAPTURE(BM_lookup_unordered_map_cstr, abbreviation, "subsy");
BENCHMARK_CAPTURE(BM_lookup_unordered_map_cstr, miss, "subsystems");

VKT_BENCH_MAIN()
