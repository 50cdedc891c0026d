#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages Vellora builds, runs and tests with, when any is missing.
# A no-op (about a second) when everything is already there. --app asks only for what
# building and running the viewer and vellora-dump needs (scripts/run.sh); --fuzz adds clang
# and its libFuzzer runtime, which only scripts/fuzz.sh needs; --format adds clang-format,
# which scripts/check-format.sh needs.
set -euo pipefail

app_packages=(
    # build the viewer and vellora-dump
    qt6-base-dev qt6-pdf-dev qt6-svg-dev qt6-tools-dev qt6-l10n-tools libxml2-dev libicu-dev
    libqrencode-dev libqpdf-dev libpoppler-cpp-dev nlohmann-json3-dev cmake ninja-build pkg-config g++
    # run the viewer: Qt's SVG plugin draws the symbols, the icon theme holds them, Qt's
    # own texts in the user's language, a font
    libqt6svg6 breeze-icon-theme qt6-translations-l10n fonts-dejavu-core
)
test_packages=(
    qt6-tools-dev-tools libzxing-dev libgtest-dev libgmock-dev libbenchmark-dev
    # tests: screenshots, QR decoding, the conformance checker
    xvfb xauth xdotool imagemagick zbar-tools poppler-utils python3-lxml libxml2-utils
    # the conformance checker's PDF input
    python3-pikepdf
    # the foreign locales (de_DE, tr_TR) the formatting tests switch to
    locales
    # tests of the installed tree: the MIME cache, the freedesktop validators, the default
    # application a desktop picks
    shared-mime-info desktop-file-utils appstream xdg-utils
    # scripts/package.sh: CPack's library dependencies (dpkg-shlibdeps, file)
    dpkg-dev file
)

packages=("${app_packages[@]}")
app_only=false
for option in "$@"; do
    case "$option" in
    --app) app_only=true ;;
    # scripts/fuzz.sh asks for the fuzzing compiler as well: clang with libFuzzer.
    --fuzz) packages+=(clang libclang-rt-14-dev) ;;
    --format) packages+=(clang-format) ;;
    *) echo "install-deps: unknown option $option" >&2; exit 64 ;;
    esac
done
$app_only || packages+=("${test_packages[@]}")

# One dpkg-query for the whole list; packages dpkg has never heard of are not printed.
installed=$(dpkg-query -W -f='${Package} ${db:Status-Abbrev}\n' "${packages[@]}" 2>/dev/null \
                | awk '$2 == "ii" { print $1 }' || true)
missing=()
for p in "${packages[@]}"; do
    grep -qxF "$p" <<<"$installed" || missing+=("$p")
done

if [ "${#missing[@]}" -eq 0 ]; then
    exit 0
fi

echo "install-deps: installing ${missing[*]}" >&2
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then
        sudo_cmd=(sudo)
    else
        echo "install-deps: missing packages (${missing[*]}) and neither root nor sudo" >&2
        exit 1
    fi
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
