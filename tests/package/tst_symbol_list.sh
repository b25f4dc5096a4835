#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# The exported symbols of a shipped library, as `nm -D --defined-only`
# shows them demangled with their type letter and symbol version, against
# the committed list of its interface. Any symbol that the library adds or
# loses fails the test until the list shows the change (and the ABI policy
# in docs/integrating.md allows it).
# Usage: tst_symbol_list.sh LIBRARY LIST
#   Regenerate a list: tst_symbol_list.sh LIBRARY LIST --update
set -euo pipefail
library=$1
list=$2
actual=$(nm -D --defined-only -C --with-symbol-versions "$library" | sed -E 's/^[0-9a-f]+ //' | LC_ALL=C sort)
if [ "${3:-}" = --update ]; then
    printf '%s\n' "$actual" >"$list"
    exit 0
fi
if ! difference=$(diff -u --label "$list" --label "$library" "$list" - <<<"$actual"); then
    echo "the exports of $(basename "$library") differ from its list (+ added, - removed):"
    echo "$difference" | sed -n '3,$p' | grep '^[-+]'
    exit 1
fi
echo "$(basename "$library"): $(wc -l <"$list") exports, as listed in $(basename "$list")"
