# SPDX-License-Identifier: BSD-3-Clause
# The ways to install besides the CMake package: a pkg-config file and a
# Debian package, made in the build folder with `cpack -G DEB`.
#
# VKT_PACKAGE_NAME names what a build installs as one package: the pkg-config
# file (VKT_PACKAGE_NAME.pc) and the Debian package (its name with "-" for
# "_", as Debian's names have no "_"). The Qt major of the build chooses the
# Debian packages that it recommends.

if(NOT DEFINED VKT_PACKAGE_NAME)
    set(VKT_PACKAGE_NAME omba_vkt)
endif()
if(NOT DEFINED VKT_QT_MAJOR)
    set(VKT_QT_MAJOR 5)
endif()
# The folder of pkgIndex.tcl under the prefix.
if(NOT DEFINED VKT_INSTALL_TCLDIR)
    set(VKT_INSTALL_TCLDIR ${CMAKE_INSTALL_LIBDIR}/${VKT_PACKAGE_NAME})
endif()
# The folder of the headers under the prefix.
if(NOT DEFINED VKT_INSTALL_INCLUDEDIR)
    set(VKT_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR})
endif()

# ---------------------------------------------------------------------------
# pkg-config: <libdir>/pkgconfig/VKT_PACKAGE_NAME.pc

if(VKT_QT_MAJOR EQUAL 6)
    set(VKT_PC_REQUIRES "Qt6Widgets >= 6.4, tinyxml2, tcl8.6")
else()
    set(VKT_PC_REQUIRES "Qt5Widgets >= 5.15, tinyxml2, tcl8.6")
endif()
set(VKT_PC_QT_MAJOR ${VKT_QT_MAJOR})
# Debian's Qt is built with reduced relocations (-Bsymbolic-functions): a
# host compiled as a position-independent executable (-fPIE, the default)
# gets copies of Qt's data, such as a class's staticMetaObject, that Qt
# itself does not use, and crashes. Qt 5's headers refuse such code, Qt 6's
# do not; neither's pkg-config files say so.
set(VKT_PC_EXTRA_CFLAGS " -fPIC")
# From <libdir>/pkgconfig back to the prefix: ../.. for lib, ../../.. for
# lib/<multiarch>.
file(RELATIVE_PATH VKT_PC_PREFIX_FROM_PC_DIR "/prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/prefix")
string(REGEX REPLACE "/$" "" VKT_PC_PREFIX_FROM_PC_DIR "${VKT_PC_PREFIX_FROM_PC_DIR}")
# Two steps: the variables first, then the library names of the targets.
configure_file(${CMAKE_CURRENT_LIST_DIR}/vkt_package.pc.in
    ${PROJECT_BINARY_DIR}/pkgconfig/${VKT_PACKAGE_NAME}.pc.in @ONLY)
file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/pkgconfig/${VKT_PACKAGE_NAME}.pc
    INPUT ${PROJECT_BINARY_DIR}/pkgconfig/${VKT_PACKAGE_NAME}.pc.in)
install(FILES ${PROJECT_BINARY_DIR}/pkgconfig/${VKT_PACKAGE_NAME}.pc
    DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT development)

# The Debian packages only where asked for (VKT_CPACK; off inside another
# project, whose own cpack would otherwise make them).
if(DEFINED VKT_CPACK AND NOT VKT_CPACK)
    return()
endif()

# ---------------------------------------------------------------------------
# Debian packages: `cpack -G DEB` in the build folder writes one package per
# install component, as a Debian maintainer splits a library:
#   runtime      lib<name><major> (libomba-vkt1; built with Qt 6
#                libomba-vkt-qt6-1): the libraries of the SONAMEs, the
#                private libraries that only the host layer loads, the Tcl
#                package index, the translations
#   development  lib<name>-dev: headers, the CMake and pkg-config files and
#                the links of the unversioned names
#   tools        <name>-tools: vkt_host, vkt_lint, the examples, the schema
# and, for each package with programs or libraries, a -dbgsym package
# (.ddeb) with their debugging information. The names of the Qt 6 build
# carry "-qt6", so that both majors install side by side.

string(REPLACE "_" "-" VKT_DEBIAN_PACKAGE_NAME "${VKT_PACKAGE_NAME}")
# A library's package is named after its SONAME, lib<name>.so.<major>; a
# "-" parts a name that ends in a digit from the major.
if(VKT_DEBIAN_PACKAGE_NAME MATCHES "[0-9]$")
    set(VKT_DEBIAN_RUNTIME_PACKAGE lib${VKT_DEBIAN_PACKAGE_NAME}-${PROJECT_VERSION_MAJOR})
else()
    set(VKT_DEBIAN_RUNTIME_PACKAGE lib${VKT_DEBIAN_PACKAGE_NAME}${PROJECT_VERSION_MAJOR})
endif()
set(VKT_DEBIAN_DEV_PACKAGE lib${VKT_DEBIAN_PACKAGE_NAME}-dev)
set(VKT_DEBIAN_TOOLS_PACKAGE ${VKT_DEBIAN_PACKAGE_NAME}-tools)
# The Debian revision of the packages: a package of upstream's version
# 1.0.0 made by its own build is revision 1.
set(VKT_DEBIAN_REVISION 1)
set(VKT_DEBIAN_VERSION ${PROJECT_VERSION}-${VKT_DEBIAN_REVISION})

# What a build against the package needs (the development files of the
# libraries that the CMake and pkg-config files require) and what vkt_host
# --lang uses (Qt's own translations).
if(VKT_QT_MAJOR EQUAL 6)
    set(VKT_DEBIAN_QT_DEV qt6-base-dev)
    set(VKT_DEBIAN_QT_TRANSLATIONS qt6-translations-l10n)
else()
    set(VKT_DEBIAN_QT_DEV qtbase5-dev)
    set(VKT_DEBIAN_QT_TRANSLATIONS qttranslations5-l10n)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${VKT_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
if(NOT CPACK_PACKAGE_CONTACT)
    set(CPACK_PACKAGE_CONTACT "omba_vkt maintainers <maintainers@omba-vkt.invalid>")
endif()
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL runtime development tools)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${VKT_DEBIAN_REVISION})
set(CPACK_DEBIAN_PACKAGE_SOURCE ${VKT_DEBIAN_PACKAGE_NAME})
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME ${VKT_DEBIAN_RUNTIME_PACKAGE})
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME ${VKT_DEBIAN_DEV_PACKAGE})
set(CPACK_DEBIAN_TOOLS_PACKAGE_NAME ${VKT_DEBIAN_TOOLS_PACKAGE})
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_TOOLS_PACKAGE_SECTION devel)
# The library package installs for several architectures at once: its
# files lie in the architecture's own folders.
set(CPACK_DEBIAN_RUNTIME_PACKAGE_MULTIARCH same)

# Depends: what dpkg-shlibdeps finds for the libraries that the programs and
# libraries load, when the package is made, from the libraries of the
# machine that builds it, so the names and versions are those of its
# release (Debian renames a library's package with its ABI, so no name
# written here would hold on every release). The private libraries of the packages link the public
# ones, which dpkg-shlibdeps finds in the build (and gives no package for:
# the relationships between the three packages are written here).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_LIBRARY_OUTPUT_DIRECTORY})
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SHLIBDEPS OFF)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "${VKT_DEBIAN_RUNTIME_PACKAGE} (= ${VKT_DEBIAN_VERSION})")
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_RECOMMENDS "${VKT_DEBIAN_QT_DEV}, libtinyxml2-dev, tcl8.6-dev, pkgconf, cmake")
# vkt_host opens the module at run time and its scripts run in tclsh8.6.
set(CPACK_DEBIAN_TOOLS_PACKAGE_DEPENDS "${VKT_DEBIAN_RUNTIME_PACKAGE} (= ${VKT_DEBIAN_VERSION}), tcl8.6")
set(CPACK_DEBIAN_TOOLS_PACKAGE_RECOMMENDS "${VKT_DEBIAN_QT_TRANSLATIONS}")
# The runtime package's libraries get a shlibs and a symbols file, so that a
# package built against them depends on it: every symbol lies in the version
# node of the release that added it (OMBA_VKT_1.0), and a node's symbols need
# that release at least.
set(VKT_DEBIAN_SHLIBS "")
set(VKT_DEBIAN_SYMBOLS "")
foreach(library IN ITEMS omba_vkt host_platform)
    set(file lib${library}${VKT_NAME_SUFFIX}.so.${PROJECT_VERSION_MAJOR})
    string(TOUPPER "${library}${VKT_NAME_SUFFIX}_${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}" node)
    string(APPEND VKT_DEBIAN_SHLIBS
        "lib${library}${VKT_NAME_SUFFIX} ${PROJECT_VERSION_MAJOR} ${VKT_DEBIAN_RUNTIME_PACKAGE} (>= ${PROJECT_VERSION})\n")
    string(APPEND VKT_DEBIAN_SYMBOLS
        "${file} ${VKT_DEBIAN_RUNTIME_PACKAGE} #MINVER#\n"
        "* Build-Depends-Package: ${VKT_DEBIAN_DEV_PACKAGE}\n"
        " (symver)${node} ${PROJECT_VERSION}\n")
endforeach()
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/debian/runtime/shlibs CONTENT "${VKT_DEBIAN_SHLIBS}")
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/debian/runtime/symbols CONTENT "${VKT_DEBIAN_SYMBOLS}")
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_EXTRA
    ${PROJECT_BINARY_DIR}/debian/runtime/shlibs ${PROJECT_BINARY_DIR}/debian/runtime/symbols)
# Stripped programs and libraries; their debugging information goes into
# the -dbgsym packages.
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
set(CPACK_DEBIAN_DEVELOPMENT_DEBUGINFO_PACKAGE OFF)

# The long descriptions, below the summaries; CPack indents their lines.
string(CONCAT CPACK_COMPONENT_RUNTIME_DESCRIPTION
    "dialogs from XML definitions for Qt ${VKT_QT_MAJOR} / Tcl 8.6 applications\n"
    "The module libomba_vkt turns XML dialog definitions into Qt dialogs whose\n"
    "values make a Tcl command; with the host's platform layer, the name picker\n"
    "and the Tcl package ::morvane::vkt.")
string(CONCAT CPACK_COMPONENT_DEVELOPMENT_DESCRIPTION
    "dialogs from XML definitions for Qt ${VKT_QT_MAJOR} / Tcl 8.6 - development files\n"
    "The headers of the module libomba_vkt and of the host's platform layer, and\n"
    "the CMake and pkg-config files with which a host application is built\n"
    "against them.")
string(CONCAT CPACK_COMPONENT_TOOLS_DESCRIPTION
    "dialogs from XML definitions for Qt ${VKT_QT_MAJOR} / Tcl 8.6 - tools\n"
    "The host application vkt_host (a tasks window, the host's Tcl interpreter\n"
    "and a console) and the definition checker vkt_lint, with the examples and\n"
    "the XML Schema of tasks files and dialog definitions.")

# Each package's doc folder holds the copyright (machine-readable, the BSD
# 3-Clause licence) and the Debian changelog, compressed without a time
# stamp.
configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/changelog.in ${PROJECT_BINARY_DIR}/debian/changelog.Debian @ONLY)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/debian/changelog.Debian.gz
    COMMAND gzip -n -9 -c ${PROJECT_BINARY_DIR}/debian/changelog.Debian > ${PROJECT_BINARY_DIR}/debian/changelog.Debian.gz
    DEPENDS ${PROJECT_BINARY_DIR}/debian/changelog.Debian)
add_custom_target(vkt_debian_changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/debian/changelog.Debian.gz)

# lintian's overrides, each with its reason above it.
set(VKT_LIBC_REASON
    "# The library calls no function of the C library itself: what it needs of it\n"
    "# comes through libstdc++, Qt and the host layer, and the linker leaves out\n"
    "# what is not used.\n")
set(VKT_UPLOAD_REASON
    "# The packages are made by the project's own build, not uploaded to Debian:\n"
    "# their first release closes no Debian bug.\n")
string(CONCAT VKT_RUNTIME_OVERRIDES ${VKT_UPLOAD_REASON} "${VKT_DEBIAN_RUNTIME_PACKAGE}: initial-upload-closes-no-bugs\n"
    ${VKT_LIBC_REASON}
    "${VKT_DEBIAN_RUNTIME_PACKAGE}: library-not-linked-against-libc "
    "[usr/lib/*/${VKT_PACKAGE_NAME}/liblom_stev${VKT_NAME_SUFFIX}.so]\n")
string(CONCAT VKT_TOOLS_OVERRIDES ${VKT_LIBC_REASON}
    "${VKT_DEBIAN_TOOLS_PACKAGE}: library-not-linked-against-libc "
    "[usr/lib/*/${VKT_PACKAGE_NAME}/libvkt_host_bridge${VKT_NAME_SUFFIX}.so]\n"
    "# The programs describe their options with --help; they have no manual pages\n"
    "# yet.\n"
    "${VKT_DEBIAN_TOOLS_PACKAGE}: no-manual-page [usr/bin/vkt_host${VKT_NAME_SUFFIX}]\n"
    "${VKT_DEBIAN_TOOLS_PACKAGE}: no-manual-page [usr/bin/vkt_lint${VKT_NAME_SUFFIX}]\n"
    ${VKT_UPLOAD_REASON} "${VKT_DEBIAN_TOOLS_PACKAGE}: initial-upload-closes-no-bugs\n")
string(CONCAT VKT_DEVELOPMENT_OVERRIDES ${VKT_UPLOAD_REASON}
    "${VKT_DEBIAN_DEV_PACKAGE}: initial-upload-closes-no-bugs\n")
string(APPEND VKT_DEVELOPMENT_OVERRIDES
    "# Debian's Qt is built with reduced relocations: a host compiled without\n"
    "# -fPIC gets copies of Qt's data that Qt does not use, and crashes (Qt 5's\n"
    "# headers refuse to compile it). Qt's own pkg-config files do not say so; a\n"
    "# host built with this file's flags alone needs it.\n"
    "${VKT_DEBIAN_DEV_PACKAGE}: pkg-config-bad-directive -fPIC "
    "[usr/lib/*/pkgconfig/${VKT_PACKAGE_NAME}.pc]\n")
foreach(component IN ITEMS runtime development tools)
    string(TOUPPER ${component} upper)
    set(package ${CPACK_DEBIAN_${upper}_PACKAGE_NAME})
    install(FILES ${CMAKE_CURRENT_LIST_DIR}/debian/copyright ${PROJECT_BINARY_DIR}/debian/changelog.Debian.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${component})
    if(VKT_${upper}_OVERRIDES)
        file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/debian/lintian/${package} CONTENT "${VKT_${upper}_OVERRIDES}")
        install(FILES ${PROJECT_BINARY_DIR}/debian/lintian/${package}
            DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides COMPONENT ${component})
    endif()
endforeach()
# CPack's own maintainer scripts of a library package call ldconfig; Debian
# runs ldconfig once for all packages through its trigger instead. The
# script run after the packages are made puts the trigger in their place
# and completes the -dbgsym packages.
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/vkt_debian_finish.cmake)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build[^/]*/")
include(CPack)
