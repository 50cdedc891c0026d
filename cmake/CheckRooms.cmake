# SPDX-License-Identifier: MIT
# cmake -DSOURCE_DIR=src -DROOMS_FILE=cmake/rooms.txt -P CheckRooms.cmake
# Fails when a source under SOURCE_DIR includes a header of a room that its own room may not
# use, as ROOMS_FILE says, or when a source lies in no room of the table. Every include of a
# file that exists under SOURCE_DIR counts: "ui/theme.h", <ui/theme.h>, "theme.h" beside the
# file and "../../ui/theme.h" alike.
cmake_minimum_required(VERSION 3.25)
foreach(variable IN ITEMS SOURCE_DIR ROOMS_FILE)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "set -D${variable}=")
    endif()
endforeach()
cmake_path(ABSOLUTE_PATH SOURCE_DIR NORMALIZE)

# The table: a room, then the rooms it may include.
file(STRINGS "${ROOMS_FILE}" table_lines)
set(rooms "")
foreach(line IN LISTS table_lines)
    string(STRIP "${line}" line)
    if(line STREQUAL "" OR line MATCHES "^#")
        continue()
    endif()
    string(REGEX REPLACE "[ \t]+" ";" words "${line}")
    list(POP_FRONT words room)
    if(room IN_LIST rooms)
        message(FATAL_ERROR "${ROOMS_FILE}: room ${room} is listed twice")
    endif()
    list(APPEND rooms ${room})
    set("uses_${room}" ${words})
endforeach()
list(LENGTH rooms room_count)
if(room_count EQUAL 0)
    message(FATAL_ERROR "no rooms listed in ${ROOMS_FILE}")
endif()
foreach(room IN LISTS rooms)
    foreach(used IN LISTS "uses_${room}")
        if(NOT used IN_LIST rooms)
            message(FATAL_ERROR "${ROOMS_FILE}: ${room} may include ${used}, which is no room")
        endif()
    endforeach()
endforeach()

# The room of a path relative to SOURCE_DIR: the longest listed folder that holds it.
function(room_of path out)
    set(best "")
    string(LENGTH "" best_length)
    foreach(room IN LISTS rooms)
        string(LENGTH "${room}" length)
        if(path MATCHES "^${room}/" AND length GREATER best_length)
            set(best "${room}")
            set(best_length ${length})
        endif()
    endforeach()
    set(${out} "${best}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.hpp"
     "${SOURCE_DIR}/*.cpp" "${SOURCE_DIR}/*.cc")
list(LENGTH sources source_count)
if(source_count EQUAL 0)
    message(FATAL_ERROR "no sources under ${SOURCE_DIR}")
endif()

set(offenders "")
set(crossings 0)
foreach(source IN LISTS sources)
    if(NOT source MATCHES "/")
        continue() # a file directly in src/ belongs to no folder
    endif()
    room_of("${source}" room)
    if(room STREQUAL "")
        list(APPEND offenders "${source}: its folder is in no room of ${ROOMS_FILE}")
        continue()
    endif()
    cmake_path(GET source PARENT_PATH folder)
    file(STRINGS "${SOURCE_DIR}/${source}" includes
         REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"][^>\"]+[>\"]")
    foreach(line IN LISTS includes)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"].*" "\\1" included
                             "${line}")
        # Where the compiler would find it among our files: beside the source, then from
        # SOURCE_DIR (the include path of every target). Anything else is not ours.
        set(target "")
        if(line MATCHES "\"" AND EXISTS "${SOURCE_DIR}/${folder}/${included}"
           AND NOT IS_DIRECTORY "${SOURCE_DIR}/${folder}/${included}")
            set(target "${folder}/${included}")
        elseif(EXISTS "${SOURCE_DIR}/${included}" AND NOT IS_DIRECTORY "${SOURCE_DIR}/${included}")
            set(target "${included}")
        else()
            continue()
        endif()
        cmake_path(NORMAL_PATH target)
        if(target MATCHES "^\\.\\./")
            continue() # outside SOURCE_DIR
        endif()
        room_of("${target}" target_room)
        if(target_room STREQUAL room)
            continue()
        endif()
        math(EXPR crossings "${crossings} + 1")
        if(target_room STREQUAL "")
            list(APPEND offenders "${source}: ${line} (${target} is in no room)")
        elseif(NOT target_room IN_LIST "uses_${room}")
            list(APPEND offenders "${source}: ${line} (${room} may not include ${target_room})")
        endif()
    endforeach()
endforeach()

if(offenders)
    # One line each, unwrapped, for the reader and for editors that jump to file names.
    foreach(offender IN LISTS offenders)
        message(NOTICE "${offender}")
    endforeach()
    list(LENGTH offenders count)
    message(FATAL_ERROR "${count} findings against the rooms of ${ROOMS_FILE}")
endif()
message(STATUS "${source_count} sources in ${room_count} rooms; "
               "${crossings} includes between rooms, all allowed")
