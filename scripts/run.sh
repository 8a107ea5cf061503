#!/usr/bin/env bash
# Builds the project and runs the program's main job on an embedded database.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${NOLT_BUILD_DIR:-$top/build}
NOLT_BUILD_TESTS=OFF "$top/scripts/build.sh"
echo "Built into $build"
