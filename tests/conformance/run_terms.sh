#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# run_terms.sh SHARED_DIR DUMP DISAGREEMENTS
#
# Compares the business terms that "DUMP --terms" reads (every file of SHARED_DIR/corpus/ubl,
# every XML and PDF file of SHARED_DIR/corpus/cii) with the expected terms of
# SHARED_DIR/terms/expected-corpus.json, through SHARED_DIR/tools/compare_terms.py.
# DISAGREEMENTS lists, one a line ("#" starts a comment), the corpus files whose expected
# terms differ from the standard's binding as this reader follows it; each is explained
# there. Passes when exactly those files differ and every other file agrees. Exits 77
# (reported by CTest as skipped) when there is no corpus, expectation or checker.
set -u

shared=${1:?usage: run_terms.sh SHARED_DIR DUMP DISAGREEMENTS}
dump=${2:?usage: run_terms.sh SHARED_DIR DUMP DISAGREEMENTS}
disagreements=${3:?usage: run_terms.sh SHARED_DIR DUMP DISAGREEMENTS}

checker="$shared/tools/compare_terms.py"
expected="$shared/terms/expected-corpus.json"
if [[ ! -d "$shared/corpus/ubl" || ! -f "$checker" || ! -f "$expected" ]]; then
    echo "SKIPPED: no corpus, expected terms or checker under $shared"
    exit 77
fi
if [[ ! -x "$dump" ]]; then
    echo "FAILED: $dump is not an executable" >&2
    exit 1
fi

source "$(dirname "$0")/corpus_files.sh"
corpusFiles "$shared"

output=$(python3 "$checker" --expected "$expected" --max-lines 1000 \
    --run "$(printf '%q' "$dump") --terms" "${files[@]}" 2>&1)
printf '%s\n' "$output"
summary=$(printf '%s\n' "$output" | tail -n 1)

# The files the checker found different, relative to the corpus folder.
differing=$(printf '%s\n' "$output" | sed -n 's#^.*/corpus/\(.*\): \(missing\|unexpected\|no "terms"\|the dump\|\.\.\.\) .*#\1#p' |
    sed 's#: \(missing\|unexpected\) .*##' | sort -u)
listed=$(sed -e 's/#.*//' -e 's/[[:space:]]*$//' "$disagreements" | grep -v '^$' | sort -u)

status=0
unexplained=$(comm -23 <(printf '%s\n' "$differing" | grep -v '^$') <(printf '%s\n' "$listed"))
if [[ -n "$unexplained" ]]; then
    echo "FAILED: these files differ from the expected terms and are not listed in $disagreements:" >&2
    printf "%s\n" "$unexplained" | sed "s/^/  /" >&2
    status=1
fi
agreeing=$(comm -13 <(printf '%s\n' "$differing" | grep -v '^$') <(printf '%s\n' "$listed"))
if [[ -n "$agreeing" ]]; then
    echo "FAILED: these files are listed as disagreeing but now agree; take them off the list:" >&2
    printf "%s\n" "$agreeing" | sed "s/^/  /" >&2
    status=1
fi
if [[ $status -eq 0 ]]; then
    echo "OK: $summary; every differing file is one listed with its reason"
fi
exit $status
