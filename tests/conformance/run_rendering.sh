#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# run_rendering.sh SHARED_DIR VELLORA
#
# Exports every file of SHARED_DIR/corpus/ubl and every XML and PDF file of
# SHARED_DIR/corpus/cii with "VELLORA --export-pdf OUT.pdf FILE" and checks, through
# SHARED_DIR/tools/check_rendering.py (pdftotext from poppler-utils), that every value of each
# invoice XML is found in the text of its PDF (the system Python runs the checker: it needs
# python3-lxml). Exits 77 (reported by CTest as skipped) when
# there is no corpus, checker or pdftotext.
set -u

shared=${1:?usage: run_rendering.sh SHARED_DIR VELLORA}
vellora=${2:?usage: run_rendering.sh SHARED_DIR VELLORA}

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
env -u DISPLAY -u WAYLAND_DISPLAY /usr/bin/python3 "$checker" --export "$vellora --export-pdf" "${files[@]}"
