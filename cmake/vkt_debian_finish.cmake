# SPDX-License-Identifier: BSD-3-Clause
# Run by cpack after it has made the Debian packages (CPACK_POST_BUILD_SCRIPTS);
# it finishes each package as Debian's own tools would:
#  - a package whose maintainer scripts CPack wrote to call ldconfig gets the
#    trigger "activate-noawait ldconfig" in their place, with which Debian
#    runs ldconfig once after all packages of a run are unpacked or removed;
#  - a -dbgsym package gets its md5sums (CPack's list names the files by
#    their paths in its staging folder) and, as its doc folder, a link to
#    the folder of the package whose debugging information it holds.
# A changed package is rebuilt from its unpacked form, owned by root.

find_program(VKT_DPKG_DEB dpkg-deb REQUIRED)
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    if(NOT package MATCHES "\\.d?deb$")
        continue()
    endif()
    set(tree ${package}.tree)
    file(REMOVE_RECURSE ${tree})
    execute_process(COMMAND ${VKT_DPKG_DEB} -R ${package} ${tree} COMMAND_ERROR_IS_FATAL ANY)
    set(changed FALSE)
    foreach(script IN ITEMS postinst postrm)
        if(EXISTS ${tree}/DEBIAN/${script})
            file(READ ${tree}/DEBIAN/${script} text)
            if(text MATCHES "ldconfig")
                file(REMOVE ${tree}/DEBIAN/${script})
                file(WRITE ${tree}/DEBIAN/triggers "activate-noawait ldconfig\n")
                set(changed TRUE)
            endif()
        endif()
    endforeach()
    execute_process(COMMAND ${VKT_DPKG_DEB} -f ${package} Package OUTPUT_VARIABLE name OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(name MATCHES "^(.*)-dbgsym$")
        file(MAKE_DIRECTORY ${tree}/usr/share/doc)
        file(CREATE_LINK ${CMAKE_MATCH_1} ${tree}/usr/share/doc/${name} SYMBOLIC)
        file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${tree} ${tree}/usr/*)
        list(SORT files)
        set(sums "")
        foreach(file IN LISTS files)
            if(NOT IS_SYMLINK ${tree}/${file})
                file(MD5 ${tree}/${file} sum)
                string(APPEND sums "${sum}  ${file}\n")
            endif()
        endforeach()
        file(WRITE ${tree}/DEBIAN/md5sums "${sums}")
        set(changed TRUE)
    endif()
    if(changed)
        file(GLOB controls ${tree}/DEBIAN/*)
        file(CHMOD ${controls} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
        execute_process(COMMAND ${VKT_DPKG_DEB} --root-owner-group -Zxz -b ${tree} ${package}
            OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
    endif()
    file(REMOVE_RECURSE ${tree})
endforeach()
