#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# run_rule_tests.sh SHARED_DIR DUMP
#
# Runs every rule test of the official validation artefacts
# (SHARED_DIR/validation/en16931/unit-tests/*/*.xml) through `DUMP --findings`. Passes only
# when the checker reports "N passed, 0 failed" with N > 0. Exits 77 (reported by CTest as
# skipped) when the tests, the checker or the checker's Python module lxml are missing.
set -u

shared=${1:?usage: run_rule_tests.sh SHARED_DIR DUMP}
dump=${2:?usage: run_rule_tests.sh SHARED_DIR DUMP}

checker="$shared/tools/run_rule_tests.py"
tests=("$shared"/validation/en16931/unit-tests/*/*.xml)
if [[ ! -f "$checker" || ! -f "${tests[0]}" ]]; then
    echo "SKIPPED: no rule tests or checker under $shared"
    exit 77
fi
# The checker reads the tests with lxml: the system's Python has it (python3-lxml).
python=python3
for candidate in /usr/bin/python3 python3; do
    if "$candidate" -c 'import lxml' 2>/dev/null; then
        python=$candidate
        break
    fi
done
if ! "$python" -c 'import lxml' 2>/dev/null; then
    echo "SKIPPED: the checker needs the Python module lxml (python3-lxml)"
    exit 77
fi
if [[ ! -x "$dump" ]]; then
    echo "FAILED: $dump is not an executable" >&2
    exit 1
fi

output=$("$python" "$checker" --run "$(printf '%q' "$dump") --findings" "${tests[@]}" 2>&1)
status=$?
printf '%s\n' "$output"
summary=$(printf '%s\n' "$output" | tail -n 1)
if [[ $status -ne 0 || ! "$summary" =~ ^[1-9][0-9]*\ passed,\ 0\ failed$ ]]; then
    echo "FAILED: the checker said \"$summary\" (exit $status)" >&2
    exit 1
fi
