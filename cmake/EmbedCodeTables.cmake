# SPDX-License-Identifier: MIT
# cmake -DTABLES="a;b" -DINPUT_DIR=DIR -DOUTPUT=FILE -P EmbedCodeTables.cmake
# Writes FILE, a C++ source that defines vellora::codelists::detail::embeddedTable(name): the
# text of DIR/name.tsv as written, header line included.
set(_out "// Generated from data/codelists by cmake/EmbedCodeTables.cmake; do not edit.\n")
string(APPEND _out "#include \"codelists/codetables.h\"\n\nnamespace vellora::codelists::detail {\n\n")
string(APPEND _out "std::string_view embeddedTable(std::string_view name)\n{\n")
foreach(_table IN LISTS TABLES)
    file(READ ${INPUT_DIR}/${_table}.tsv _text)
    string(FIND "${_text}" ")tsv\"" _clash)
    if(NOT _clash EQUAL -1)
        message(FATAL_ERROR "${_table}.tsv holds the raw string's closing delimiter")
    endif()
    string(APPEND _out "    if (name == \"${_table}\") {\n        return R\"tsv(${_text})tsv\";\n    }\n")
endforeach()
string(APPEND _out "    return {};\n}\n\n} // namespace vellora::codelists::detail\n")
file(WRITE ${OUTPUT}.tmp "${_out}")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.tmp)
