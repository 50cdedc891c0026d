# SPDX-License-Identifier: MIT
# cmake -DINPUTS="name=file;..." -DOUTPUT=FILE -P EmbedRules.cmake
# Writes FILE, a C++ source that defines vellora::rules::detail::embeddedRules(name): the
# text of each file as written. The text goes in pieces of at most 16 KiB, adjacent raw
# string literals that the compiler joins, so that no single literal grows beyond what
# compilers accept.
set(_out "// Generated from data/rules by cmake/EmbedRules.cmake; do not edit.\n")
string(APPEND _out "#include \"rules/embeddedrules.h\"\n\nnamespace vellora::rules::detail {\n\n")
string(APPEND _out "std::string_view embeddedRules(std::string_view name)\n{\n")
foreach(_input IN LISTS INPUTS)
    string(REPLACE "=" ";" _pair "${_input}")
    list(GET _pair 0 _name)
    list(GET _pair 1 _file)
    file(READ ${_file} _text)
    string(FIND "${_text}" ")sch\"" _clash)
    if(NOT _clash EQUAL -1)
        message(FATAL_ERROR "${_file} holds the raw string's closing delimiter")
    endif()
    string(LENGTH "${_text}" _length)
    string(APPEND _out "    if (name == \"${_name}\") {\n        static constexpr char text[] =\n")
    set(_at 0)
    while(_at LESS _length)
        string(SUBSTRING "${_text}" ${_at} 16384 _piece)
        string(APPEND _out "            R\"sch(${_piece})sch\"\n")
        math(EXPR _at "${_at} + 16384")
    endwhile()
    string(APPEND _out "            ;\n        return {text, sizeof text - 1};\n    }\n")
endforeach()
string(APPEND _out "    return {};\n}\n\n} // namespace vellora::rules::detail\n")
file(WRITE ${OUTPUT}.tmp "${_out}")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.tmp)
