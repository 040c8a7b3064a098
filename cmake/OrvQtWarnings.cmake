# SPDX-FileCopyrightText: 2027 The OrvQt developers
# SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary
#
# The project's compiler warnings, set on each of its targets rather than on its folders, so
# that a host that adds the library with add_subdirectory() keeps its own flags.

# orvqt_target_warnings(target [AS_ERRORS]): the warnings, put before the target's own options
# so that a -Wno-... of the target still wins; AS_ERRORS fails the build on any of them.
function(orvqt_target_warnings target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "AS_ERRORS" "" "")
    set(warnings "")
    set(as_errors "")
    if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
        set(warnings -Wall -Wextra -Wpedantic)
        set(as_errors -Werror)
        if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
            # Qt 5's QSKIP and other variadic macros are called with no variadic argument
            list(APPEND warnings -Wno-gnu-zero-variadic-macro-arguments)
        endif()
    elseif(MSVC)
        set(warnings /W4)
        set(as_errors /WX)
    endif()
    if(arg_AS_ERRORS)
        list(APPEND warnings ${as_errors})
    endif()
    # set, not target_compile_options(BEFORE), which appends when called from another folder
    get_target_property(options ${target} COMPILE_OPTIONS)
    if(NOT options)
        set(options "")
    endif()
    set_property(TARGET ${target} PROPERTY COMPILE_OPTIONS ${warnings} ${options})
    set_property(TARGET ${target} PROPERTY ORVQT_WARNINGS_SET ON)
endfunction()

# orvqt_warnings_below(dir): the warnings on every target compiled in dir and its subfolders
# that has not been given them already; called once all of them are defined.
function(orvqt_warnings_below dir)
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${targets})
        get_target_property(type ${target} TYPE)
        get_target_property(done ${target} ORVQT_WARNINGS_SET)
        if(type MATCHES "^(EXECUTABLE|SHARED_LIBRARY|STATIC_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$"
           AND NOT done)
            orvqt_target_warnings(${target})
        endif()
    endforeach()
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(subdir ${subdirs})
        orvqt_warnings_below(${subdir})
    endforeach()
endfunction()
