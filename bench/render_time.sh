#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# render_time.sh BUILD_DIR [RUNS]
#
# The rendering of the 10,000-line invoice (written by write-bench-invoice), in one run:
# - "vellora --export-pdf" against "xmllint --noout" on the same file, whole processes taking
#   turns: the ratio of the median wall times (goal: at most 15) and of the peak memory
#   (goal: at most 3), with /usr/bin/time -v;
# - on screen: how much later than the window the first page of the rendering is painted
#   (bench-render-time; goal: at most 0.3 s).
# Uses the offscreen platform unless a display is set. Each figure is the median of RUNS runs
# (default 5). Prints figures, asserts nothing.
set -eu
source "$(dirname "$0")/common.sh"

build=${1:?usage: render_time.sh BUILD_DIR [RUNS]}
runs=${2:-5}
vellora="$build/vellora"
writer="$build/bench/write-bench-invoice"
screen="$build/bench/bench-render-time"
for tool in "$vellora" "$writer" "$screen"; do
    [[ -x "$tool" ]] || { echo "missing $tool: build the project with the UI first" >&2; exit 1; }
done
command -v xmllint >/dev/null || { echo "xmllint is not installed (libxml2-utils)" >&2; exit 1; }
[[ -x /usr/bin/time ]] || { echo "/usr/bin/time is not installed (time)" >&2; exit 1; }
[[ -n "${DISPLAY:-}" ]] || export QT_QPA_PLATFORM=offscreen

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$writer" 10000 > "$work/lines-10000.xml"

peak() { # command... : peak resident memory in kB
    /usr/bin/time -v "$@" 2>&1 >/dev/null | sed -n 's/.*Maximum resident set size (kbytes): //p'
}

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
export_times=() lint_times=() export_peaks=() lint_peaks=() firsts=()
for ((i = 0; i < runs; i++)); do
    export_times+=("$(seconds env -u DISPLAY "$vellora" --export-pdf "$work/out.pdf" "$work/lines-10000.xml")")
    lint_times+=("$(seconds xmllint --noout "$work/lines-10000.xml")")
    export_peaks+=("$(peak env -u DISPLAY "$vellora" --export-pdf "$work/out.pdf" "$work/lines-10000.xml")")
    lint_peaks+=("$(peak xmllint --noout "$work/lines-10000.xml")")
    firsts+=("$("$screen" "$work/lines-10000.xml")")
done
echo "load after:  $(cut -d' ' -f1-3 /proc/loadavg)"
pages=$(pdfinfo "$work/out.pdf" 2>/dev/null | sed -n 's/^Pages: *//p')
e=$(median "${export_times[@]}") l=$(median "${lint_times[@]}")
ep=$(median "${export_peaks[@]}") lp=$(median "${lint_peaks[@]}")
f=$(median "${firsts[@]}")
printf "export of 10,000 lines (%s pages) / xmllint --noout: %.3f s / %.3f s = %.1f (goal <= 15)\n" \
    "${pages:-?}" "$e" "$l" "$(echo "scale=3; $e / $l" | bc)"
printf "peak memory export / xmllint: %.1f MB / %.1f MB = %.2f (goal <= 3)\n" \
    "$(echo "scale=1; $ep / 1024" | bc)" "$(echo "scale=1; $lp / 1024" | bc)" "$(echo "scale=3; $ep / $lp" | bc)"
printf "first page of the rendering on screen, after the window is shown: %d ms (goal <= 300)\n" "$f"
