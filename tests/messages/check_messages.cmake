# SPDX-FileCopyrightText: 2027 The OrvQt developers
# SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

# Checks the page of message-catalogue texts against the library's sources: every key of the
# module orv_qt that a source under SOURCES uses is listed in a table row of PAGE, every key
# listed there is used, and a number that carries two texts is named under the page's
# "Numbers with two texts". The keys are read from the sources' string literals, adjacent
# literals joined as the compiler joins them, whatever file they are in.
cmake_policy(VERSION 3.16)

set(key_pattern "@\\$@#orv_qt@\\$@#GENERAL@\\$@#([0-9]+)@\\$@#[^\"`\n]*")

file(GLOB_RECURSE sources ${SOURCES}/*.cpp ${SOURCES}/*.h)
set(used "")
foreach(source ${sources})
    file(READ ${source} text)
    # "abc" "def" is one literal
    string(REGEX REPLACE "\"[ \t\r\n]*\"" "" text "${text}")
    string(REGEX MATCHALL "${key_pattern}" keys "${text}")
    foreach(key ${keys})
        list(APPEND used "${key}")
        file(RELATIVE_PATH where ${SOURCES} ${source})
        set(where_${key} ${where})
    endforeach()
endforeach()
list(REMOVE_DUPLICATES used)
if(NOT used)
    message(FATAL_ERROR "no message key found under ${SOURCES}")
endif()

file(STRINGS ${PAGE} lines)
set(listed "")
set(shared_section "")
set(in_shared FALSE)
foreach(line IN LISTS lines)
    if(line MATCHES "^#")
        set(in_shared FALSE)
        if(line MATCHES "^## Numbers with two texts")
            set(in_shared TRUE)
        endif()
    elseif(in_shared)
        string(APPEND shared_section " ${line}")
    elseif(line MATCHES "^\\|")
        string(REGEX MATCHALL "`${key_pattern}`" keys "${line}")
        foreach(key ${keys})
            string(REGEX REPLACE "^`(.*)`$" "\\1" key "${key}")
            list(APPEND listed "${key}")
        endforeach()
    endif()
endforeach()

set(faults "")
foreach(key ${used})
    if(NOT key IN_LIST listed)
        string(APPEND faults "\n  used in ${where_${key}} but not listed: ${key}")
    endif()
endforeach()
foreach(key ${listed})
    if(NOT key IN_LIST used)
        string(APPEND faults "\n  listed but not used: ${key}")
    endif()
endforeach()

# one text per number, unless the page says why a number has two
set(numbers "")
foreach(key ${used})
    string(REGEX MATCH "GENERAL@\\$@#([0-9]+)@" match "${key}")
    set(number ${CMAKE_MATCH_1})
    if(number IN_LIST numbers)
        if(NOT shared_section MATCHES "(^|[^0-9])${number}([^0-9]|$)")
            string(APPEND faults
                "\n  number ${number} carries two texts and is not under \"Numbers with two texts\"")
        endif()
    else()
        list(APPEND numbers ${number})
    endif()
endforeach()

if(faults)
    message(FATAL_ERROR "${PAGE} and the sources under ${SOURCES} differ:${faults}")
endif()
list(LENGTH used count)
message(STATUS "${count} message keys, each listed")
