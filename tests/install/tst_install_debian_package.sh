#!/usr/bin/env bash
# The Debian package of the build, as `cpack -G DEB` makes it: its files lie
# where a Debian user expects them, it declares the packages of every
# library that its programs and libraries load and of every development
# file that its CMake and pkg-config files require, and unpacked into a
# temporary root (dpkg-deb -x) it serves a consumer built with CMake and
# one built with pkg-config, its programs and its Tcl package.
# Usage: tst_install_debian_package.sh BUILD_DIR SOURCE_DIR PACKAGE_NAME LIBDIR [QT_MAJOR]
#   PACKAGE_NAME  the build's package name (omba_vkt, omba_vkt_qt6 built with
#                 Qt 6); the Debian package's name is the same with "-" for "_"
#   LIBDIR        the library folder under the prefix (lib)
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

cpack -G DEB -B "$work/deb" --config "$build/CPackConfig.cmake" >/dev/null
debs=("$work"/deb/*.deb)
[ "${#debs[@]}" -eq 1 ]
deb=${debs[0]}
echo "${deb#"$work"/deb/}"
dpkg-deb -I "$deb" >"$work/info"
field() { dpkg-deb -f "$deb" "$1"; }
debian_name=${name//_/-}
[ "$(field Package)" = "$debian_name" ]
[ "$(field Version)" = "1.0.0" ]
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ]
sed -n '/^ Depends:/p; /^ Recommends:/p' "$work/info"

root=$work/root
dpkg-deb -x "$deb" "$root"
lib=$root/usr/$libdir

# Where the files lie.
status=0
for file in "usr/$libdir/lib$name.so" "usr/$libdir/libhost_platform$suffix.so" "usr/$libdir/liblom_stev$suffix.so" \
            "$include/omba/vkt/vkt_manager.h" "$include/host/wexl.h" \
            "usr/$libdir/cmake/$name/${name}Config.cmake" "usr/$libdir/pkgconfig/$name.pc" \
            "usr/lib/tcltk/$(gcc -print-multiarch)/$name/pkgIndex.tcl" "usr/share/$name/translations/omba_vkt_fr.qm" \
            "usr/bin/vkt_host$suffix" "usr/bin/vkt_lint$suffix"; do
    if [ ! -f "$root/$file" ]; then
        echo "missing from the package: /$file"
        status=1
    fi
done
outside=$(cd "$root" && find . -mindepth 1 -maxdepth 1 ! -name usr)
if [ -n "$outside" ]; then
    echo "outside /usr: $outside"
    status=1
fi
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
names_of() { field "$1" | tr ',|' '\n\n' | sed 's/(.*)//; s/^ *//; s/ *$//' | grep -v '^$' || true; }
declared_depends=$(names_of Depends)
declared_any=$(printf '%s\n%s\n' "$declared_depends" "$(names_of Recommends)")

# Every library that a program or library of the package loads is either
# in the package or in a package that it depends on.
multiarch=$(gcc -print-multiarch)
shipped=$(find "$root" -name '*.so*' -printf '%f\n')
mapfile -t elves < <(find "$root" -type f \( -name '*.so' -o -path '*/bin/*' \))
for elf in "${elves[@]}"; do
    for soname in $(readelf -d "$elf" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
        if grep -qxF "$soname" <<<"$shipped"; then
            continue
        fi
        if ! package=$(owner "/usr/lib/$multiarch/$soname" "/lib/$multiarch/$soname" "/lib64/$soname"); then
            echo "${elf#"$root"}: no package of this machine has $soname"
            status=1
        elif ! grep -qxF "$package" <<<"$declared_depends"; then
            echo "${elf#"$root"}: loads $soname of $package, which Depends does not name"
            status=1
        fi
    done
done
# Every pkg-config module that the package's file requires comes from a
# package that it depends on or recommends.
export PKG_CONFIG_PATH=$lib/pkgconfig
for module in $(pkg-config --print-requires "$name" | awk '{print $1}'); do
    pc=$(pkg-config --path "$module")
    if ! package=$(owner "$pc"); then
        echo "$name.pc: requires $module, of no package of this machine"
        status=1
    elif ! grep -qxF "$package" <<<"$declared_any"; then
        echo "$name.pc: requires $module of $package, which neither Depends nor Recommends names"
        status=1
    fi
done
[ "$status" -eq 0 ]

expected="Qt $major: export_data -file \"out.txt\" -format csv"

# A consumer built with CMake against the unpacked package.
cmake -S "$source/tests/install/consumer" -B "$work/cmake_consumer" \
      -DCMAKE_PREFIX_PATH="$root/usr" -DVKT_PACKAGE="$name" -DCMAKE_CXX_STANDARD=14 >/dev/null
cmake --build "$work/cmake_consumer" >/dev/null
output=$(env -u LD_LIBRARY_PATH QT_QPA_PLATFORM=offscreen "$work/cmake_consumer/vkt_consumer")
echo "CMake consumer: $output"
[ "$output" = "$expected" ]

# The same consumer built with pkg-config alone.
read -ra flags < <(pkg-config --cflags --libs "$name")
"${CXX:-c++}" -std=c++17 -o "$work/pkg_config_consumer" "$source/tests/install/consumer/main.cpp" \
    "${flags[@]}" -Wl,-rpath,"$(pkg-config --variable=libdir "$name")"
output=$(env -u LD_LIBRARY_PATH QT_QPA_PLATFORM=offscreen "$work/pkg_config_consumer")
echo "pkg-config consumer: $output"
[ "$output" = "$expected" ]

# The programs find their libraries in the package, and a plain tclsh
# finds the Tcl package in its folder.
env -u LD_LIBRARY_PATH "$root/usr/bin/vkt_lint$suffix" "$root/usr/share/$name/examples/tasks.xml"
env -u LD_LIBRARY_PATH "$root/usr/bin/vkt_host$suffix" --version
tcl_dir=$(pkg-config --variable=tcl_package_dir "$name")
version=$(echo "lappend auto_path {$tcl_dir}; puts [package require ::morvane::vkt]" |
          env -u LD_LIBRARY_PATH tclsh8.6)
echo "package require ::morvane::vkt: $version"
[ "$version" = "1.0" ]
