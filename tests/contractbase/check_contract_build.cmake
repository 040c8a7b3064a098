# SPDX-FileCopyrightText: 2027 The OrvQt developers
# SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

# Builds the host libraries of this folder and installs them, builds the library on them
# through ORVQT_HOST_TARGETS_FILE, written as the README writes it, with its tests of the
# dialogs, and runs those tests. The host gives the library its three libraries and the base
# window's header, and no other header.
cmake_policy(VERSION 3.16)
set(host_prefix ${WORK_DIR}/host)

function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "failed: ${ARGN}\n${out}\n${err}")
    endif()
endfunction()

run(${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK_DIR}/host-build -G ${GENERATOR}
    -DCMAKE_CXX_COMPILER=${CXX_COMPILER} -DCMAKE_BUILD_TYPE=Debug -DHOST_QT=${QT_MAJOR}
    -DORVQT_SOURCE_DIR=${ORVQT_SOURCE_DIR} -DCMAKE_INSTALL_PREFIX=${host_prefix})
file(REMOVE_RECURSE ${host_prefix})
run(${CMAKE_COMMAND} --build ${WORK_DIR}/host-build --target install)
file(GLOB_RECURSE host_headers RELATIVE ${host_prefix}/include ${host_prefix}/include/*)
if(NOT host_headers STREQUAL "host/AttributesSelectionDialog.h")
    message(FATAL_ERROR "the host's include folder holds more than the base window's header: ${host_headers}")
endif()

# the README's targets file, with the host's folder in place of /opt/host
set(targets_file ${WORK_DIR}/host-targets.cmake)
string(CONCAT targets [=[
# host-targets.cmake
foreach(lib PimLowLevel Kast HostGui)
    add_library(Host::${lib} SHARED IMPORTED)
    set_target_properties(Host::${lib} PROPERTIES
        IMPORTED_LOCATION /opt/host/lib/lib${lib}.so.1
        INTERFACE_INCLUDE_DIRECTORIES /opt/host/include)   # holds host/AttributesSelectionDialog.h
endforeach()
set_property(TARGET Host::HostGui PROPERTY INTERFACE_LINK_LIBRARIES Qt5::Widgets)
]=])
string(REPLACE "/opt/host" "${host_prefix}" targets "${targets}")
string(REPLACE "Qt5::" "Qt${QT_MAJOR}::" targets "${targets}")
file(WRITE ${targets_file} "${targets}")

run(${CMAKE_COMMAND} -S ${ORVQT_SOURCE_DIR} -B ${WORK_DIR}/build -G ${GENERATOR}
    -DCMAKE_CXX_COMPILER=${CXX_COMPILER} -DCMAKE_BUILD_TYPE=Debug
    -DORVQT_QT_MAJOR_VERSION=${QT_MAJOR} -DORVQT_HOST_TARGETS_FILE=${targets_file}
    -DORVQT_BUILD_TESTS=ON -DORVQT_SINGLE_BYTE_LOCALE=${SINGLE_BYTE_LOCALE})
run(${CMAKE_COMMAND} --build ${WORK_DIR}/build)
execute_process(COMMAND ${CTEST_COMMAND} --output-on-failure -j 4
    WORKING_DIRECTORY ${WORK_DIR}/build RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "the dialogs' tests fail on the contract's base window")
endif()

# Linked on a window that lacks a member the dialogs call, the library fails to link. The link
# of the library above, taken from the build and pointed at that window.
if(GENERATOR STREQUAL "Ninja")
    execute_process(COMMAND ${MAKE_PROGRAM} -C ${WORK_DIR}/build -t commands orv_qt
        RESULT_VARIABLE result OUTPUT_VARIABLE commands)
    string(REGEX MATCH "[^\n]*-o orv/liborv_qt[^\n]*" link "${commands}")
    if(NOT result EQUAL 0 OR NOT link MATCHES "libHostGui\\.so")
        message(FATAL_ERROR "no link of the library among the build's commands:\n${commands}")
    endif()
    string(REPLACE "libHostGui.so" "libHostGuiLacking.so" link "${link}")
    string(REGEX REPLACE "-o orv/liborv_qt[^ ]*" "-o ${WORK_DIR}/liborv_qt_lacking.so" link "${link}")
    execute_process(COMMAND sh -c "${link}" WORKING_DIRECTORY ${WORK_DIR}/build
        RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(result EQUAL 0 OR NOT "${out}${err}" MATCHES "AttributesSelectionDialog::editCurrentItem")
        message(FATAL_ERROR "the library links on a window without editCurrentItem:\n${link}\n${out}${err}")
    endif()
endif()

# installed as a default install is: the library and its package, no stand-in
file(REMOVE_RECURSE ${WORK_DIR}/prefix)
run(${CMAKE_COMMAND} --install ${WORK_DIR}/build --prefix ${WORK_DIR}/prefix)
file(GLOB_RECURSE installed RELATIVE ${WORK_DIR}/prefix ${WORK_DIR}/prefix/*)
foreach(file ${installed})
    if(file MATCHES "(libPimLowLevel|libKast|libHostGui|/host/)")
        message(FATAL_ERROR "installed with the host's libraries: ${file}")
    endif()
endforeach()
if(NOT installed MATCHES "OrvQt6?Targets.cmake" OR NOT installed MATCHES "liborv_qt6?\\.so")
    message(FATAL_ERROR "the library or its package is not installed: ${installed}")
endif()
