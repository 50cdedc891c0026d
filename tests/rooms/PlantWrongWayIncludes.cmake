# SPDX-License-Identifier: MIT
# cmake -DCHECK=CheckRooms.cmake -DSOURCE_DIR=src -DROOMS_FILE=rooms.txt -DWORK_DIR=dir -P ...
# The room check must notice a wrong-way include. On a copy of the sources it first passes,
# then each case plants one include (or one file) into the copy and the check must fail,
# naming the file and the rooms; the copy is put back after each case.
cmake_minimum_required(VERSION 3.25)
foreach(variable IN ITEMS CHECK SOURCE_DIR ROOMS_FILE WORK_DIR)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "set -D${variable}=")
    endif()
endforeach()

set(copy "${WORK_DIR}/src")
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
file(COPY "${SOURCE_DIR}/" DESTINATION "${copy}")
file(COPY_FILE "${ROOMS_FILE}" "${WORK_DIR}/rooms.txt")

function(run_check result output)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${copy} -DROOMS_FILE=${WORK_DIR}/rooms.txt
                -P ${CHECK}
        RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
    # CMake wraps long error lines: the words are compared, not the line breaks.
    string(REGEX REPLACE "[ \t\r\n]+" " " flat "${out}${err}")
    set(${result} ${code} PARENT_SCOPE)
    set(${output} "${flat}" PARENT_SCOPE)
endfunction()

run_check(code output)
if(NOT code EQUAL 0)
    message(FATAL_ERROR "the untouched copy fails the check:\n${output}")
endif()

# Each case: the file that gets the planted line, the line, and what the failure must say.
set(cases
    "ui/theme.cpp|#include \"inspector/views/inspectorpanel.h\"|ui may not include inspector/views"
    "sepa/views/inspectorsepaview.cpp|#include \"inspector/views/inspectorpanel.h\"|sepa/views may not include inspector/views"
    "xmlview/views/spinner.cpp|#include \"app/shell/velloraapp.h\"|xmlview/views may not include app/shell"
    "model/date.cpp|#include \"ui/theme.h\"|model may not include ui"
    "inspector/tabrows.cpp|#include \"inspector/views/inspectorpanel.h\"|inspector may not include inspector/views"
    "sepa/views/qrimage.cpp|#include \"../../inspector/views/inspectorpanel.h\"|sepa/views may not include inspector/views"
    "app/stats/userstatsmanager.h|#  include <app/shell/documentcontroller.h>|app/stats may not include app/shell"
    "ui/symbols.cpp|#include \"../app/content/contentview.h\"|ui may not include app/content"
    "ledger/ledger.cpp|// a room the table does not know yet|ledger/ledger.cpp: its folder is in no room"
)
foreach(case IN LISTS cases)
    string(REPLACE "|" ";" parts "${case}")
    list(GET parts 0 file)
    list(GET parts 1 line)
    list(GET parts 2 expected)
    set(path "${copy}/${file}")
    set(existed FALSE)
    if(EXISTS "${path}")
        set(existed TRUE)
        file(READ "${path}" original)
        # After the file's own first include, where a real one would stand.
        string(FIND "${original}" "\n#include" at)
        if(at LESS 0)
            message(FATAL_ERROR "${file} has no include to plant beside")
        endif()
        string(SUBSTRING "${original}" 0 ${at} head)
        string(SUBSTRING "${original}" ${at} -1 tail)
        file(WRITE "${path}" "${head}\n${line}${tail}")
    else()
        file(WRITE "${path}" "${line}\n")
    endif()

    run_check(code output)
    if(existed)
        file(WRITE "${path}" "${original}")
    else()
        file(REMOVE "${path}")
    endif()
    if(code EQUAL 0)
        message(FATAL_ERROR "the check passed with ${line} planted in ${file}:\n${output}")
    endif()
    string(FIND "${output}" "${file}: " named_file)
    string(FIND "${output}" "${expected}" named_rooms)
    if(named_file LESS 0 OR named_rooms LESS 0)
        message(FATAL_ERROR
                "the check failed for ${file} without saying \"${expected}\":\n${output}")
    endif()
    message(STATUS "noticed: ${file}: ${line}")
endforeach()

# A table that lets a room use one that does not exist is itself refused.
file(APPEND "${WORK_DIR}/rooms.txt" "app/print          ui modle\n")
run_check(code output)
if(code EQUAL 0 OR NOT output MATCHES "app/print may include modle, which is no room")
    message(FATAL_ERROR "a misspelt room in the table went unnoticed:\n${output}")
endif()
file(REMOVE_RECURSE "${WORK_DIR}")
