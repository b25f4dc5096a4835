#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# Runs lintian on every Debian package that `cpack -G DEB` makes of the build
# (the .deb files and the -dbgsym .ddeb files) and fails on any error or
# warning that the packages' overrides do not cover. Exits 77 (skipped) when
# lintian is not installed.
# Usage: tst_lintian.sh BUILD_DIR
set -euo pipefail
build=$1
if ! command -v lintian >/dev/null; then
    echo "lintian is not installed (scripts/install-deps.sh installs it): skipped"
    exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cpack -G DEB -B "$work" --config "$build/CPackConfig.cmake" >/dev/null
packages=("$work"/*.deb "$work"/*.ddeb)
printf '%s\n' "${packages[@]##*/}"
# lintian's own notice about running as root is no finding.
status=0
lintian --fail-on error,warning "${packages[@]}" 2>&1 |
    grep -v 'running with root privileges is not recommended' || status=${PIPESTATUS[0]}
echo "lintian exit status: $status"
exit "$status"
