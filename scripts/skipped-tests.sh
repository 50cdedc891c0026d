#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Names every test and test case that ctest's last run skipped, with the reason it gave:
# whole tests that ended with their skip status (ctest lists them as "Skipped" without the
# reason, which is the last line they printed), GoogleTest cases (GTEST_SKIP) and QtTest
# cases (QSKIP), which ctest counts as passed.
#   scripts/skipped-tests.sh LAST_TEST_LOG CTEST_OUTPUT
# LAST_TEST_LOG is BUILD_DIR/Testing/Temporary/LastTest.log, CTEST_OUTPUT what ctest printed.
set -euo pipefail
log=$1
console=$2

# The whole tests ctest reports as skipped: "  12 - name (Skipped)".
whole=$(sed -n 's/^[[:space:]]*[0-9][0-9]* - \(.*\) (Skipped)$/\1/p' "$console" | tr '\n' ' ')

awk -v whole=" $whole " '
    function report(line) { lines[++count] = "  " test ": " line }
    /^[0-9]+\/[0-9]+ Test: / { test = $3; inOutput = 0; next }
    # The output runs from the ruler after "Output:" to "<end of output>".
    /^Output:$/ { inOutput = 1; last = ""; inReason = 0; getline; next }
    /^<end of output>$/ {
        inOutput = 0
        if (index(whole, " " test " ")) report("the whole test" (last == "" ? "" : ": " last))
        next
    }
    !inOutput { next }
    NF { last = $0 }
    # GoogleTest: "FILE:LINE: Skipped", the message, then "[  SKIPPED ] Suite.Case (N ms)".
    /: Skipped$/ { reason = ""; inReason = 1; next }
    inReason && /^\[  SKIPPED \] [^ ]+ \([0-9]+ ms\)$/ {
        report($4 (reason == "" ? "" : ": " reason))
        inReason = 0
        next
    }
    inReason { if (NF) reason = reason (reason == "" ? "" : " ") $0; next }
    # QtTest: "SKIP   : Class::function(row) reason".
    /^SKIP   : / { report(substr($0, 10)) }
    END {
        if (count == 0) { print "Skipped: none"; exit }
        print "Skipped (" count "):"
        for (i = 1; i <= count; i++) print lines[i]
    }
' "$log"
