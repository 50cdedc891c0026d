#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# batch_time.sh BUILD_DIR [RUNS] [OTHER_DUMP]
#
# vellora-dump over the whole public corpus (the files rules_vs_saxon.sh checks), as scripts
# and the comparison tools run it: in batches of 40 files per process, and all files in one
# process; plain, with --terms and with --findings. Several files are read on one thread per
# core, so the wall time is the figure and the CPU time shows what the threads cost. With
# OTHER_DUMP (another build's vellora-dump, e.g. one saved before a change) the same runs of
# it take turns with BUILD_DIR's. Uses `perf stat -r RUNS` (default 5); on a loaded machine,
# run it under `chrt -f 10` so that other processes do not decide the wall time.
set -eu

build=${1:?usage: batch_time.sh BUILD_DIR [RUNS] [OTHER_DUMP]}
runs=${2:-5}
dumps=("$build/vellora-dump")
[[ $# -ge 3 ]] && dumps=("$3" "${dumps[@]}")
source "$(dirname "$0")/common.sh"
shared="$(cd "$(dirname "$0")/../.." && pwd)/shared"
for dump in "${dumps[@]}"; do
    [[ -x "$dump" ]] || { echo "missing $dump: build the project first" >&2; exit 1; }
done
command -v perf >/dev/null || { echo "perf is not installed (linux-perf)" >&2; exit 1; }

corpusFiles "$shared"

batches() { # DUMP OPTION...: the files in batches of 40
    local dump=$1 i
    shift
    for ((i = 0; i < ${#files[@]}; i += 40)); do
        "$dump" "$@" "${files[@]:i:40}" > /dev/null || [[ $? -le 3 ]]
    done
}
allAtOnce() { # DUMP OPTION...
    local dump=$1
    shift
    "$dump" "$@" "${files[@]}" > /dev/null || [[ $? -le 3 ]]
}

echo "${#files[@]} files; load before: $(cut -d' ' -f1-3 /proc/loadavg)"
for form in batches allAtOnce; do
    for option in "" --terms --findings; do
        for dump in "${dumps[@]}"; do
            read -r cpu wall < <(perf stat -r "$runs" -e task-clock bash -c \
                "$(declare -p files); $(declare -f "$form"); $form \"\$@\"" _ "$dump" $option \
                2>&1 >/dev/null | awk '/task-clock/ { cpu = $1 } /elapsed/ { wall = $1 }
                                       END { print cpu / 1000, wall }')
            printf "%-9s %-10s %-40s wall %.3f s, CPU %.3f s\n" "$form" "${option:-plain}" \
                "$dump" "$wall" "$cpu"
        done
    done
done
echo "load after:  $(cut -d' ' -f1-3 /proc/loadavg)"
