#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# run_conformance.sh SHARED_DIR DUMP [CHECKER OPTION...]
#
# Compares the output of the vellora-dump program DUMP with the reference checker of
# SHARED_DIR/tools over every file of SHARED_DIR/corpus/ubl and every XML and PDF file of
# SHARED_DIR/corpus/cii. Passes only when the checker
# reports "N passed, 0 failed" for all N files. Exits 77 (reported by CTest as skipped)
# when there is no corpus or checker on this machine.
set -u

shared=${1:?usage: run_conformance.sh SHARED_DIR DUMP [CHECKER OPTION...]}
dump=${2:?usage: run_conformance.sh SHARED_DIR DUMP [CHECKER OPTION...]}
shift 2

corpus="$shared/corpus/ubl"
checker="$shared/tools/compare_dump.py"
if [[ ! -d "$corpus" || ! -f "$checker" ]]; then
    echo "SKIPPED: no corpus or checker under $shared"
    exit 77
fi
if [[ ! -x "$dump" ]]; then
    echo "FAILED: $dump is not an executable" >&2
    exit 1
fi

source "$(dirname "$0")/corpus_files.sh"
corpusFiles "$shared"
if [[ ${#files[@]} -eq 0 ]]; then
    echo "FAILED: no files in $corpus" >&2
    exit 1
fi

# The checker runs "CMD FILE" through a shell, so the program path is quoted for it.
output=$(python3 "$checker" "$@" --run "$(printf '%q' "$dump")" "${files[@]}" 2>&1)
status=$?
printf '%s\n' "$output"

summary=$(printf '%s\n' "$output" | tail -n 1)
if [[ $status -ne 0 || "$summary" != "${#files[@]} passed, 0 failed" ]]; then
    echo "FAILED: expected \"${#files[@]} passed, 0 failed\", the checker said \"$summary\" (exit $status)" >&2
    exit 1
fi
# A supplier named only by its legal registration name gets its payment code: the checker
# still accepts the older answer (none) with a note, this test does not.
if printf '%s\n' "$output" | grep -q 'beneficiary falls back'; then
    echo "FAILED: a file without party name got no payment code (see the notes above)" >&2
    exit 1
fi
echo "OK: all ${#files[@]} files agree with the reference checker"
