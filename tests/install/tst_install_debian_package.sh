#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# The Debian packages of the build, as `cpack -G DEB` makes them: a runtime
# package named after the libraries' SONAME, a -dev package and a tools
# package, each with its files where a Debian user expects them, declaring
# the packages of every library that its programs and libraries load and of
# every development file that its CMake and pkg-config files require.
# Unpacked together into a temporary root (dpkg-deb -x) they serve a
# consumer built with CMake and one built with pkg-config, their programs
# and their Tcl package.
# Usage: tst_install_debian_package.sh BUILD_DIR SOURCE_DIR PACKAGE_NAME LIBDIR [QT_MAJOR]
#   PACKAGE_NAME  the build's package name (omba_vkt, omba_vkt_qt6 built with
#                 Qt 6); the Debian packages' names are made from it with "-"
#                 for "_"
#   LIBDIR        the library folder under the prefix (lib/x86_64-linux-gnu)
#   QT_MAJOR      the build's Qt major (5 by default); the Qt 6 build's
#                 libraries and programs carry "_qt6" in their names and its
#                 headers lie in include/omba_vkt_qt6
set -euo pipefail
build=$1
source=$2
name=$3
libdir=$4
major=${5:-5}
suffix=""
include=usr/include
if [ "$major" = 6 ]; then
    suffix=_qt6
    include=usr/include/omba_vkt_qt6
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

debian_name=${name//_/-}
runtime=lib$debian_name
[[ $runtime =~ [0-9]$ ]] && runtime+=-
runtime+=1
dev=lib$debian_name-dev
tools=$debian_name-tools
version=1.0.0-1
arch=$(dpkg --print-architecture)

cpack -G DEB -B "$work/deb" --config "$build/CPackConfig.cmake" >/dev/null
made=$(cd "$work/deb" && ls -1 ./*.deb ./*.ddeb | sed 's|^\./||' | sort)
echo "$made"
[ "$made" = "$(printf '%s\n' "${dev}_${version}_$arch.deb" "$runtime-dbgsym_${version}_$arch.ddeb" \
                              "${runtime}_${version}_$arch.deb" "$tools-dbgsym_${version}_$arch.ddeb" \
                              "${tools}_${version}_$arch.deb" | sort)" ]
deb() { echo "$work/deb/$1_${version}_$arch.deb"; }
field() { dpkg-deb -f "$(deb "$1")" "$2"; }
for package in "$runtime" "$dev" "$tools"; do
    echo "$package: Section $(field "$package" Section); Depends: $(field "$package" Depends)"
    [ "$(field "$package" Version)" = "$version" ]
    [ "$(field "$package" Architecture)" = "$arch" ]
    if [ -n "$(field "$package" Recommends)" ]; then
        echo "$package: Recommends: $(field "$package" Recommends)"
    fi
done
[ "$(field "$runtime" Section)" = libs ]
[ "$(field "$dev" Section)" = libdevel ]
[ "$(field "$dev" Depends)" = "$runtime (= $version)" ]
field "$tools" Depends | grep -qE "(^|, )$runtime \(= $version\)(,|$)"
field "$tools" Depends | grep -qE "(^|, )tcl8\.6(,|$)"
# The runtime package runs ldconfig through Debian's trigger, with no
# maintainer script, and tells dpkg-shlibdeps what a consumer depends on.
dpkg-deb -e "$(deb "$runtime")" "$work/control"
[ "$(cat "$work/control/triggers")" = "activate-noawait ldconfig" ]
[ ! -e "$work/control/postinst" ] && [ ! -e "$work/control/postrm" ]
grep -qx "libomba_vkt$suffix 1 $runtime (>= 1.0.0)" "$work/control/shlibs"
grep -qx "libomba_vkt$suffix.so.1 $runtime #MINVER#" "$work/control/symbols"

# Which package holds what.
status=0
expect() {
    local package=$1 file
    shift
    for file in "$@"; do
        if ! dpkg-deb -c "$(deb "$package")" | awk '{print $6}' | grep -qxF "./$file"; then
            echo "missing from $package: /$file"
            status=1
        fi
    done
}
expect "$runtime" "usr/$libdir/libomba_vkt$suffix.so.1.0.0" "usr/$libdir/libhost_platform$suffix.so.1.0.0" \
    "usr/$libdir/$name/liblom_stev$suffix.so" "usr/lib/tcltk/$(gcc -print-multiarch)/$name/pkgIndex.tcl" \
    "usr/share/$name/translations/omba_vkt_fr.qm" "usr/share/doc/$runtime/copyright"
expect "$dev" "usr/$libdir/libomba_vkt$suffix.so" "usr/$libdir/libhost_platform$suffix.so" \
    "$include/omba/vkt/vkt_manager.h" "$include/host/wexl.h" \
    "usr/$libdir/cmake/$name/${name}Config.cmake" "usr/$libdir/pkgconfig/$name.pc" "usr/share/doc/$dev/copyright"
expect "$tools" "usr/bin/vkt_host$suffix" "usr/bin/vkt_lint$suffix" "usr/$libdir/$name/libvkt_host_bridge$suffix.so" \
    "usr/share/$name/examples/tasks.xml" "usr/share/$name/schema/vkt_definitions.xsd" \
    "usr/share/doc/$tools/copyright"
[ "$status" -eq 0 ]

root=$work/root
for package in "$runtime" "$dev" "$tools"; do
    dpkg-deb -x "$(deb "$package")" "$root"
done
lib=$root/usr/$libdir
outside=$(cd "$root" && find . -mindepth 1 -maxdepth 1 ! -name usr)
if [ -n "$outside" ]; then
    echo "outside /usr: $outside"
    status=1
fi
# No library of the packages lies in the public folder without a versioned
# SONAME.
for file in "$lib"/*.so*; do
    [ -L "$file" ] && continue
    soname=$(readelf -d "$file" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
    if [[ ! $soname =~ \.so\.[0-9]+$ ]]; then
        echo "${file#"$root"}: public library with SONAME \"$soname\""
        status=1
    fi
done
[ "$status" -eq 0 ]

# The package that owns an installed file of this machine, or nothing.
owner() {
    local path
    for path in "$@"; do
        if dpkg -S "$path" 2>/dev/null | head -1 | sed -n 's/^\([^:, ]*\).*/\1/p' | grep .; then
            return 0
        fi
    done
    return 1
}
# The package names of a relationship field, without versions; alternatives
# count each.
names_of() { field "$1" "$2" | tr ',|' '\n\n' | sed 's/(.*)//; s/^ *//; s/ *$//' | grep -v '^$' || true; }

# Every library that a program or library of a package loads is in that
# package, or in one that it depends on (the runtime package when it is one
# of ours).
multiarch=$(gcc -print-multiarch)
for package in "$runtime" "$tools"; do
    declared=$(names_of "$package" Depends)
    [ "$package" = "$runtime" ] || declared+=$'\n'$(names_of "$runtime" Depends)
    shipped=$( (dpkg-deb -c "$(deb "$package")"; [ "$package" = "$runtime" ] || dpkg-deb -c "$(deb "$runtime")") |
               awk '{print $6}' | sed 's|.*/||')
    mapfile -t elves < <(dpkg-deb -c "$(deb "$package")" | awk '$1 ~ /^-/ {print $6}' |
                         grep -E '\.so($|\.)|/bin/' | sed "s|^\./|$root/|")
    for elf in "${elves[@]}"; do
        for soname in $(readelf -d "$elf" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
            if grep -qxF "$soname" <<<"$shipped"; then
                continue
            fi
            if ! owner=$(owner "/usr/lib/$multiarch/$soname" "/lib/$multiarch/$soname" "/lib64/$soname"); then
                echo "${elf#"$root"}: no package of this machine has $soname"
                status=1
            elif ! grep -qxF "$owner" <<<"$declared"; then
                echo "${elf#"$root"}: loads $soname of $owner, which the Depends of $package do not name"
                status=1
            fi
        done
    done
done
# Every pkg-config module that the package's file requires comes from a
# package that the -dev package recommends.
export PKG_CONFIG_PATH=$lib/pkgconfig
recommended=$(names_of "$dev" Recommends)
for module in $(pkg-config --print-requires "$name" | awk '{print $1}'); do
    pc=$(pkg-config --path "$module")
    if ! owner=$(owner "$pc"); then
        echo "$name.pc: requires $module, of no package of this machine"
        status=1
    elif ! grep -qxF "$owner" <<<"$recommended"; then
        echo "$name.pc: requires $module of $owner, which the -dev package does not recommend"
        status=1
    fi
done
[ "$status" -eq 0 ]

expected="Qt $major: export_data -file \"out.txt\" -format csv"

# A consumer built with CMake against the unpacked packages.
cmake -S "$source/tests/install/consumer" -B "$work/cmake_consumer" \
      -DCMAKE_PREFIX_PATH="$root/usr" -DVKT_PACKAGE="$name" -DCMAKE_CXX_STANDARD=14 >/dev/null
cmake --build "$work/cmake_consumer" >/dev/null
output=$(env -u LD_LIBRARY_PATH QT_QPA_PLATFORM=offscreen "$work/cmake_consumer/vkt_consumer")
echo "CMake consumer: $output"
[ "$output" = "$expected" ]

# The same consumer built with pkg-config alone; the unpacked root is no
# folder that the dynamic linker searches, so the program names it in its
# run path.
read -ra flags < <(pkg-config --cflags --libs "$name")
"${CXX:-c++}" -std=c++17 -o "$work/pkg_config_consumer" "$source/tests/install/consumer/main.cpp" \
    "${flags[@]}" -Wl,-rpath,"$(cd "$(pkg-config --variable=libdir "$name")" && pwd -P)"
output=$(env -u LD_LIBRARY_PATH QT_QPA_PLATFORM=offscreen "$work/pkg_config_consumer")
echo "pkg-config consumer: $output"
[ "$output" = "$expected" ]

# The example host, built with pkg-config alone, runs: the flags are
# enough for a host that uses Qt's meta-objects.
"${CXX:-c++}" -std=c++17 -o "$work/pkg_config_example" "$root/usr/share/$name/examples/host/main.cpp" \
    "${flags[@]}" -Wl,-rpath,"$(cd "$(pkg-config --variable=libdir "$name")" && pwd -P)"
output=$(env -u LD_LIBRARY_PATH QT_QPA_PLATFORM=offscreen "$work/pkg_config_example")
echo "pkg-config example host: $output"
[ "$output" = '% export_data -file "report.csv" -force -format csv
=> exported to report.csv' ]

# The programs find their libraries in the packages, and a plain tclsh
# finds the Tcl package in its folder.
env -u LD_LIBRARY_PATH "$root/usr/bin/vkt_lint$suffix" "$root/usr/share/$name/examples/tasks.xml"
env -u LD_LIBRARY_PATH "$root/usr/bin/vkt_host$suffix" --version
tcl_dir=$(pkg-config --variable=tcl_package_dir "$name")
version=$(echo "lappend auto_path {$tcl_dir}; puts [package require ::morvane::vkt]" |
          env -u LD_LIBRARY_PATH tclsh8.6)
echo "package require ::morvane::vkt: $version"
[ "$version" = "1.0" ]
# vkt_host finds its bridge in the private folder and the module beside it.
printf '%s\n' 'puts "LOADED [lindex [info loaded] 0 0]"' 'exit 0' >"$work/loaded.tcl"
echo '<tasks/>' >"$work/tasks.xml"
output=$(env -u LD_LIBRARY_PATH QT_QPA_PLATFORM=offscreen "$root/usr/bin/vkt_host$suffix" --dynamic \
             --tasks "$work/tasks.xml" --script "$work/loaded.tcl" 2>&1)
echo "vkt_host$suffix --dynamic: $(grep '^LOADED' <<<"$output" || echo "$output")"
grep -Fxq "LOADED $(cd "$lib" && pwd -P)/libomba_vkt$suffix.so.1" <<<"$output"
