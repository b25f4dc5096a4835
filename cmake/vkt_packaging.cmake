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
# From <libdir>/pkgconfig back to the prefix: ../.. for lib, ../../.. for
# lib/<multiarch>.
file(RELATIVE_PATH VKT_PC_PREFIX_FROM_PC_DIR "/prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/prefix")
string(REGEX REPLACE "/$" "" VKT_PC_PREFIX_FROM_PC_DIR "${VKT_PC_PREFIX_FROM_PC_DIR}")
# Two steps: the variables first, then the library names of the targets.
configure_file(${CMAKE_CURRENT_LIST_DIR}/vkt_package.pc.in
    ${CMAKE_BINARY_DIR}/pkgconfig/${VKT_PACKAGE_NAME}.pc.in @ONLY)
file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/pkgconfig/${VKT_PACKAGE_NAME}.pc
    INPUT ${CMAKE_BINARY_DIR}/pkgconfig/${VKT_PACKAGE_NAME}.pc.in)
install(FILES ${CMAKE_BINARY_DIR}/pkgconfig/${VKT_PACKAGE_NAME}.pc
    DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

# ---------------------------------------------------------------------------
# Debian package: `cpack -G DEB` in the build folder writes
# <name>_<version>_<architecture>.deb with everything that `cmake --install`
# installs, under /usr.

string(REPLACE "_" "-" VKT_DEBIAN_PACKAGE_NAME "${VKT_PACKAGE_NAME}")

# What the programs and libraries load: dpkg-shlibdeps computes it when the
# package is made, from the libraries of the machine that builds it, so the
# names and versions are those of its release (Debian renames a library's
# package with its ABI, so no name written here would hold on every
# release). The package's own libraries, which its programs load, are
# looked up in the package itself.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS "${CMAKE_INSTALL_LIBDIR}")
if(VKT_QT_MAJOR EQUAL 6)
    set(VKT_DEBIAN_QT_DEV qt6-base-dev)
    set(VKT_DEBIAN_QT_TRANSLATIONS qt6-translations-l10n)
else()
    set(VKT_DEBIAN_QT_DEV qtbase5-dev)
    set(VKT_DEBIAN_QT_TRANSLATIONS qttranslations5-l10n)
endif()
# The CMake and pkg-config files need the development files of the same
# libraries, and vkt_host --lang Qt's own translations; a host that only
# runs does without them.
set(VKT_DEBIAN_RECOMMENDS "${VKT_DEBIAN_QT_DEV}, libtinyxml2-dev, tcl8.6-dev, ${VKT_DEBIAN_QT_TRANSLATIONS}")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${VKT_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "dialogs from XML definitions for Qt ${VKT_QT_MAJOR} / Tcl 8.6 applications")
if(NOT CPACK_PACKAGE_CONTACT)
    set(CPACK_PACKAGE_CONTACT "omba_vkt maintainers <maintainers@omba-vkt.invalid>")
endif()
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_NAME ${VKT_DEBIAN_PACKAGE_NAME})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Shlibs:
# the package's own libraries get a shlibs file, so that
# a package built against them depends on this one, and ldconfig triggers.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "${VKT_DEBIAN_RECOMMENDS}")
# The long description, below the summary; CPack indents its lines.
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "The module libomba_vkt turns XML dialog definitions into Qt dialogs whose\n"
    "values make a Tcl command; with the host's platform layer, the name\n"
    "picker, the Tcl package ::morvane::vkt, the host application vkt_host,\n"
    "the definition checker vkt_lint, headers, CMake and pkg-config files.")
# The copyright (machine-readable, the BSD 3-Clause licence) and the Debian
# changelog, compressed without a time stamp, in the package's doc folder.
set(VKT_DEBIAN_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/${VKT_DEBIAN_PACKAGE_NAME})
configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/changelog.in ${CMAKE_BINARY_DIR}/debian/changelog.Debian @ONLY)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/debian/changelog.Debian.gz
    COMMAND gzip -n -9 -c ${CMAKE_BINARY_DIR}/debian/changelog.Debian > ${CMAKE_BINARY_DIR}/debian/changelog.Debian.gz
    DEPENDS ${CMAKE_BINARY_DIR}/debian/changelog.Debian)
add_custom_target(vkt_debian_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/debian/changelog.Debian.gz)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/debian/copyright ${CMAKE_BINARY_DIR}/debian/changelog.Debian.gz
    DESTINATION ${VKT_DEBIAN_DOC_DIR})
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build[^/]*/")
include(CPack)
