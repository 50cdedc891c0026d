#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds Vellora and runs every test.
#   scripts/test.sh              build in build/ and run the tests
#   scripts/test.sh --sanitize   the same with AddressSanitizer and UBSan, in build-sanitize/
#   scripts/test.sh --core-only  the core, vellora-dump and their tests without Qt, in
#                                build-core/; fails if any compile or link step touches Qt
# Further arguments go to ctest (for example -R parser).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

build_dir="$repo_root/build"
# build/ may have been configured by run.sh for the viewer alone.
cmake_options=(-DVELLORA_BUILD_TESTS=ON -DVELLORA_BUILD_BENCHMARKS=ON)
core_only=false
case "${1:-}" in
--sanitize)
    shift
    build_dir="$repo_root/build-sanitize"
    cmake_options=(-DVELLORA_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug -DVELLORA_BUILD_BENCHMARKS=OFF)
    ;;
--core-only)
    shift
    core_only=true
    build_dir="$repo_root/build-core"
    # A find_package(Qt6) anywhere would now fail the configuration. No such call is
    # reached, so CMake would call the variable unused.
    cmake_options=(-DVELLORA_BUILD_UI=OFF -DCMAKE_DISABLE_FIND_PACKAGE_Qt6=ON
                   -DVELLORA_BUILD_BENCHMARKS=OFF --no-warn-unused-cli)
    ;;
esac
# In CI a new compiler warning fails the build.
[ "${CI:-}" = true ] && cmake_options+=(-DVELLORA_WARNINGS_AS_ERRORS=ON)

"$repo_root/scripts/install-deps.sh"
vellora_configure "$build_dir" "${cmake_options[@]}"
vellora_build "$build_dir"
if $core_only; then
    if grep -qi 'qt6\|libQt' "$build_dir/compile_commands.json" "$build_dir/build.ninja"; then
        echo "test.sh: the core-only build refers to Qt:" >&2
        grep -io '[^ ]*\(qt6\|libQt\)[^ ]*' "$build_dir/compile_commands.json" "$build_dir/build.ninja" \
            | sort -u | head >&2
        exit 1
    fi
    echo "test.sh: core-only build: no compile or link step refers to Qt"
fi
cd "$build_dir"
status=0
mkdir -p Testing
ctest --output-on-failure --parallel "$(nproc)" "$@" 2>&1 | tee Testing/ctest-output.txt || status=$?
# What did not run is named, each with its reason, not only in LastTest.log.
"$repo_root/scripts/skipped-tests.sh" Testing/Temporary/LastTest.log Testing/ctest-output.txt
exit "$status"
