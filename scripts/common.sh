# SPDX-License-Identifier: MIT
# Shared by run.sh and test.sh: configures a build folder once and brings it up to date.
# Usage: source scripts/common.sh
#   vellora_configure BUILD_DIR [-DNAME=VALUE...]  configures BUILD_DIR when it is not yet,
#                                                  and again when an option differs from it
#   vellora_build BUILD_DIR [target...]            builds the targets named (default: all)

repo_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

vellora_configure() {
    local build_dir="$1"
    shift
    if [ -f "$build_dir/build.ninja" ]; then
        local option differs=false
        for option in "$@"; do
            [[ "$option" == -D*=* ]] || continue
            option=${option#-D}
            grep -qx "${option%%=*}:[A-Z]*=${option#*=}" "$build_dir/CMakeCache.txt" || differs=true
        done
        $differs || return 0
        cmake "$build_dir" "$@" >/dev/null
    else
        cmake -S "$repo_root" -B "$build_dir" -G Ninja "$@"
    fi
}

vellora_build() {
    local build_dir="$1"
    shift
    local targets=()
    [ "$#" -gt 0 ] && targets=(--target "$@")
    cmake --build "$build_dir" --parallel "$(nproc)" "${targets[@]}"
}
