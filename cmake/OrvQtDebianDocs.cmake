# SPDX-FileCopyrightText: 2027 The OrvQt developers
# SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary
#
# Run by CPack (CPACK_PRE_BUILD_SCRIPTS) once the components lie in their staging folders: puts
# in each Debian package the two files Debian asks of every package, in /usr/share/doc/<package>/:
# copyright, LICENSE in Debian's machine-readable format, and changelog.Debian.gz, the
# project's cmake/debian/changelog compressed as Debian wants it (gzip -9n: no name, no time).
# Written here rather than installed, so that an install outside a package holds neither.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
    return()
endif()

# the licence's text as a paragraph of the copyright file: lines indented, empty ones " ."
file(READ "${CPACK_ORVQT_LICENSE_FILE}" licence)
string(REGEX REPLACE "\n+$" "" licence "${licence}")
string(REPLACE "\n" "\n " licence " ${licence}")
# (twice: two empty lines in a row share the newline between them)
string(REGEX REPLACE "\n \n" "\n .\n" licence "${licence}")
string(REGEX REPLACE "\n \n" "\n .\n" licence "${licence}")
set(copyright "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: OrvQt

Files: *
Copyright: 2027 The OrvQt developers
License: LicenseRef-OrvQt-Proprietary
${licence}
")

find_program(gzip gzip REQUIRED)
foreach(component ${CPACK_COMPONENTS_ALL})
    string(TOUPPER ${component} upper)
    set(package ${CPACK_DEBIAN_${upper}_PACKAGE_NAME})
    set(doc "${CPACK_TEMPORARY_DIRECTORY}/${component}/usr/share/doc/${package}")
    file(MAKE_DIRECTORY "${doc}")
    file(WRITE "${doc}/copyright" "${copyright}")
    execute_process(COMMAND ${gzip} -9nc "${CPACK_ORVQT_CHANGELOG_FILE}"
        OUTPUT_FILE "${doc}/changelog.Debian.gz" RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "gzip failed on ${CPACK_ORVQT_CHANGELOG_FILE}")
    endif()
endforeach()
