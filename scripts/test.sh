#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# Every test suite, headless, in four stages:
#   1. the normal build (RelWithDebInfo, Qt 5) and its ctest run;
#   2. the same build against Qt 6 (-DVKT_QT_MAJOR=6) in <BUILD_DIR>-qt6
#      and its ctest run, whose install test also installs the first build
#      into the same prefix and checks both packages side by side;
#   3. the sanitizer build (gcc, AddressSanitizer with LeakSanitizer and
#      UBSan; -DVKT_SANITIZE=ON) in <BUILD_DIR>-asan, running the whole
#      ctest suite again, where any sanitizer report fails its test, but
#      the benchmark smoke runs (timings mean nothing there, and Debian's
#      Google Benchmark 1.7 DoNotOptimize of a pointer reads a null
#      pointer under gcc's AddressSanitizer);
#   4. the fuzz targets (clang, libFuzzer; -DVKT_BUILD_FUZZ=ON) in
#      <BUILD_DIR>-fuzz, each run for a bounded time (VKT_FUZZ_SECONDS,
#      60 by default) from its committed seed corpus.
# The sanitizer build and the fuzz targets stay on Qt 5: the Qt 6 build
# compiles the same sources, and running those two again would double the
# longest steps of the run.
#
# Each stage is announced as "== stage K of N: WHAT"; what its configure,
# build and test steps print goes to its log, <BUILD_DIR>-logs/stage-K.log,
# and a step that fails prints its output. A failed stage does not stop the
# later ones. The run ends with one line per stage (passed, failed or
# skipped, its seconds, its ctest tests) and then one line of its own,
#   N passed, M failed
# counting the stages that ran; the exit status is 0 only when none failed.
#
# Usage: scripts/test.sh [BUILD_DIR]
# VKT_TEST_SKIP_QT6=1, VKT_TEST_SKIP_SANITIZE=1 or VKT_TEST_SKIP_FUZZ=1
# leave out stages 2, 3 or 4. VKT_TEST_JOBS sets the parallel jobs of the
# builds and the ctest runs (default: the number of processors; the
# sanitizer build takes at most 4).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build=${1:-build}
jobs=${VKT_TEST_JOBS:-$(nproc)}
if ! [[ $jobs =~ ^[1-9][0-9]*$ ]]; then
    echo "test: VKT_TEST_JOBS must be a number of jobs, not '$jobs'" >&2
    exit 2
fi
# The sanitized builds need several gigabytes per compiler; keep them fewer.
san_jobs=$(( jobs > 4 ? 4 : jobs ))
logs=$build-logs
mkdir -p "$logs"
logs=$(cd "$logs" && pwd)

# ---------------------------------------------------------------------------
# Steps: each runs a command with its output in the stage's log.

stage_log=
stage_tests=0
stage_failed_tests=0

# step WHAT COMMAND...: runs COMMAND with standard output and error
# appended to the stage's log; prints its output when it fails.
step() {
    local what=$1 output
    shift
    output=$(mktemp)
    echo "-- $what" >>"$stage_log"
    echo "   $what"
    local code=0
    ( "$@" ) >"$output" 2>&1 || code=$?
    cat "$output" >>"$stage_log"
    if [ "$code" -ne 0 ]; then
        echo "   $what FAILED (exit $code); its output:"
        sed 's/^/   | /' "$output"
        echo "   (the stage's whole log: $stage_log)"
    fi
    # ctest's count, "N% tests passed, F tests failed out of T".
    local counts
    counts=$(sed -nE 's/^[0-9]+% tests passed, ([0-9]+) tests? failed out of ([0-9]+)$/\1 \2/p' "$output" | tail -n 1)
    if [ -n "$counts" ]; then
        stage_failed_tests=$(( stage_failed_tests + ${counts% *} ))
        stage_tests=$(( stage_tests + ${counts#* } ))
        echo "   ctest: $(( ${counts#* } - ${counts% *} )) of ${counts#* } tests passed"
    fi
    rm -f "$output"
    return "$code"
}

run_ctest() {
    QT_QPA_PLATFORM=offscreen ctest --output-on-failure --no-tests=error "$@"
}

# ---------------------------------------------------------------------------
# The stages.

stage_normal() {
    step "configure $build" cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo || return 1
    step "build $build" cmake --build "$build" -j "$jobs" || return 1
    step "ctest in $build" run_in "$build" run_ctest -j "$jobs"
}

stage_qt6() {
    step "configure $build-qt6" cmake -S . -B "$build-qt6" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVKT_QT_MAJOR=6 \
        -DVKT_INSTALL_TEST_OTHER_BUILD="$(cd "$build" 2>/dev/null && pwd)" || return 1
    step "build $build-qt6" cmake --build "$build-qt6" -j "$jobs" || return 1
    step "ctest in $build-qt6" run_in "$build-qt6" run_ctest -j "$jobs"
}

# The options and suppressions come with each test (cmake/sanitizers.cmake);
# the exported copy reaches the programs that test scripts start.
sanitized_ctest() {
    source ./vkt_sanitizer.env
    run_ctest -j "$san_jobs" -E '^tst_install_'
}

# The installed-package tests build programs without the sanitizer against
# the sanitized library (a consumer, the example host); the runtime must
# then be preloaded, which also puts the scripts' own cmake and compiler
# under it, so leaks are not looked for in these.
sanitized_install_ctest() {
    source ./vkt_sanitizer.env
    ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0" LD_PRELOAD="$(gcc -print-file-name=libasan.so)" \
        run_ctest -R '^tst_install_'
}

stage_sanitize() {
    step "configure $build-asan" cmake -S . -B "$build-asan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVKT_SANITIZE=ON \
        -DVKT_BUILD_BENCH=OFF || return 1
    step "build $build-asan" cmake --build "$build-asan" -j "$san_jobs" || return 1
    local status=0
    step "ctest in $build-asan" run_in "$build-asan" sanitized_ctest || status=1
    step "ctest of the installed package in $build-asan" run_in "$build-asan" sanitized_install_ctest || status=1
    return "$status"
}

stage_fuzz() {
    local status=0
    step "build and run the fuzz targets in $build-fuzz (scripts/fuzz.sh)" \
        env VKT_FUZZ_SECONDS="${VKT_FUZZ_SECONDS:-60}" bash scripts/fuzz.sh "$build-fuzz" || status=1
    # fuzz.sh's own summary: one line per target.
    sed -n '/^== fuzz summary$/,$p' "$stage_log" | tail -n +2 | sed 's/^/   /'
    return "$status"
}

# run_in FOLDER COMMAND...: COMMAND in FOLDER.
run_in() {
    cd "$1" && shift && "$@"
}

# ---------------------------------------------------------------------------
# The run.

names=()
functions=()
skipped=()
add_stage() {
    names+=("$1")
    functions+=("$2")
}
add_stage "normal build (Qt 5) in $build" stage_normal
if [ "${VKT_TEST_SKIP_QT6:-0}" != 1 ]; then
    add_stage "Qt 6 build in $build-qt6" stage_qt6
else
    skipped+=("Qt 6 build in $build-qt6: skipped (VKT_TEST_SKIP_QT6=1)")
fi
if [ "${VKT_TEST_SKIP_SANITIZE:-0}" != 1 ]; then
    add_stage "sanitizer build in $build-asan" stage_sanitize
else
    skipped+=("sanitizer build in $build-asan: skipped (VKT_TEST_SKIP_SANITIZE=1)")
fi
if [ "${VKT_TEST_SKIP_FUZZ:-0}" != 1 ]; then
    add_stage "fuzz targets in $build-fuzz" stage_fuzz
else
    skipped+=("fuzz targets in $build-fuzz: skipped (VKT_TEST_SKIP_FUZZ=1)")
fi

count=${#names[@]}
summary=()
passed=0
failed=0
for ((k = 1; k <= count; k++)); do
    name=${names[k - 1]}
    stage_log=$logs/stage-$k.log
    stage_tests=0
    stage_failed_tests=0
    : >"$stage_log"
    echo "== stage $k of $count: $name (log: $stage_log)"
    start=$(date +%s)
    status=0
    "${functions[k - 1]}" || status=1
    seconds=$(( $(date +%s) - start ))
    tests=
    if [ "$stage_tests" -gt 0 ]; then
        tests=", $(( stage_tests - stage_failed_tests )) of $stage_tests tests passed"
    fi
    if [ "$status" -eq 0 ]; then
        passed=$((passed + 1))
        line="stage $k of $count: $name: passed in $seconds s$tests"
    else
        failed=$((failed + 1))
        line="stage $k of $count: $name: FAILED in $seconds s$tests (log: $stage_log)"
    fi
    echo "$line"
    summary+=("$line")
done

echo "== summary"
printf '%s\n' "${summary[@]}"
[ "${#skipped[@]}" -eq 0 ] || printf '%s\n' "${skipped[@]}"
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
