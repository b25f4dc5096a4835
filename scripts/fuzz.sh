#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# Builds the libFuzzer targets with the release's clang (clang++, from
# Debian's unversioned clang package) and runs each of them for a
# bounded time from its committed seed corpus (fuzz/corpus/<target>).
# fuzz/<target>.dict, when present, gives libFuzzer the words of the input
# format. Any crash, leak, sanitizer report, hang (a run above 10 s) or out-of-memory
# (above 2 GB) stops the target and fails the script; the input that did it
# lands in <BUILD_DIR>/artifacts/<target>/. Keep such an input: copy it to
# fuzz/regressions/<target>/, where the reliability suite replays it.
#
# Usage: scripts/fuzz.sh [BUILD_DIR] [TARGET...]
#   VKT_FUZZ_SECONDS  seconds per target (default 600 here; `make test` uses 60)
#   VKT_FUZZ_JOBS     parallel fuzzing processes per target (default 1)
# The corpus that a run grows stays in <BUILD_DIR>/corpus/<target>/; the
# committed seeds are never written to.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build=${1:-build-fuzz}
shift || true
seconds=${VKT_FUZZ_SECONDS:-600}
fuzz_jobs=${VKT_FUZZ_JOBS:-1}
jobs=$(nproc)
jobs=$(( jobs > 4 ? 4 : jobs ))

all_targets=(fuzz_definition fuzz_combobox_result fuzz_open_dialog fuzz_tasks_window fuzz_lint)
if [ $# -gt 0 ]; then
    targets=("$@")
else
    targets=("${all_targets[@]}")
fi

CXX=clang++ CC=clang cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ \
    -DVKT_BUILD_FUZZ=ON -DVKT_BUILD_TESTS=OFF -DVKT_BUILD_APPS=OFF -DVKT_BUILD_BENCH=OFF
cmake --build "$build" -j "$jobs" --target "${targets[@]}"

export QT_QPA_PLATFORM=offscreen
# The sanitizer options and suppressions of the build (cmake/sanitizers.cmake).
source "$build/vkt_sanitizer.env"
# Leak stacks unwound by frame pointers only: about 15 times more runs per
# second. The suppressions that need full stacks matter only for Qt's
# start-up allocations, which the targets make before the first input.
export LSAN_OPTIONS="$LSAN_OPTIONS:fast_unwind_on_malloc=1"

status=0
summary=()
for target in "${targets[@]}"; do
    corpus=$build/corpus/$target
    artifacts=$build/artifacts/$target
    mkdir -p "$corpus" "$artifacts"
    log=$build/$target.log
    echo "== fuzz: $target for $seconds s (log: $log)"
    extra=()
    if [ -f "fuzz/$target.dict" ]; then
        extra+=(-dict="fuzz/$target.dict")
    fi
    parallel=()
    if [ "$fuzz_jobs" -gt 1 ]; then
        parallel=(-jobs="$fuzz_jobs" -workers="$fuzz_jobs")
    fi
    set +e
    "$build/bin/$target" "$corpus" "fuzz/corpus/$target" \
        -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
        -print_final_stats=1 -artifact_prefix="$artifacts/" "${extra[@]}" "${parallel[@]}" >"$log" 2>&1
    rc=$?
    set -e
    # Parallel workers write their output to fuzz-<n>.log in the current folder.
    logs=("$log")
    for worker_log in fuzz-*.log; do
        [ -f "$worker_log" ] && logs+=("$worker_log")
    done
    execs=$(cat "${logs[@]}" | awk '/stat::number_of_executed_units/ { n += $2 } END { print n + 0 }')
    rm -f fuzz-*.log
    if [ "$rc" -ne 0 ]; then
        echo "fuzz: $target FAILED (exit $rc); last lines of $log:" >&2
        tail -n 40 "$log" >&2
        status=1
    fi
    summary+=("$target: exit $rc, $execs executions in $seconds s")
done

echo "== fuzz summary"
printf '%s\n' "${summary[@]}"
exit $status
