#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# The translation sources (.ts) against the tr() texts of the code.
#
#   vkt_translations.sh LUPDATE SOURCE_DIR          updates the .ts files
#   vkt_translations.sh LUPDATE SOURCE_DIR --check  fails when a .ts file
#       lacks a text of the code or holds one that the code no longer has
#
# Each line of the table below is a folder of code and the .ts file of its
# texts; the English one holds only the plural forms.
set -euo pipefail
lupdate=$1
source=$2
mode=${3:-}

table="omba/vkt omba/vkt/translations/omba_vkt_fr.ts
apps/vkt_host apps/vkt_host/translations/vkt_host_fr.ts
apps/vkt_host apps/vkt_host/translations/vkt_host_en.ts -pluralonly
host/lom_stev host/lom_stev/translations/lom_stev_fr.ts"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The source texts of a .ts file, one a line, sorted.
sources() {
    grep -o '<source>.*</source>' "$1" | sort || true
}

status=0
while read -r folder ts flags; do
    target=$source/$ts
    if [ "$mode" = --check ]; then
        target=$work/$(basename "$ts")
        cp "$source/$ts" "$target"
    fi
    # shellcheck disable=SC2086  # flags: none, or one word
    "$lupdate" -silent -locations none -no-obsolete $flags -I "$source" "$source/$folder" -ts "$target" >/dev/null
    if [ "$mode" = --check ]; then
        differences=$(diff <(sources "$source/$ts") <(sources "$target") || true)
        missing=$(sed -n 's/^> //p' <<<"$differences")
        stale=$(sed -n 's/^< //p' <<<"$differences")
        untranslated=$(grep -B2 'type="unfinished"' "$source/$ts" | grep -o '<source>.*</source>' || true)
        for what in missing stale untranslated; do
            if [ -n "${!what}" ]; then
                case $what in
                    missing) echo "$ts lacks texts of $folder:" ;;
                    stale) echo "$ts holds texts that $folder no longer has:" ;;
                    untranslated) echo "$ts leaves texts untranslated:" ;;
                esac
                echo "${!what}"
                status=1
            fi
        done
    fi
done <<<"$table"
if [ "$mode" = --check ] && [ "$status" -eq 0 ]; then
    echo "the .ts files hold every tr() text of the code (cmake --build BUILD --target vkt_update_translations updates them)"
fi
exit "$status"
