# SPDX-FileCopyrightText: 2027 The OrvQt developers
# SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

# The API reference: `cmake --build DIR --target docs` (./dev docs) writes DIR/docs/html and
# DIR/docs/orvqt.qch from the installed headers and docs/, and fails on any warning of
# Doxygen, an undocumented public or protected member among them.
find_package(Doxygen REQUIRED)
# Debian's qhelpgenerator-qt5 puts it beside Qt's other tools, outside the PATH
get_target_property(qmake ${ORVQT_QT}::qmake IMPORTED_LOCATION)
get_filename_component(qt_bin_dir "${qmake}" DIRECTORY)
find_program(ORVQT_QHELPGENERATOR NAMES qhelpgenerator qhelpgenerator-qt5
    HINTS ${qt_bin_dir} /usr/lib/qt5/bin /usr/lib/qt6/bin /usr/lib/qt6/libexec)
if(NOT ORVQT_QHELPGENERATOR)
    message(FATAL_ERROR "The Qt help file needs qhelpgenerator (Debian: qhelpgenerator-qt5)")
endif()

set(ORVQT_DOCS_DIR ${PROJECT_BINARY_DIR}/docs)
set(ORVQT_DOCS_INPUT "")
foreach(header ${ORVQT_PUBLIC_HEADERS})
    string(APPEND ORVQT_DOCS_INPUT " \"${PROJECT_SOURCE_DIR}/orv/${header}\"")
endforeach()
string(APPEND ORVQT_DOCS_INPUT " \"${ORVQT_VERSION_HEADER}\"")
file(GLOB pages ${PROJECT_SOURCE_DIR}/docs/*.md)
foreach(page ${pages})
    string(APPEND ORVQT_DOCS_INPUT " \"${page}\"")
endforeach()
string(REPLACE "." "" ORVQT_VERSION_DIGITS ${PROJECT_VERSION})
configure_file(${PROJECT_SOURCE_DIR}/docs/Doxyfile.in ${ORVQT_DOCS_DIR}/Doxyfile @ONLY)

add_custom_target(docs
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${ORVQT_DOCS_DIR}/html ${ORVQT_DOCS_DIR}/orvqt.qch
        ${ORVQT_DOCS_DIR}/warnings.log
    COMMAND ${DOXYGEN_EXECUTABLE} ${ORVQT_DOCS_DIR}/Doxyfile
    COMMAND ${CMAKE_COMMAND} -DDOCS_DIR=${ORVQT_DOCS_DIR} -P ${PROJECT_SOURCE_DIR}/cmake/check_docs.cmake
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    COMMENT "API reference in ${ORVQT_DOCS_DIR}"
    VERBATIM)
