#!/usr/bin/env bash
# The benchmarks: a Release build of its own, every benchmark program run
# on the offscreen platform, the ratios printed, and docs/performance.md
# written from this run.
# Usage: scripts/bench.sh [BUILD_DIR]   (default build-bench)
# BENCH_REPETITIONS (default 5) and BENCH_MIN_TIME (seconds, default 0.5)
# trade time for steadier figures; BENCH_JOBS sets the build's parallelism.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build=${1:-build-bench}
repetitions=${BENCH_REPETITIONS:-5}
min_time=${BENCH_MIN_TIME:-0.5}
jobs=${BENCH_JOBS:-4}
programs=(bench_registration bench_keystroke bench_option_lookup)

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DVKT_BUILD_BENCH=ON
cmake --build "$build" -j "$jobs" --target "${programs[@]}" vkt_bench_report

export QT_QPA_PLATFORM=offscreen
results="$build/bench-results"
mkdir -p "$results"
for program in "${programs[@]}"; do
    echo "== $program" >&2
    "$build/bin/$program" \
        --benchmark_repetitions="$repetitions" \
        --benchmark_min_time="$min_time" \
        --benchmark_enable_random_interleaving=true \
        --benchmark_report_aggregates_only=true \
        --benchmark_out="$results/$program.json" \
        --benchmark_out_format=json
done

inputs=()
for program in "${programs[@]}"; do
    inputs+=("$results/$program.json")
done
echo "== ratios" >&2
"$build/bin/vkt_bench_report" --out docs/performance.md --notes bench/performance_notes.md "${inputs[@]}"
