#!/usr/bin/env bash
# Builds the project and runs every test through CTest.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${NOLT_BUILD_DIR:-$top/build}
"$top/scripts/build.sh"
# Firebird lock files and LibreOffice profiles of the tests stay private.
export FIREBIRD_LOCK=${FIREBIRD_LOCK:-$build/fb-lock}
mkdir -p "$FIREBIRD_LOCK"
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
cd "$build"
ctest --output-on-failure -j"$(nproc)" --timeout 900
