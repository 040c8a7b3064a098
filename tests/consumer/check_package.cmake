# SPDX-FileCopyrightText: 2027 The OrvQt developers
# SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

# Installs the build into a scratch prefix as a host developer would, then checks one thing:
#   MODE=contents   the default install: the library and its public headers only, and the
#                   library's symbols (nm -D --defined-only) only the public API of OrvQt
#   MODE=standins   a host program on the package with its HostStandIns component
#   MODE=fakehost   a host program on the package and the host's own three libraries
#   MODE=otherqt    a project on the other Qt is refused with a clear message
#   MODE=nohost     so is one that names neither the host's libraries nor the stand-ins
#   MODE=components the Runtime component holds the shared library alone, Devel the rest
#   MODE=qmake      a qmake host program (QT += orvqt) on the package and its stand-ins
#   MODE=pkgconfig  a host program with a plain makefile, on pkg-config and the stand-ins
#   MODE=doc_cmake, doc_qmake, doc_make
#                   the documentation's host on prebuilt libraries, with CMake, qmake or a
#                   plain makefile: its project file and its shell lines taken from DOC as
#                   written (between the markers <!-- snippet: NAME --> and the fence's end)
#                   and run in a scratch folder, the placeholders /opt/orvqt and /opt/host
#                   replaced by the package's and the host's prefix, and for Qt 5 the Qt 6
#                   names replaced as the documentation says
#   MODE=subdir     a host project that adds the source tree with add_subdirectory(), on the
#                   stand-ins it builds: only the library joins the host's build and install
#   MODE=subdir_host the same on the host's own three libraries, built in its project under the
#                   stand-ins' names, with the library's install asked for
cmake_policy(VERSION 3.16)
file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)

function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "failed: ${ARGN}\n${out}\n${err}")
    endif()
endfunction()

if(NOT MODE MATCHES "^subdir")
    run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})
endif()
set(include_dir ${prefix}/${INCLUDEDIR})
set(lib_dir ${prefix}/${LIBDIR})

# configures the consumer with the options given, which must fail saying `reason`
function(expect_refusal options reason)
    execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK_DIR}/build -G ${GENERATOR}
            -DCMAKE_PREFIX_PATH=${prefix} -DORVQT_PACKAGE=${PACKAGE} ${options}
        RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(result EQUAL 0 AND out MATCHES "no Qt ${OTHER_QT} on this machine")
        message("skipped: no Qt ${OTHER_QT} here to refuse")
        return()
    endif()
    if(result EQUAL 0)
        message(FATAL_ERROR "${options}: found ${PACKAGE}, which must refuse it")
    endif()
    string(REGEX REPLACE "[ \n]+" " " err "${err}")
    if(NOT err MATCHES "${reason}")
        message(FATAL_ERROR "the refusal does not say \"${reason}\":\n${err}")
    endif()
endfunction()

# configures with the options given, builds, and runs the program with the environment given
function(build_consumer options environment)
    run(${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK_DIR}/build -G ${GENERATOR}
        -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_BUILD_TYPE=Release -DORVQT_PACKAGE=${PACKAGE}
        -DQT_MAJOR=${QT_MAJOR} ${options})
    run(${CMAKE_COMMAND} --build ${WORK_DIR}/build)
    run(${CMAKE_COMMAND} -E env ${environment} ${WORK_DIR}/build/consumer)
endfunction()

# the text of the fenced block after the marker <!-- snippet: name --> in DOC, the documentation's
# placeholders replaced
function(doc_snippet name variable)
    file(READ ${DOC} text)
    set(marker "<!-- snippet: ${name} -->")
    string(FIND "${text}" "${marker}" at)
    string(FIND "${text}" "${marker}" last REVERSE)
    if(at EQUAL -1 OR NOT at EQUAL last)
        message(FATAL_ERROR "${DOC} holds no snippet '${name}', or more than one")
    endif()
    string(LENGTH "${marker}" length)
    math(EXPR at "${at} + ${length}")
    string(SUBSTRING "${text}" ${at} -1 text)
    if(NOT text MATCHES "^[ \n]*```[a-z]*\n")
        message(FATAL_ERROR "${DOC}: no fenced block right after ${marker}")
    endif()
    string(LENGTH "${CMAKE_MATCH_0}" length)
    string(SUBSTRING "${text}" ${length} -1 text)
    string(FIND "${text}" "\n```" end)
    if(end EQUAL -1)
        message(FATAL_ERROR "${DOC}: the block after ${marker} does not end")
    endif()
    math(EXPR end "${end} + 1")
    string(SUBSTRING "${text}" 0 ${end} text)
    string(REPLACE "/opt/orvqt" "${prefix}" text "${text}")
    string(REPLACE "/opt/host" "${WORK_DIR}/host" text "${text}")
    if(QT_MAJOR STREQUAL "5")
        foreach(pair "OrvQt6;OrvQt" "orv_qt6;orv_qt" "qmake6;qmake" "Qt6;Qt5" "qt6;qt5")
            list(GET pair 0 from)
            list(GET pair 1 to)
            string(REPLACE "${from}" "${to}" text "${text}")
        endforeach()
    endif()
    set(${variable} "${text}" PARENT_SCOPE)
endfunction()

# builds the documentation's host program `way`: its project file `file`, from the snippet
# named `way`, built and run by the lines of the snippet `way`-build
function(build_doc_host way file)
    set(host_prefix ${WORK_DIR}/host)
    run(${CMAKE_COMMAND} -S ${SOURCE_DIR}/fakehost -B ${WORK_DIR}/host-build -G ${GENERATOR}
        -DCMAKE_BUILD_TYPE=Release -DHOST_QT=${QT_MAJOR} -DORVQT_SOURCE_DIR=${ORVQT_SOURCE_DIR}
        -DONE_INCLUDEDIR=ON -DCMAKE_INSTALL_PREFIX=${host_prefix})
    run(${CMAKE_COMMAND} --build ${WORK_DIR}/host-build --target install)
    set(app ${WORK_DIR}/app)
    doc_snippet(${way} project)
    doc_snippet(${way}-build commands)
    file(WRITE ${app}/${file} "${project}")
    configure_file(${SOURCE_DIR}/main.cpp ${app}/main.cpp COPYONLY)
    execute_process(COMMAND sh -e -x -c "${commands}" WORKING_DIRECTORY ${app}
        RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "the documentation's ${way} host failed (${result}):\n${file}:\n${project}\n${out}\n${err}")
    endif()
endfunction()

if(MODE STREQUAL "contents")
    file(GLOB installed_libraries RELATIVE ${lib_dir} ${lib_dir}/*.so*)
    file(GLOB_RECURSE headers RELATIVE ${include_dir} ${include_dir}/*)
    if(NOT lib${LIBRARY_NAME}.so IN_LIST installed_libraries)
        message(FATAL_ERROR "no lib${LIBRARY_NAME}.so in ${lib_dir}: ${installed_libraries}")
    endif()
    if(NOT STANDINS_BY_DEFAULT)
        foreach(file ${installed_libraries} ${headers})
            if(file MATCHES "^(libPimLowLevel|libKast|libHostGui|host/)")
                message(FATAL_ERROR "a stand-in installed by default: ${file}")
            endif()
        endforeach()
        if(EXISTS ${prefix}/bin/orv-demo)
            message(FATAL_ERROR "the demo installed by default")
        endif()
    endif()
    foreach(header ${INTERNAL_HEADERS})
        if(EXISTS ${include_dir}/orv/${header})
            message(FATAL_ERROR "internal header installed: ${header}")
        endif()
    endforeach()

    # of Qt, the library loads Core, Gui and Widgets only (QRegExp's Core5Compat is the tests')
    execute_process(COMMAND readelf -d ${lib_dir}/lib${LIBRARY_NAME}.so OUTPUT_VARIABLE dynamic)
    string(REGEX MATCHALL "libQt[0-9][A-Za-z0-9]*" qt_libraries "${dynamic}")
    list(REMOVE_ITEM qt_libraries libQt${QT_MAJOR}Core libQt${QT_MAJOR}Gui libQt${QT_MAJOR}Widgets)
    if(qt_libraries)
        message(FATAL_ERROR "lib${LIBRARY_NAME}.so needs ${qt_libraries}")
    endif()

    # the public headers, whose names a symbol of the library must be among
    set(public_text "")
    foreach(header ${headers})
        if(NOT header MATCHES "^orv/")
            continue()
        endif()
        file(READ ${include_dir}/${header} text)
        string(APPEND public_text "${text}")
        string(REGEX MATCHALL "#include <host/[^>]*>" host_includes "${text}")
        foreach(include ${host_includes})
            if(NOT include STREQUAL "#include <host/AttributesSelectionDialog.h>")
                message(FATAL_ERROR "${header}: ${include}; public headers include only the base window's host header")
            endif()
        endforeach()
    endforeach()

    function(defined_symbols library variable)
        execute_process(COMMAND nm -D --defined-only -C ${library}
            RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
        if(NOT result EQUAL 0)
            message(FATAL_ERROR "nm ${library}: ${err}")
        endif()
        string(REGEX REPLACE "(^|\n)[0-9a-f]* [A-Za-z] " "\\1" out "${out}")
        string(REGEX MATCHALL "[^\n]+" symbols "${out}")
        set(${variable} "${symbols}" PARENT_SCOPE)
    endfunction()
    defined_symbols(${lib_dir}/lib${LIBRARY_NAME}.so symbols)
    set(api "")
    foreach(symbol ${symbols})
        if(symbol MATCHES "^(_edata|_end|__bss_start|_init|_fini)$")
            continue()
        endif()
        if(NOT symbol MATCHES "^((typeinfo|typeinfo name|vtable) for |(non-)?virtual thunk to )?OrvQt::([A-Za-z_0-9]+)")
            message(FATAL_ERROR "lib${LIBRARY_NAME}.so exports ${symbol}, outside namespace OrvQt")
        endif()
        set(name ${CMAKE_MATCH_4})
        string(FIND "${public_text}" "${name}" found)
        if(found EQUAL -1)
            message(FATAL_ERROR "lib${LIBRARY_NAME}.so exports ${symbol}; ${name} is in no public header")
        endif()
        list(APPEND api ${name})
    endforeach()
    foreach(name AttributesFilterDialog FeatureAttributesDialog KastAttrLWI AttrFilterLWI FeatureAttrLWI AttrItemDelegate)
        if(NOT name IN_LIST api)
            message(FATAL_ERROR "lib${LIBRARY_NAME}.so does not export OrvQt::${name}")
        endif()
    endforeach()
    # the library the tests link carries the test-only exports, so the check above has teeth
    defined_symbols(${AUTOTEST_LIBRARY} symbols)
    if(NOT symbols MATCHES "OrvQt::WildcardSearch::WildcardSearch")
        message(FATAL_ERROR "the tests' library does not export the internal classes")
    endif()
    # the files of the other build systems and the version header are installed too
    foreach(file ${INCLUDEDIR}/orv/orvqt_version.h ${PKGCONFIGDIR}/${LIBRARY_NAME}.pc
                 ${MKSPECSDIR}/qt_OrvQt.pri)
        if(NOT EXISTS ${prefix}/${file})
            message(FATAL_ERROR "not installed: ${file}")
        endif()
    endforeach()
elseif(MODE STREQUAL "components")
    # what each component installs alone, relative to its prefix
    function(component_files component variable)
        set(dir ${WORK_DIR}/${component})
        run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${dir} --component ${component})
        file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${dir} ${dir}/*)
        set(${variable} ${files} PARENT_SCOPE)
    endfunction()
    component_files(Runtime runtime)
    component_files(Devel devel)
    set(library ${LIBDIR}/lib${LIBRARY_NAME}.so)
    foreach(file ${runtime})
        if(NOT file MATCHES "^${LIBDIR}/lib${LIBRARY_NAME}\\.so\\.[0-9.]+$")
            message(FATAL_ERROR "the Runtime component installs ${file}, which belongs to Devel")
        endif()
    endforeach()
    if(NOT runtime)
        message(FATAL_ERROR "the Runtime component installs nothing")
    endif()
    foreach(file ${library} ${INCLUDEDIR}/orv/orv_qt.h ${INCLUDEDIR}/orv/orvqt_version.h
                 ${CMAKEDIR}/${PACKAGE}Config.cmake ${CMAKEDIR}/${PACKAGE}ConfigVersion.cmake
                 ${CMAKEDIR}/${PACKAGE}Targets.cmake ${PKGCONFIGDIR}/${LIBRARY_NAME}.pc
                 ${MKSPECSDIR}/qt_OrvQt.pri)
        if(NOT file IN_LIST devel)
            message(FATAL_ERROR "the Devel component does not install ${file}: ${devel}")
        endif()
    endforeach()
    foreach(file ${devel})
        if(file MATCHES "\\.so\\.")
            message(FATAL_ERROR "the Devel component installs ${file}, which belongs to Runtime")
        endif()
    endforeach()
    # together they are the default install
    file(GLOB_RECURSE all LIST_DIRECTORIES false RELATIVE ${prefix} ${prefix}/*)
    set(parts ${runtime} ${devel})
    list(SORT all)
    list(SORT parts)
    if(NOT STANDINS_BY_DEFAULT AND NOT all STREQUAL parts)
        message(FATAL_ERROR "Runtime and Devel are not the whole install:\n${parts}\n${all}")
    endif()
elseif(MODE STREQUAL "qmake")
    run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix} --component HostStandIns)
    file(MAKE_DIRECTORY ${WORK_DIR}/build)
    # qmake finds the module below QMAKEPATH, as a host finds a package outside Qt's prefix
    get_filename_component(qmake_path ${prefix}/${MKSPECSDIR}/../.. ABSOLUTE)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env QMAKEPATH=${qmake_path}
            ${QMAKE} ${SOURCE_DIR}/qmake/consumer.pro
        WORKING_DIRECTORY ${WORK_DIR}/build RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "qmake failed:\n${out}\n${err}")
    endif()
    run(make -C ${WORK_DIR}/build)
    run(${CMAKE_COMMAND} -E env LD_LIBRARY_PATH=${lib_dir} ${WORK_DIR}/build/consumer)
elseif(MODE STREQUAL "pkgconfig")
    run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix} --component HostStandIns)
    file(MAKE_DIRECTORY ${WORK_DIR}/build)
    run(${CMAKE_COMMAND} -E env PKG_CONFIG_PATH=${prefix}/${PKGCONFIGDIR}
        make -C ${WORK_DIR}/build -f ${SOURCE_DIR}/pkgconfig/Makefile ORVQT=${LIBRARY_NAME}
        SOURCE=${SOURCE_DIR}/main.cpp)
    run(${CMAKE_COMMAND} -E env LD_LIBRARY_PATH=${lib_dir} ${WORK_DIR}/build/consumer)
elseif(MODE STREQUAL "standins")
    run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix} --component HostStandIns)
    build_consumer("" "")
elseif(MODE STREQUAL "fakehost")
    if(STANDINS_BY_DEFAULT)
        message(FATAL_ERROR "configure with -DORVQT_INSTALL_HOST_STANDINS=OFF to build on the host's own libraries")
    endif()
    set(host_prefix ${WORK_DIR}/host)
    run(${CMAKE_COMMAND} -S ${SOURCE_DIR}/fakehost -B ${WORK_DIR}/host-build -G ${GENERATOR}
        -DCMAKE_BUILD_TYPE=Release -DHOST_QT=${QT_MAJOR} -DORVQT_SOURCE_DIR=${ORVQT_SOURCE_DIR}
        -DCMAKE_INSTALL_PREFIX=${host_prefix})
    run(${CMAKE_COMMAND} --build ${WORK_DIR}/host-build --target install)
    # the library finds the host's libraries where the host's programs find them
    build_consumer(-DHOST_PREFIX=${host_prefix} LD_LIBRARY_PATH=${host_prefix}/lib)
elseif(MODE STREQUAL "doc_cmake")
    build_doc_host(cmake-prebuilt CMakeLists.txt)
elseif(MODE STREQUAL "doc_qmake")
    build_doc_host(qmake app.pro)
elseif(MODE STREQUAL "doc_make")
    build_doc_host(make Makefile)
elseif(MODE MATCHES "^subdir")
    set(options "")
    if(MODE STREQUAL "subdir_host")
        set(options -DOWN_HOST=ON -DORVQT_INSTALL=ON)
    endif()
    # the library takes the Qt the host has found
    run(${CMAKE_COMMAND} -S ${SOURCE_DIR}/subdir -B ${WORK_DIR}/build -G ${GENERATOR}
        -DCMAKE_BUILD_TYPE=Release -DQT_MAJOR=${QT_MAJOR} -DORVQT_SOURCE_DIR=${ORVQT_SOURCE_DIR}
        ${options})
    run(${CMAKE_COMMAND} --build ${WORK_DIR}/build)
    run(${CMAKE_COMMAND} -E env ${WORK_DIR}/build/consumer)
    run(${CMAKE_COMMAND} --install ${WORK_DIR}/build --prefix ${prefix})
    file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE ${prefix} ${prefix}/*)
    if(MODE STREQUAL "subdir")
        if(NOT installed STREQUAL "bin/consumer")
            message(FATAL_ERROR "the host's install holds more than its program: ${installed}")
        endif()
    else()
        # the library and what other build systems find it by; no CMake package, whose
        # targets would name libraries of the host's build tree
        foreach(file ${LIBDIR}/lib${LIBRARY_NAME}.so ${INCLUDEDIR}/orv/orv_qt.h
                     ${PKGCONFIGDIR}/${LIBRARY_NAME}.pc ${MKSPECSDIR}/qt_OrvQt.pri)
            if(NOT file IN_LIST installed)
                message(FATAL_ERROR "not installed: ${file}")
            endif()
        endforeach()
        foreach(file ${installed})
            if(file MATCHES "^${CMAKEDIR}/|libKast|libPimLowLevel|libHostGui|/host/")
                message(FATAL_ERROR "installed: ${file}")
            endif()
        endforeach()
    endif()
elseif(MODE STREQUAL "otherqt")
    expect_refusal(-DOTHER_QT=${OTHER_QT} "${PACKAGE} is built with Qt ${QT_MAJOR}, but this project uses Qt ${OTHER_QT}")
elseif(MODE STREQUAL "nohost")
    expect_refusal(-DNO_HOST=ON
        "${PACKAGE} needs the host's libraries as the targets Host::PimLowLevel, Host::Kast and Host::HostGui; Host::PimLowLevel, Host::Kast, Host::HostGui not defined")
else()
    message(FATAL_ERROR "unknown MODE ${MODE}")
endif()
