#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# rules_vs_saxon.sh BUILD_DIR [RUNS] [STEP]
#
# The EN 16931 rule check over the whole public corpus (../shared/corpus/ubl and the XML
# and PDF files of ../shared/corpus/cii): `vellora-dump --findings` on every file against
# the official artefacts' XSLT under Saxon-HE on the same files (../shared/tools/
# en16931_oracle.py, which needs Java and Saxon-HE: default-jre-headless libsaxonhe-java
# python3-lxml python3-pikepdf). Goal: the dump at least 100 times faster. Each time is the
# median of RUNS runs (default 3), the two taking turns. Java is needed by this script
# only, never by the program.
#
# Then the same comparison one invoice at a time, as a clerk checks the invoice in front of
# them: every STEP-th file (default 10; 1 takes the whole corpus, some ten minutes), one
# `vellora-dump --findings FILE` process against one Saxon-HE run of the artefacts' XSLT on
# that file's invoice XML. The XML is taken out of PDFs and envelopes beforehand, untimed,
# so Saxon reads less than the dump does.
set -eu
source "$(dirname "$0")/common.sh"

build=${1:?usage: rules_vs_saxon.sh BUILD_DIR [RUNS] [STEP]}
runs=${2:-3}
step=${3:-10}
dump="$build/vellora-dump"
shared="$(cd "$(dirname "$0")/../.." && pwd)/shared"
oracle="$shared/tools/en16931_oracle.py"
[[ -x "$dump" ]] || { echo "missing $dump: build the project first" >&2; exit 1; }
[[ -f /usr/share/java/Saxon-HE.jar ]] && command -v java >/dev/null ||
    { echo "Saxon-HE and Java are not installed (default-jre-headless libsaxonhe-java)" >&2; exit 1; }

corpusFiles "$shared"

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

# One invoice at a time.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sample=()
for ((i = 0; i < ${#files[@]}; i += step)); do
    sample+=("${files[i]}")
done
# Each sampled file's invoice XML and its syntax, as the oracle itself finds them.
/usr/bin/python3 - "$shared/tools" "$work" "${sample[@]}" <<'PY'
import sys
sys.path.insert(0, sys.argv[1])
from lxml import etree
import en16931_oracle as oracle
work = sys.argv[2]
with open(work + '/list', 'w') as listing:
    for i, f in enumerate(sys.argv[3:]):
        xml = oracle.invoice_xml(f)
        syntax, element = oracle.syntax_of(xml) if xml else (None, None)
        if syntax is None:
            continue
        name = '%s/%03d.xml' % (work, i)
        with open(name, 'wb') as out:
            out.write(xml if element.getparent() is None else
                      etree.tostring(element, xml_declaration=True, encoding='UTF-8'))
        listing.write('%s\t%s\t%s\n' % (f, syntax, name))
PY
oneByOneOurs() {
    local file syntax xml
    while IFS=$'\t' read -r file syntax xml; do
        "$dump" --findings "$file" > /dev/null || [[ $? -le 3 ]]
    done < "$work/list"
}
oneByOneSaxon() {
    local file syntax xml
    while IFS=$'\t' read -r file syntax xml; do
        # The artefacts stop with a type error on some files; that run counts as it took.
        java -Xss8m -cp /usr/share/java/Saxon-HE.jar net.sf.saxon.Transform -s:"$xml" \
            -o:"$work/out.svrl" \
            -xsl:"$shared/validation/en16931/${syntax,,}/xslt/EN16931-$syntax-validation.xslt" \
            2> /dev/null || echo "$file" >> "$work/stopped"
    done < "$work/list"
}
count=$(wc -l < "$work/list")
o1=$(seconds oneByOneOurs)
t1=$(seconds oneByOneSaxon)
printf "one invoice at a time, %d files: vellora-dump --findings %.3f s (%.1f ms each); " \
    "$count" "$o1" "$(echo "$o1 * 1000 / $count" | bc -l)"
printf "Saxon-HE %.3f s (%.0f ms each)\n" "$t1" "$(echo "$t1 * 1000 / $count" | bc -l)"
echo "one at a time, Saxon-HE / vellora-dump --findings: $(echo "scale=1; $t1 / $o1" | bc)"
if [[ -s "$work/stopped" ]]; then
    echo "Saxon-HE stopped with an error on $(sort -u "$work/stopped" | wc -l) of these files"
fi
