#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# The benchmarks: a Release build of its own, every benchmark program run
# on the offscreen platform, the ratios printed, and docs/performance.md
# written from this run.
# Usage: scripts/bench.sh [BUILD_DIR]   (default build-bench)
# BENCH_REPETITIONS (default 5) and BENCH_MIN_TIME (seconds, default 0.5)
# trade time for steadier figures; BENCH_JOBS sets the build's parallelism.
# Wall-clock figures move with the machine's load, so the comparisons are
# also counted in instructions with callgrind, which repeats exactly;
# BENCH_CALLGRIND=0 leaves that out. vkt_host is also timed from start to
# exit over tasks files of 100, 1,000 and 5,000 dialogs, BENCH_HOST_RUNS
# times each (default 5) after one run that is not counted, once building
# every dialog at registration and once (--lazy) on first use, and over
# 1,000 and 10,000 dialogs in one subsystem, BENCH_SUBSYSTEM_RUNS times each
# (default 3); BENCH_HOST=0 leaves that out. scripts/soak.sh then runs vkt_host --watch over 500
# rewrites of a tasks file (BENCH_SOAK_RELOADS) and reads its resident
# memory; BENCH_SOAK=0 leaves that out.
# Then the same programs are built with Qt 6 in BUILD_DIR-qt6 and run,
# counted and timed the same way (the script runs itself with
# BENCH_QT_MAJOR=6, which stops before the report); the document shows their
# figures beside the Qt 5 ones. BENCH_QT6=0 leaves the Qt 6 pass out.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build=${1:-build-bench}
repetitions=${BENCH_REPETITIONS:-5}
min_time=${BENCH_MIN_TIME:-0.5}
jobs=${BENCH_JOBS:-4}
host_runs=${BENCH_HOST_RUNS:-5}
programs=(bench_registration bench_teardown bench_keystroke bench_option_lookup bench_lint)
qt_major=${BENCH_QT_MAJOR:-5}

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DVKT_BUILD_BENCH=ON -DVKT_QT_MAJOR="$qt_major"
cmake --build "$build" -j "$jobs" --target "${programs[@]}" vkt_bench_report vkt_bench_tasks_file \
    vkt_host omba_vkt vkt_host_bridge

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

# Instructions per operation: only what runs inside vkt_bench::measured is
# counted, for a fixed number of iterations after an uncounted first one.
instructions="$results/instructions.tsv"
: >"$instructions"
if [ "${BENCH_CALLGRIND:-1}" != 0 ] && command -v valgrind >/dev/null; then
    echo "== instruction counts (callgrind)" >&2
    count_instructions() {  # program benchmark iterations
        local out="$results/callgrind.${2//\//_}"
        VKT_BENCH_ITERATIONS=$3 valgrind --tool=callgrind --collect-atstart=no \
            --toggle-collect='vkt_bench::measured*' --callgrind-out-file="$out" \
            "$build/bin/$1" "--benchmark_filter=^$2(/|\$)" >"$out.log" 2>&1 </dev/null
        local ir
        ir=$(awk '/^(summary|totals):/ {print $2; exit}' "$out")
        printf '%s\t%s\t%s\n' "$2" "${ir:-0}" "$3" >>"$instructions"
    }
    jobs_running=0
    while read -r program benchmark iterations; do
        count_instructions "$program" "$benchmark" "$iterations" &
        jobs_running=$((jobs_running + 1))
        if [ "$jobs_running" -ge "$jobs" ]; then
            wait -n
            jobs_running=$((jobs_running - 1))
        fi
    done <<'LIST'
bench_registration BM_register_module/10 3
bench_registration BM_register_module_parse/10 3
bench_registration BM_register_floor/10 3
bench_registration BM_register_uiloader/10 3
bench_registration BM_register_module/100 1
bench_registration BM_register_module_parse/100 1
bench_registration BM_register_floor/100 1
bench_registration BM_register_uiloader/100 1
bench_registration BM_register_floor_tree/10 3
bench_registration BM_register_floor_tree/100 1
bench_registration BM_register_module/1000 1
bench_registration BM_register_floor/1000 1
bench_registration BM_register_floor_tree/1000 1
bench_registration BM_register_module_on_first_use/1000 1
bench_registration BM_open_first_eager 5
bench_registration BM_open_first_on_first_use 5
bench_registration BM_open_second_eager 5
bench_registration BM_open_second_on_first_use 5
bench_teardown BM_teardown_module/100 1
bench_teardown BM_teardown_floor/100 1
bench_teardown BM_teardown_module/1000 1
bench_teardown BM_teardown_floor/1000 1
bench_teardown BM_teardown_module/5000 1
bench_teardown BM_teardown_floor/5000 1
bench_keystroke BM_keystroke_bare_settext 200
bench_keystroke BM_keystroke_floor/20 50
bench_keystroke BM_keystroke_module/20 50
bench_keystroke BM_keystroke_floor/100 20
bench_keystroke BM_keystroke_module/100 20
bench_keystroke BM_linked_refill_direct 10
bench_keystroke BM_linked_refill_post_additems 10
bench_keystroke BM_linked_refill_post_insertitem 10
bench_keystroke BM_linked_refill_floor_dialog 10
bench_keystroke BM_linked_refill_module 10
LIST
    wait
fi

# vkt_host from start to exit, headless, with a script that only exits:
# the registration of a tasks file and the teardown at the exit. One line
# per counted run: dialogs, seconds, peak resident memory in KiB.
host="$results/vkt_host.txt"
host_lazy="$results/vkt_host_lazy.txt"
host_subsystem="$results/vkt_host_one_subsystem.txt"
: >"$host"
: >"$host_lazy"
: >"$host_subsystem"
if [ "${BENCH_HOST:-1}" != 0 ]; then
    echo "== vkt_host start to exit" >&2
    echo "exit" >"$results/exit.tcl"
    host_program=$build/bin/vkt_host
    [ "$qt_major" = 6 ] && host_program=$build/bin/vkt_host_qt6
    for count in 100 1000 5000; do
        tasks="$results/tasks_$count.xml"
        "$build/bin/vkt_bench_tasks_file" "$count" "$tasks"
        # Each dialog built at registration, and (--lazy) on first use.
        for mode in "" --lazy; do
            out=$host
            [ -n "$mode" ] && out=$host_lazy
            for run in $(seq 0 "$host_runs"); do
                /usr/bin/time -f "%e %M" -o "$results/time.txt" \
                    "$host_program" --tasks "$tasks" --script "$results/exit.tcl" $mode >/dev/null 2>&1 </dev/null
                if [ "$run" -gt 0 ]; then
                    printf '%s %s\n' "$count" "$(cat "$results/time.txt")" >>"$out"
                fi
            done
        done
    done
    # The same dialogs all in one subsystem: filing them by id.
    for count in 1000 10000; do
        tasks="$results/tasks_one_subsystem_$count.xml"
        "$build/bin/vkt_bench_tasks_file" "$count" "$tasks" 1
        for run in $(seq 0 "${BENCH_SUBSYSTEM_RUNS:-3}"); do
            /usr/bin/time -f "%e %M" -o "$results/time.txt" \
                "$host_program" --tasks "$tasks" --script "$results/exit.tcl" >/dev/null 2>&1 </dev/null
            if [ "$run" -gt 0 ]; then
                printf '%s %s\n' "$count" "$(cat "$results/time.txt")" >>"$host_subsystem"
            fi
        done
        rm -f "$tasks"
    done
fi

# vkt_host --watch through many reloads: resident memory by reloads so far.
soak="$results/soak.txt"
: >"$soak"
if [ "${BENCH_SOAK:-1}" != 0 ]; then
    echo "== vkt_host --watch soak" >&2
    soak_program=$build/bin/vkt_host
    [ "$qt_major" = 6 ] && soak_program=$build/bin/vkt_host_qt6
    bash scripts/soak.sh "$soak_program" "${BENCH_SOAK_RELOADS:-500}" "$soak" || echo "soak: failed" >&2
fi

[ "$qt_major" = 6 ] && exit 0

inputs=()
for program in "${programs[@]}"; do
    inputs+=("$results/$program.json")
done
if [ "${BENCH_QT6:-1}" != 0 ]; then
    echo "== the same programs built with Qt 6" >&2
    BENCH_QT_MAJOR=6 bash scripts/bench.sh "$build-qt6"
    for program in "${programs[@]}"; do
        inputs+=(--qt6 "$build-qt6/bench-results/$program.json")
    done
    inputs+=(--qt6-instructions "$build-qt6/bench-results/instructions.tsv" --qt6-host "$build-qt6/bench-results/vkt_host.txt"
            --qt6-host-lazy "$build-qt6/bench-results/vkt_host_lazy.txt" --qt6-soak "$build-qt6/bench-results/soak.txt"
            --qt6-host-subsystem "$build-qt6/bench-results/vkt_host_one_subsystem.txt")
fi
echo "== ratios" >&2
"$build/bin/vkt_bench_report" --out docs/performance.md --notes bench/performance_notes.md \
    --instructions "$instructions" --host "$host" --host-lazy "$host_lazy" --host-subsystem "$host_subsystem" --soak "$soak" "${inputs[@]}"
