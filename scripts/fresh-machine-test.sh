#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# Runs the README's two commands on a really fresh Debian: makes a minimal
# root of the given release with mmdebstrap (essential packages and apt,
# nothing else),
# copies a clean clone of the current commit into it, and runs
# scripts/demo.sh and then scripts/test.sh inside it with chroot, as root,
# without a display. Whatever the project forgot to install shows here,
# whereas a developer's machine may have it by chance.
#
# Run by hand, as root, on a Debian machine: it downloads a whole root (about
# 1.5 GB once the dependencies are in), so the test run does not call it.
# The root uses this machine's apt sources, with this machine's release name
# in them replaced by the one asked for.
#
# Usage: scripts/fresh-machine-test.sh [RELEASE [WORK_DIR]]
#   RELEASE   bookworm (Debian 12, the default) or trixie (Debian 13)
#   WORK_DIR  default /tmp/vkt-fresh-RELEASE
#   VKT_FRESH_KEEP=1           keep the root afterwards (default: removed)
#   VKT_FRESH_SKIP_TEST=1      run the demo only
#   VKT_FRESH_TEST_ENV="..."   variables for the test command, for example
#                              "VKT_FUZZ_SECONDS=10"
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
release=${1:-bookworm}
case $release in
    bookworm|trixie) ;;
    *)
        echo "fresh-machine-test: unknown release '$release' (bookworm or trixie)" >&2
        exit 2
        ;;
esac
work=${2:-/tmp/vkt-fresh-$release}
root=$work/root

fresh_name=fresh-machine-test
source "$repo/scripts/lib/fresh_root.sh"
fresh_root_check
fresh_root_find_sources
sources=$fresh_sources
host_release=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
if [ -z "$host_release" ]; then
    echo "fresh-machine-test: /etc/os-release names no release to replace in $sources" >&2
    exit 2
fi

fresh_root_start
# The same mirrors, suites of the release asked for (bookworm-updates becomes
# trixie-updates, bookworm-security trixie-security); the file's format
# (one-line or deb822) decides its name, which mmdebstrap reads.
case $sources in
    *.sources) release_sources=$work/release.sources ;;
    *)         release_sources=$work/release.list ;;
esac
sed "s/\\b$host_release\\b/$release/g" "$sources" > "$release_sources"
echo "== fresh-machine-test: making a minimal $release root in $root (sources: $sources for $release)"
fresh_root_make "$release" "$release_sources"

echo "== fresh-machine-test: copying a clone of $(git -C "$repo" rev-parse --short HEAD)"
git clone --quiet --no-local "$repo" "$root/root/omba_vkt"
fresh_root_mount

in_root() {
    FRESH_ENV=${VKT_FRESH_TEST_ENV:-} fresh_root_run /bin/bash -c "cd /root/omba_vkt && $1"
}

start=$(date +%s)
echo "== fresh-machine-test: bash scripts/demo.sh"
in_root "bash scripts/demo.sh"
demo_end=$(date +%s)
echo "== fresh-machine-test: demo passed in $((demo_end - start)) s"
# The demo installs the demo's packages alone; a test-only package that is
# present came in as a dependency of one of them.
present=$(in_root 'for p in $(bash scripts/install-deps.sh --tests --print); do
    [ "$(dpkg-query -W -f="\${Status}" "$p" 2>/dev/null)" = "install ok installed" ] && printf "%s " "$p"
done; true')
echo "== fresh-machine-test: test-only packages present after the demo: ${present:-none}"

if [ "${VKT_FRESH_SKIP_TEST:-0}" != 1 ]; then
    echo "== fresh-machine-test: bash scripts/test.sh"
    in_root "bash scripts/test.sh"
    echo "== fresh-machine-test: test command passed in $(( $(date +%s) - demo_end )) s"
fi
echo "== fresh-machine-test: passed on $release in $(( $(date +%s) - start )) s"
