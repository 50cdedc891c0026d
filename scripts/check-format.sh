#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Fails when a C++ file that git tracks deviates from .clang-format (clang-format 14, as
# Debian 12 ships it). scripts/check-format.sh --fix formats them in place instead.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
scripts/install-deps.sh --format
mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
if [ "${1:-}" = "--fix" ]; then
    clang-format -i "${files[@]}"
    exit 0
fi
if ! clang-format --dry-run -Werror "${files[@]}"; then
    echo "check-format.sh: the files above deviate from .clang-format; scripts/check-format.sh --fix formats them" >&2
    exit 1
fi
echo "check-format.sh: ${#files[@]} files follow .clang-format"
