# SPDX-License-Identifier: MIT
# Sourced by the conformance scripts: corpusFiles SHARED_DIR fills the array `files` with
# every file of SHARED_DIR/corpus/ubl and every XML and PDF file of SHARED_DIR/corpus/cii,
# in a stable order. File names contain blanks: they are collected NUL-separated.
corpusFiles() {
    files=()
    local file
    while IFS= read -r -d '' file; do
        files+=("$file")
    done < <(find "$1/corpus/ubl" -type f -print0 | sort -z)
    if [[ -d "$1/corpus/cii" ]]; then
        while IFS= read -r -d '' file; do
            files+=("$file")
        done < <(find "$1/corpus/cii" -type f \( -name '*.xml' -o -name '*.pdf' \) -print0 | sort -z)
    fi
}
