#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# rules_vs_saxon.sh BUILD_DIR [RUNS]
#
# The EN 16931 rule check over the whole public corpus (../shared/corpus/ubl and the XML
# and PDF files of ../shared/corpus/cii): `vellora-dump --findings` on every file against
# the official artefacts' XSLT under Saxon-HE on the same files (../shared/tools/
# en16931_oracle.py, which needs Java and Saxon-HE: default-jre-headless libsaxonhe-java
# python3-lxml python3-pikepdf). Goal: the dump at least 100 times faster. Each time is the
# median of RUNS runs (default 3), the two taking turns. Java is needed by this script
# only, never by the program.
set -eu
source "$(dirname "$0")/common.sh"

build=${1:?usage: rules_vs_saxon.sh BUILD_DIR [RUNS]}
runs=${2:-3}
dump="$build/vellora-dump"
shared="$(cd "$(dirname "$0")/../.." && pwd)/shared"
oracle="$shared/tools/en16931_oracle.py"
[[ -x "$dump" ]] || { echo "missing $dump: build the project first" >&2; exit 1; }
[[ -f /usr/share/java/Saxon-HE.jar ]] && command -v java >/dev/null ||
    { echo "Saxon-HE and Java are not installed (default-jre-headless libsaxonhe-java)" >&2; exit 1; }

files=()
while IFS= read -r -d '' file; do
    files+=("$file")
done < <({ find "$shared/corpus/ubl" -type f -print0
           find "$shared/corpus/cii" -type f \( -name '*.xml' -o -name '*.pdf' \) -print0; } |
         sort -z)

allFindings() { # the dump over every file, in batches as the comparison tools run it
    local i
    for ((i = 0; i < ${#files[@]}; i += 40)); do
        "$dump" --findings "${files[@]:i:40}" > /dev/null || [[ $? -le 3 ]]
    done
}
saxon() {
    /usr/bin/python3 "$oracle" "${files[@]}" > /dev/null
}

echo "${#files[@]} files; load before: $(cut -d' ' -f1-3 /proc/loadavg)"
ours=() theirs=()
for ((i = 0; i < runs; i++)); do
    ours+=("$(seconds allFindings)")
    theirs+=("$(seconds saxon)")
done
echo "load after:  $(cut -d' ' -f1-3 /proc/loadavg)"
o=$(median "${ours[@]}")
t=$(median "${theirs[@]}")
printf "medians of %d runs: vellora-dump --findings %.3f s; artefacts under Saxon-HE %.3f s\n" \
    "$runs" "$o" "$t"
echo "Saxon-HE / vellora-dump --findings: $(echo "scale=1; $t / $o" | bc) (goal >= 100)"
