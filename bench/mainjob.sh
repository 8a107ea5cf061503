#!/usr/bin/env bash
# Times each step of the main job on the demo sample through nolt2005-cli:
# demo, import, intake, consolidate, status (wall clock, one run each).
# Usage: bench/mainjob.sh BUILD_DIR [WORK_DIR]; steps whose command the tool
# lacks are reported and the run stops there.
set -euo pipefail
build=${1:?usage: mainjob.sh BUILD_DIR [WORK_DIR]}
work=${2:-$(mktemp -d /tmp/nolt-mainjob.XXXXXX)}
cli=$build/src/cli/nolt2005-cli
demo=$work/demo
db=$demo/demo.fdb
report="Месечен отчет на клоновете"
period="Декември 2024"
rm -rf -- "$demo"
mkdir -p "$work"

timed() {
  local name=$1
  shift
  if ! "$cli" --help | grep "^  $name " >/dev/null; then
    echo "$name: no such command in nolt2005-cli yet; stopping" >&2
    exit 1
  fi
  local start end
  start=$(date +%s.%N)
  "$@" >"$work/$name.log" 2>&1 || { cat "$work/$name.log" >&2; exit 1; }
  end=$(date +%s.%N)
  awk -v n="$name" -v a="$start" -v b="$end" 'BEGIN { printf "%-12s %7.2f s\n", n, b - a }'
}

timed demo "$cli" demo "$demo"
timed import "$cli" import --db "$db" --xml "$demo/report.xml"
timed intake "$cli" intake --db "$db" --report "$report" --period "$period" --dir "$demo/intake"
timed consolidate "$cli" consolidate --db "$db" --report "$report" --period "$period" \
  --template "$demo/consolidation.xlt" --out "$demo/consolidated.xls"
timed status "$cli" status --db "$db" --report "$report" --period "$period"
