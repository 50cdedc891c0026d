#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# run_findings.sh SHARED_DIR DUMP
#
# Compares the EN 16931 findings of `DUMP --findings` with what the official validation
# artefacts report (SHARED_DIR/validation/expected-corpus.json) over every file of
# SHARED_DIR/corpus/ubl and every XML and PDF file of SHARED_DIR/corpus/cii: the same rules
# must fire, as often, with the same severity. Passes only when the checker reports
# "N passed, 0 failed" with N the files that have expectations. Exits 77 (reported by CTest
# as skipped) when the corpus or the checker is missing on this machine.
set -u

shared=${1:?usage: run_findings.sh SHARED_DIR DUMP}
dump=${2:?usage: run_findings.sh SHARED_DIR DUMP}

checker="$shared/tools/compare_findings.py"
expected="$shared/validation/expected-corpus.json"
if [[ ! -d "$shared/corpus/ubl" || ! -f "$checker" || ! -f "$expected" ]]; then
    echo "SKIPPED: no corpus, checker or expectations under $shared"
    exit 77
fi
if [[ ! -x "$dump" ]]; then
    echo "FAILED: $dump is not an executable" >&2
    exit 1
fi

# File names contain blanks: collect them NUL-separated, in a stable order.
files=()
while IFS= read -r -d '' file; do
    files+=("$file")
done < <(find "$shared/corpus/ubl" -type f -print0 | sort -z)
if [[ -d "$shared/corpus/cii" ]]; then
    while IFS= read -r -d '' file; do
        files+=("$file")
    done < <(find "$shared/corpus/cii" -type f \( -name '*.xml' -o -name '*.pdf' \) -print0 |
        sort -z)
fi

# Files the artefacts gave no report for (null) are skipped by the checker; all others count.
want=$(python3 - "$expected" "${files[@]}" <<'PY'
import json, os, sys
base = os.path.dirname(os.path.abspath(sys.argv[1]))
known = {os.path.normpath(os.path.join(base, o['file'])): o.get('findings')
         for o in json.load(open(sys.argv[1]))}
print(sum(1 for f in sys.argv[2:]
          if known.get(os.path.normpath(os.path.abspath(f)), None) is not None))
PY
)

output=$(python3 "$checker" --expected "$expected" --run "$(printf '%q' "$dump") --findings" \
    "${files[@]}" 2>&1)
status=$?
printf '%s\n' "$output" | grep -v ': note: ' || true

summary=$(printf '%s\n' "$output" | tail -n 1)
case "$summary" in
"$want passed, 0 failed" | "$want passed, 0 failed, "*" skipped") ;;
*)
    echo "FAILED: expected \"$want passed, 0 failed\", the checker said \"$summary\" (exit $status)" >&2
    exit 1
    ;;
esac
[[ $status -eq 0 ]] || { echo "FAILED: the checker exited with $status" >&2; exit 1; }
