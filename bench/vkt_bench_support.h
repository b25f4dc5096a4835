// SPDX-License-Identifier: BSD-3-Clause
#pragma once

// What every benchmark program shares: a main that sets up the host the
// way the host application does (a QApplication on the offscreen platform
// unless another is asked for, then tests/support/vkt_host_setup.h, and the
// benchmarks' item commands in the host's interpreter).

#include <functional>

struct Tcl_Interp;

namespace benchmark {
namespace internal {
class Benchmark;
}
}  // namespace benchmark

namespace vkt_bench {

// The number of items that the command "vkt_bench_items" returns.
constexpr int s_long_list_size = 1000;

// The host's interpreter, made by run.
Tcl_Interp* interpreter();

// Sets up the host, runs the benchmarks selected on the command line and
// takes the host down again.
int run(int argc, char** argv);

// Runs one measured operation. It is never inlined, so that an instruction
// counter told to count only inside it (scripts/bench.sh runs callgrind
// with --toggle-collect on it) counts exactly the operation.
void measured(const std::function<void()>& operation);

// For ->Apply(): with VKT_BENCH_ITERATIONS set to a number, the benchmark
// runs exactly that many iterations, once; otherwise nothing changes.
void iterations_from_environment(benchmark::internal::Benchmark* benchmark);

}  // namespace vkt_bench

#define VKT_BENCH_MAIN()                                                                                               \
    int main(int argc, char** argv)                                                                                    \
    {                                                                                                                  \
        return vkt_bench::run(argc, argv);                                                                             \
    }
