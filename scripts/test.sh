#!/usr/bin/env bash
# Every test suite, headless, in four builds:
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
# Usage: scripts/test.sh [BUILD_DIR]
# VKT_TEST_SKIP_QT6=1, VKT_TEST_SKIP_SANITIZE=1 or VKT_TEST_SKIP_FUZZ=1
# leave out steps 2, 3 or 4.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build=${1:-build}
jobs=$(nproc)
# The sanitized builds need several gigabytes per compiler; keep them fewer.
san_jobs=$(( jobs > 4 ? 4 : jobs ))

echo "== test: normal build in $build"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j "$jobs"
(cd "$build" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --no-tests=error -j "$jobs")

if [ "${VKT_TEST_SKIP_QT6:-0}" != 1 ]; then
    echo "== test: Qt 6 build in $build-qt6"
    cmake -S . -B "$build-qt6" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVKT_QT_MAJOR=6 \
          -DVKT_INSTALL_TEST_OTHER_BUILD="$(cd "$build" && pwd)"
    cmake --build "$build-qt6" -j "$jobs"
    (cd "$build-qt6" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --no-tests=error -j "$jobs")
fi

if [ "${VKT_TEST_SKIP_SANITIZE:-0}" != 1 ]; then
    echo "== test: sanitizer build in $build-asan"
    cmake -S . -B "$build-asan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVKT_SANITIZE=ON -DVKT_BUILD_BENCH=OFF
    cmake --build "$build-asan" -j "$san_jobs"
    # The options and suppressions come with each test (cmake/sanitizers.cmake);
    # the exported copy reaches the programs that test scripts start.
    (
        cd "$build-asan"
        source ./vkt_sanitizer.env
        QT_QPA_PLATFORM=offscreen ctest --output-on-failure --no-tests=error -j "$san_jobs" -E '^tst_install_'
        # The installed-package tests build programs without the sanitizer
        # against the sanitized library (a consumer, the example host); the
        # runtime must then be preloaded, which also puts the scripts' own
        # cmake and compiler under it, so leaks are not looked for in these.
        ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0" LD_PRELOAD="$(gcc -print-file-name=libasan.so)" \
            QT_QPA_PLATFORM=offscreen ctest --output-on-failure --no-tests=error -R '^tst_install_'
    )
fi

if [ "${VKT_TEST_SKIP_FUZZ:-0}" != 1 ]; then
    echo "== test: fuzz targets in $build-fuzz"
    VKT_FUZZ_SECONDS=${VKT_FUZZ_SECONDS:-60} bash scripts/fuzz.sh "$build-fuzz"
fi
