#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# run_rendering.sh SHARED_DIR VELLORA DISAGREEMENTS
#
# Exports every file of SHARED_DIR/corpus/ubl and every XML and PDF file of
# SHARED_DIR/corpus/cii with "VELLORA --export-pdf OUT.pdf FILE" and checks, through
# SHARED_DIR/tools/check_rendering.py (pdftotext from poppler-utils), that every value of each
# invoice XML is found in the text of its PDF. The system Python runs the check: it needs
# python3-lxml. DISAGREEMENTS lists, one a line ("#" starts a comment), the corpus files on
# which the check is wrong, each with its reason; passes when exactly those fail. Exits 77
# (reported by CTest as skipped) when there is no corpus, checker or pdftotext.
set -u

shared=${1:?usage: run_rendering.sh SHARED_DIR VELLORA DISAGREEMENTS}
vellora=${2:?usage: run_rendering.sh SHARED_DIR VELLORA DISAGREEMENTS}
disagreements=${3:?usage: run_rendering.sh SHARED_DIR VELLORA DISAGREEMENTS}

checker="$shared/tools/check_rendering.py"
if [[ ! -d "$shared/corpus/ubl" || ! -f "$checker" ]]; then
    echo "SKIPPED: no corpus or rendering checker under $shared"
    exit 77
fi
if ! command -v pdftotext >/dev/null; then
    echo "SKIPPED: pdftotext (poppler-utils) is not installed"
    exit 77
fi
if [[ ! -x "$vellora" ]]; then
    echo "FAILED: $vellora is not an executable" >&2
    exit 1
fi

source "$(dirname "$0")/corpus_files.sh"
corpusFiles "$shared"
# The export needs no display: none is given.
output=$(env -u DISPLAY -u WAYLAND_DISPLAY /usr/bin/python3 "$checker" --max-lines 1000 \
    --export "$vellora --export-pdf" "${files[@]}")
echo "$output"

# The files that failed, as the checker names them ("FILE: not shown: …", "FILE: the export
# …"), relative to the shared folder.
failed=$(printf '%s\n' "$output" | sed -n 's%^\(.*\): \(not shown: \|the export \|pdftotext \|\.\.\. \).*%\1%p' \
    | sed "s|^$shared/||" | sort -u)
expected=$(sed -e 's/#.*//' -e '/^[[:space:]]*$/d' "$disagreements" | sort -u)
if [[ "$failed" != "$expected" ]]; then
    echo "FAILED: the files that fail are not those listed in $disagreements"
    diff <(echo "$expected") <(echo "$failed") | sed -n 's/^> /  fails, not listed: /p; s/^< /  listed, passes: /p'
    exit 1
fi
echo "every value shown, but in the $(echo "$expected" | grep -c .) files listed in $(basename "$disagreements")"
