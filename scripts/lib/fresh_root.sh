# SPDX-License-Identifier: BSD-3-Clause
# Sourced by the scripts that try the project on a fresh Debian: a minimal
# root made with mmdebstrap (essential packages and apt, nothing else),
# the host's /proc, /sys and /dev bound into it, commands run in it with
# chroot as root, and everything undone at exit.
#
# The caller sets `fresh_name` (its name in messages), `work` (the folder
# that holds the root, removed at exit unless VKT_FRESH_KEEP=1) and `root`
# (where the root goes, below `work`), then calls the functions in order.

fresh_mounted=()

# Root and mmdebstrap, or a message saying what is missing.
fresh_root_check() {
    if [ "$(id -u)" -ne 0 ]; then
        echo "$fresh_name: run as root (chroot and mounts need it)" >&2
        exit 2
    fi
    if ! command -v mmdebstrap >/dev/null; then
        DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends mmdebstrap
    fi
}

# Sets `fresh_sources` to this machine's apt sources file.
fresh_root_find_sources() {
    fresh_sources=
    local f
    for f in /etc/apt/sources.list.d/debian.sources /etc/apt/sources.list; do
        if [ -s "$f" ]; then fresh_sources=$f; break; fi
    done
    if [ -z "$fresh_sources" ]; then
        echo "$fresh_name: no apt sources on this machine to build the root from" >&2
        exit 2
    fi
}

# Unmounts whatever is mounted below `work`, deepest first: the binds of a
# run that was killed before it could undo them. Removing the folder with
# them in place would remove the host's own /dev.
fresh_root_unmount_below_work() {
    local target i
    for ((i = ${#fresh_mounted[@]} - 1; i >= 0; i--)); do
        umount -l "${fresh_mounted[i]}" 2>/dev/null || true
    done
    fresh_mounted=()
    while read -r target; do
        umount -l "$target" 2>/dev/null || true
    done < <(awk -v below="$(realpath -m "$work")/" 'index($2 "/", below) == 1 { print $2 }' /proc/mounts | sort -r)
}

fresh_root_cleanup() {
    fresh_root_unmount_below_work
    if [ "${VKT_FRESH_KEEP:-0}" != 1 ]; then
        rm -rf --one-file-system "$work"
    fi
}

# An empty `work`, and the clean-up at exit.
fresh_root_start() {
    trap fresh_root_cleanup EXIT
    fresh_root_unmount_below_work
    rm -rf --one-file-system "$work"
    mkdir -p "$work"
}

# fresh_root_make RELEASE SOURCES: the minimal root of RELEASE from the apt
# sources file SOURCES.
fresh_root_make() {
    mmdebstrap --variant=minbase --quiet "$1" "$root" "$2"
}

# The host's name resolution and its /proc, /sys and /dev in the root.
fresh_root_mount() {
    local m
    cp /etc/resolv.conf "$root/etc/resolv.conf"
    for m in proc sys dev dev/pts; do
        mkdir -p "$root/$m"
        mount --bind "/$m" "$root/$m"
        fresh_mounted+=("$root/$m")
    done
}

# fresh_root_run COMMAND...: COMMAND in the root, as root, with a clean
# environment (plus the words of FRESH_ENV, such as "VAR=value").
fresh_root_run() {
    chroot "$root" /usr/bin/env -i HOME=/root TERM=dumb LANG=C.UTF-8 \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        ${FRESH_ENV:-} "$@"
}
