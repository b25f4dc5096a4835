#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# The sentences that the report writes about a run say what that run's
# figures say: for each lookup, whether the module is faster or slower than
# each map follows from the two times in the sentence, whichever way they
# fall, and a near tie is called even. Two runs of made-up figures, one
# with the module behind the maps where the other has it ahead.
# Usage: tst_bench_report_findings.sh VKT_BENCH_REPORT
set -euo pipefail
report=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# results KIND... : benchmark output with one lookup time per figure, given
# as NAME=NANOSECONDS.
results() {
    local first=1
    printf '{"context": {"date": "2026-01-01T00:00:00+00:00"}, "benchmarks": ['
    for pair in "$@"; do
        [ "$first" = 1 ] || printf ', '
        first=0
        printf '{"name": "%s", "run_type": "iteration", "real_time": %s, "time_unit": "ns", "allocs_per_lookup": 0}' \
            "${pair%=*}" "${pair#*=}"
    done
    printf ']}\n'
}

status=0
# The report names on standard error the figures that a made-up run lacks;
# that goes to RUN.log.
# expect RUN TEXT: the document of RUN holds the line TEXT.
expect() {
    if ! grep -qxF -- "$2" "$work/$1.md"; then
        echo "$1: no line \"$2\"; the findings were:"
        sed -n '/^## What this run shows/,/^## All figures/p' "$work/$1.md"
        status=1
    fi
}

# The figures of the committed document: the module behind the ready-keyed
# map in every lookup, ahead of the const char*-keyed map by its full name,
# level with it for an abbreviation and a miss.
results BM_lookup_module/full=25.2 BM_lookup_module/abbreviation=27.0 BM_lookup_module/miss=34.9 \
        BM_lookup_unordered_map/full=18.3 BM_lookup_unordered_map/abbreviation=20.9 BM_lookup_unordered_map/miss=15.3 \
        BM_lookup_unordered_map_cstr/full=43.4 BM_lookup_unordered_map_cstr/abbreviation=27.5 \
        BM_lookup_unordered_map_cstr/miss=34.4 >"$work/behind.json"
"$report" --out "$work/behind.md" "$work/behind.json" >/dev/null 2>"$work/behind.log"
expect behind '- An option lookup by its full name: the module 25.2 ns, `unordered_map` 18.3 ns with a ready `std::string` key (the module slower) and 43.4 ns with the key made from the `const char*` (the module faster).'
expect behind '- An option lookup by an abbreviation: the module 27.0 ns, `unordered_map` 20.9 ns with a ready `std::string` key (the module slower) and 27.5 ns with the key made from the `const char*` (the module about even).'
expect behind '- An option lookup that finds nothing (a miss): the module 34.9 ns, `unordered_map` 15.3 ns with a ready `std::string` key (the module slower) and 34.4 ns with the key made from the `const char*` (the module about even).'
expect behind '- No option lookup of the module allocates.'

# The other way round: the module ahead of both maps on a miss.
results BM_lookup_module/full=25.2 BM_lookup_module/abbreviation=27.0 BM_lookup_module/miss=9.0 \
        BM_lookup_unordered_map/full=18.3 BM_lookup_unordered_map/abbreviation=20.9 BM_lookup_unordered_map/miss=15.3 \
        BM_lookup_unordered_map_cstr/full=43.4 BM_lookup_unordered_map_cstr/abbreviation=27.5 \
        BM_lookup_unordered_map_cstr/miss=34.4 >"$work/ahead.json"
"$report" --out "$work/ahead.md" "$work/ahead.json" >/dev/null 2>"$work/ahead.log"
expect ahead '- An option lookup that finds nothing (a miss): the module 9.0 ns, `unordered_map` 15.3 ns with a ready `std::string` key (the module faster) and 34.4 ns with the key made from the `const char*` (the module faster).'

# No sentence quotes a figure that the run did not give: without the
# registration and memory benchmarks there are no such sentences.
if grep -q '^- Registering\|^- Memory' "$work/behind.md"; then
    echo "behind: a sentence about figures that the run did not measure"
    status=1
fi
exit "$status"
