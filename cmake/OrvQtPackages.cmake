# SPDX-FileCopyrightText: 2027 The OrvQt developers
# SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

# The library for build systems other than CMake (a qmake module and a pkg-config file), and
# its Debian packages: liborv-qt1 (Runtime) and liborv-qt-dev (Devel), liborv-qt6-1 and
# liborv-qt6-dev for the Qt 6 build, which install side by side.

# qmake finds the module among Qt's own, in its mkspecs/modules folder, or below a folder of
# QMAKEPATH; with the prefix /usr on Debian the default is Qt's own folder.
set(ORVQT_INSTALL_MKSPECSDIR ${CMAKE_INSTALL_LIBDIR}/qt${ORVQT_QT_MAJOR_VERSION}/mkspecs/modules
    CACHE STRING "Folder of the qmake module qt_OrvQt.pri, relative to the prefix")
set(ORVQT_INSTALL_PKGCONFIGDIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig
    CACHE STRING "Folder of the pkg-config file, relative to the prefix")

# Both files find the prefix from their own place, so an install moved elsewhere (or made with
# cmake --install --prefix) stays whole.
file(RELATIVE_PATH ORVQT_PC_PREFIX_FROM_PCDIR /prefix/${ORVQT_INSTALL_PKGCONFIGDIR} /prefix)
file(RELATIVE_PATH ORVQT_PRI_PREFIX_FROM_PRIDIR /prefix/${ORVQT_INSTALL_MKSPECSDIR} /prefix)
string(REGEX REPLACE "/$" "" ORVQT_PC_PREFIX_FROM_PCDIR ${ORVQT_PC_PREFIX_FROM_PCDIR})
string(REGEX REPLACE "/$" "" ORVQT_PRI_PREFIX_FROM_PRIDIR ${ORVQT_PRI_PREFIX_FROM_PRIDIR})
# a host built against an instrumented library loads the sanitizer runtime first
set(ORVQT_SANITIZE_LINK_FLAGS "")
if(ORVQT_SANITIZE)
    set(ORVQT_SANITIZE_LINK_FLAGS " -fsanitize=${ORVQT_SANITIZERS}")
endif()
if(NOT ORVQT_INSTALL)
    return()
endif()
configure_file(cmake/orv_qt.pc.in ${PROJECT_BINARY_DIR}/${ORVQT_LIBRARY_NAME}.pc @ONLY)
configure_file(cmake/qt_OrvQt.pri.in ${PROJECT_BINARY_DIR}/qt_OrvQt.pri @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/${ORVQT_LIBRARY_NAME}.pc
    DESTINATION ${ORVQT_INSTALL_PKGCONFIGDIR} COMPONENT Devel)
install(FILES ${PROJECT_BINARY_DIR}/qt_OrvQt.pri
    DESTINATION ${ORVQT_INSTALL_MKSPECSDIR} COMPONENT Devel)

# ./dev package: one .deb per component, configured with the prefix /usr. Inside a host's
# project, CPack is the host's to set up.
if(NOT ORVQT_TOP_LEVEL)
    return()
endif()
if(ORVQT_QT_MAJOR_VERSION STREQUAL "6")
    set(ORVQT_DEB_NAME liborv-qt6)
    set(ORVQT_DEB_RUNTIME liborv-qt6-${PROJECT_VERSION_MAJOR})
    set(ORVQT_DEB_QT_RUNTIME "libqt6core6 (>= 6.4), libqt6gui6 (>= 6.4), libqt6widgets6 (>= 6.4)")
    set(ORVQT_DEB_QT_DEVEL "qt6-base-dev (>= 6.4)")
else()
    set(ORVQT_DEB_NAME liborv-qt)
    set(ORVQT_DEB_RUNTIME liborv-qt${PROJECT_VERSION_MAJOR})
    set(ORVQT_DEB_QT_RUNTIME "libqt5core5a (>= 5.15), libqt5gui5 (>= 5.15), libqt5widgets5 (>= 5.15)")
    set(ORVQT_DEB_QT_DEVEL "qtbase5-dev (>= 5.15)")
endif()
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${ORVQT_DEB_NAME})
set(CPACK_PACKAGE_VENDOR "OrvQt")
set(ORVQT_PACKAGE_MAINTAINER "OrvQt developers" CACHE STRING "Maintainer field of the Debian packages")
set(CPACK_PACKAGE_CONTACT ${ORVQT_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "attribute filter and assign dialogs for Qt ${ORVQT_QT_MAJOR_VERSION} hosts")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/packages)
set(CPACK_COMPONENTS_ALL Runtime Devel)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME ${ORVQT_DEB_RUNTIME})
set(CPACK_DEBIAN_DEVEL_PACKAGE_NAME ${ORVQT_DEB_NAME}-dev)
set(CPACK_DEBIAN_DEVEL_PACKAGE_SECTION libdevel)
# The host's own libraries, which the library loads beside Qt, come with the host and with no
# Debian package, so the dependencies are named here rather than found by dpkg-shlibdeps.
set(CPACK_DEBIAN_RUNTIME_PACKAGE_DEPENDS "libc6, libstdc++6, ${ORVQT_DEB_QT_RUNTIME}")
set(CPACK_DEBIAN_DEVEL_PACKAGE_DEPENDS "${ORVQT_DEB_RUNTIME} (= ${PROJECT_VERSION}), ${ORVQT_DEB_QT_DEVEL}")
set(CPACK_COMPONENT_RUNTIME_DESCRIPTION
    "the shared library that a host application built with Qt ${ORVQT_QT_MAJOR_VERSION} loads")
set(CPACK_COMPONENT_DEVEL_DESCRIPTION
    "headers, CMake package, qmake module and pkg-config file for building hosts")
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# copyright and changelog.Debian.gz in each package (cmake/OrvQtDebianDocs.cmake)
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/OrvQtDebianDocs.cmake)
set(CPACK_ORVQT_LICENSE_FILE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_ORVQT_CHANGELOG_FILE ${PROJECT_SOURCE_DIR}/cmake/debian/changelog)
include(CPack)
