#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the libFuzzer targets (clang, ASan, UBSan) in build-fuzz/ and runs them.
#   scripts/fuzz.sh TARGET SECONDS [libFuzzer option...]   one target, SECONDS long
#   scripts/fuzz.sh --ci [SECONDS]                          every target SECONDS (default 20)
#                                                           on the seeds alone, as CI does
#   scripts/fuzz.sh --list
# TARGET is one of fuzz_document, fuzz_xmltree, fuzz_textchunks, fuzz_attachment,
# fuzz_pseudoattributes, fuzz_pdfcontainer, fuzz_findings, fuzz_xpath. A run is seeded from
# ../shared/corpus (when there) and tests/data, uses fuzz/xml.dict (fuzz/pdf.dict for PDFs,
# fuzz/xpath.dict for the rule engine's expressions), and writes crash
# inputs to build-fuzz/findings/TARGET/. A single target grows its corpus in
# build-fuzz/corpus/TARGET and its last line reports the executions; --ci starts from the
# seeds each time, runs two targets at a time and fails when any of them finds something.
set -euo pipefail
repo_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
targets=(fuzz_document fuzz_xmltree fuzz_textchunks fuzz_attachment fuzz_pseudoattributes
         fuzz_pdfcontainer fuzz_findings fuzz_xpath)

if [ "${1:-}" = "--list" ]; then
    printf '%s\n' "${targets[@]}"
    exit 0
fi
ci=false
if [ "${1:-}" = "--ci" ]; then
    ci=true
    seconds=${2:-20}
    run_targets=("${targets[@]}")
else
    target=${1:?usage: fuzz.sh TARGET SECONDS [libFuzzer option...] | --ci [SECONDS] | --list}
    seconds=${2:?usage: fuzz.sh TARGET SECONDS [libFuzzer option...]}
    shift 2
    if [[ " ${targets[*]} " != *" $target "* ]]; then
        echo "fuzz.sh: unknown target $target (one of: ${targets[*]})" >&2
        exit 64
    fi
    run_targets=("$target")
fi

"$repo_root/scripts/install-deps.sh" --fuzz
build_dir="$repo_root/build-fuzz"
if [ ! -f "$build_dir/build.ninja" ]; then
    # In CI a new compiler warning fails the build, as in scripts/test.sh.
    werror=OFF
    [ "${CI:-}" = true ] && werror=ON
    CC=clang CXX=clang++ cmake -S "$repo_root" -B "$build_dir" -G Ninja \
        -DVELLORA_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DVELLORA_BUILD_TESTS=OFF -DVELLORA_BUILD_BENCHMARKS=OFF -DVELLORA_WARNINGS_AS_ERRORS=$werror
fi
cmake --build "$build_dir" --target "${run_targets[@]}" --parallel "$(nproc)"

seeds=("$repo_root/tests/data")
[ -d "$repo_root/../shared/corpus" ] && seeds+=("$repo_root/../shared/corpus")
# libFuzzer reads seed folders flat: collect the seed files once into a folder of their own.
seed_dir="$build_dir/seeds"
if [ ! -d "$seed_dir" ]; then
    mkdir -p "$seed_dir.partial"
    find "${seeds[@]}" -type f -size -2M \( -name '*.xml' -o -name '*.ubl' -o -name '*.txt' -o -name '*.pdf' \) \
        -print0 | while IFS= read -r -d '' file; do
        cp "$file" "$seed_dir.partial/$(sha1sum "$file" | cut -c1-16)"
    done
    mv "$seed_dir.partial" "$seed_dir"
fi

# fuzz TARGET CORPUS [libFuzzer option...]: one run, SECONDS long.
fuzz() {
    local name=$1 corpus=$2
    shift 2
    local findings="$build_dir/findings/$name"
    mkdir -p "$corpus" "$findings"
    # -max_len: large enough for a small invoice (a PDF seed is larger); -rss_limit_mb: a
    # leak or a blow-up is a finding.
    local max_len=65536 dict="$repo_root/fuzz/xml.dict"
    if [ "$name" = fuzz_pdfcontainer ]; then
        max_len=1048576
        dict="$repo_root/fuzz/pdf.dict"
    elif [ "$name" = fuzz_xpath ]; then
        dict="$repo_root/fuzz/xpath.dict"
    fi
    (cd "$findings" && "$build_dir/fuzz/$name" -max_total_time="$seconds" -dict="$dict" \
        -max_len="$max_len" -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$findings/" "$@" "$corpus" "$seed_dir")
}

if ! $ci; then
    fuzz "$target" "$build_dir/corpus/$target" -timeout=10 "$@"
    exit
fi

# CI: every target from the seeds alone, two at a time; a slow machine gets a longer timeout.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=()
running=()
finish() { # waits for the oldest run and reports it
    local name=${running[0]}
    running=("${running[@]:1}")
    if wait "${pids[$name]}"; then
        echo "fuzz.sh: $name: $(grep -o 'stat::number_of_executed_units: [0-9]*' "$work/$name.log" \
                                   | grep -o '[0-9]*$') runs, no finding"
    else
        failed+=("$name")
        echo "fuzz.sh: $name found something:" >&2
        grep -E 'ERROR|SUMMARY|Test unit written' "$work/$name.log" >&2 || tail -n 20 "$work/$name.log" >&2
    fi
}
declare -A pids
for name in "${run_targets[@]}"; do
    fuzz "$name" "$work/corpus-$name" -timeout=60 > "$work/$name.log" 2>&1 &
    pids[$name]=$!
    running+=("$name")
    if [ "${#running[@]}" -ge "$(nproc)" ]; then
        finish
    fi
done
while [ "${#running[@]}" -gt 0 ]; do
    finish
done
if [ "${#failed[@]}" -gt 0 ]; then
    echo "fuzz.sh: findings in ${failed[*]} (inputs under $build_dir/findings)" >&2
    exit 1
fi
