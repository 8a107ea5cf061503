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
# A private Firebird server for the tests of remote connections and refused
# logons; stopped again however the run ends. NOLT_SKIP_FBSERVER=1 runs
# without it (those tests then report themselves skipped).
if [ "${NOLT_SKIP_FBSERVER:-0}" != 1 ]; then
  trap 'bash "$top/scripts/fbserver.sh" stop' EXIT
  bash "$top/scripts/fbserver.sh" start
  while IFS= read -r line; do export "$line"; done < <(bash "$top/scripts/fbserver.sh" env)
fi
cd "$build"
ctest --output-on-failure -j"$(nproc)" --timeout 900
