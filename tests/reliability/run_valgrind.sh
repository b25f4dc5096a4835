#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# Runs suites of a normal (not sanitized) build under valgrind's memcheck
# and fails on any memory error or definite leak. Possible leaks and memory
# still reachable at exit (Qt's, fontconfig's and Tcl's caches) are listed
# in the logs but do not fail the run.
#
# Usage: tests/reliability/run_valgrind.sh BUILD_DIR [SUITE...]
#   default suites: tst_vkt_lifetimes and the fuzz-replay suites
# Logs: BUILD_DIR/valgrind/<suite>.log
set -uo pipefail
build=${1:?usage: run_valgrind.sh BUILD_DIR [SUITE...]}
shift
suites=("$@")
if [ ${#suites[@]} -eq 0 ]; then
    suites=(tst_vkt_lifetimes tst_replay_fuzz_definition tst_replay_fuzz_combobox_result
            tst_replay_fuzz_open_dialog tst_replay_fuzz_tasks_window tst_replay_fuzz_lint)
fi
mkdir -p "$build/valgrind"
status=0
for suite in "${suites[@]}"; do
    log=$build/valgrind/$suite.log
    QT_QPA_PLATFORM=offscreen VKT_BUILD_DIR=$build \
        valgrind --tool=memcheck --leak-check=full --show-leak-kinds=definite,possible \
        --suppressions="$(dirname "$0")/../sanitizer/valgrind.supp" \
        --errors-for-leak-kinds=definite --error-exitcode=99 --num-callers=30 \
        --log-file="$log" "$build/bin/$suite" >"$log.out" 2>&1
    rc=$?
    summary=$(grep -E 'ERROR SUMMARY|definitely lost:|indirectly lost:|possibly lost:|still reachable:' "$log" |
              sed 's/^==[0-9]*== *//' | tr '\n' ';')
    echo "$suite: exit $rc; $summary"
    [ "$rc" -eq 0 ] || status=1
done
exit $status
