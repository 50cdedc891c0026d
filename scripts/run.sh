#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the viewer and opens it: on the files named, or on the bundled sample invoice.
# Installs and builds only what the viewer needs: no test, no benchmark (scripts/test.sh
# builds those, in the same build/ folder).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

"$repo_root/scripts/install-deps.sh" --app
build_dir="$repo_root/build"
if [ ! -f "$build_dir/build.ninja" ]; then
    # A first run: the viewer alone. A folder configured by test.sh keeps its tests.
    vellora_configure "$build_dir" -DVELLORA_BUILD_TESTS=OFF -DVELLORA_BUILD_BENCHMARKS=OFF
fi
vellora_build "$build_dir" vellora
if [ "$#" -eq 0 ]; then
    set -- "$repo_root/examples/sample-invoice.xml"
fi
exec "$build_dir/vellora" "$@"
