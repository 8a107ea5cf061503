#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (address and undefined-behaviour
# sanitizers) into build-fuzz/ and runs each for SECONDS (default 60), one
# after the other, starting from the seeds in tests/fuzz/corpus/<name>. The
# growing corpus stays in build-fuzz/corpus/<name>; an input that crashes is
# written to build-fuzz/artifacts/<name>/. Prints the executions and crashes
# of each target. Not part of CI: it is meant for a quiet machine.
# Usage: scripts/fuzz.sh [SECONDS] [TARGET...]   (targets: fuzz_xls_reader, ...)
# NOLT_FUZZ_BUILD_DIR changes the build folder; extra libFuzzer options go in
# NOLT_FUZZ_OPTIONS (e.g. "-jobs=2 -workers=2").
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${NOLT_FUZZ_BUILD_DIR:-$top/build-fuzz}
seconds=${1:-60}
shift || true

CC=clang CXX=clang++ cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DNOLT_FUZZ=ON -DNOLT_BUILD_TESTS=OFF -DNOLT_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target fuzzers

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  mapfile -t targets < <(cd "$build/tests/fuzz" && ls fuzz_* | grep -v '\.' | sort)
fi

summary=()
status=0
for target in "${targets[@]}"; do
  name=${target#fuzz_}
  corpus=$build/corpus/$name
  artifacts=$build/artifacts/$name
  log=$build/logs/$target.log
  mkdir -p "$corpus" "$artifacts" "$(dirname "$log")"
  echo "== $target for $seconds s"
  rc=0
  start=$SECONDS
  # shellcheck disable=SC2086
  "$build/tests/fuzz/$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$artifacts/" ${NOLT_FUZZ_OPTIONS:-} \
    "$corpus" "$top/tests/fuzz/corpus/$name" >"$log" 2>&1 || rc=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  elapsed=$((SECONDS - start))  # wall time: a crash ends the run early
  crashes=$(find "$artifacts" -type f | wc -l)
  if [ "$rc" -ne 0 ]; then
    status=1
    grep -m1 -E 'ERROR: |property violated|runtime error' "$log" || tail -5 "$log"
  fi
  line=$(printf '%-24s %12s executions %6s s  corpus %5s  crash files %s' "$target" "${runs:-?}" \
    "$elapsed" "$(find "$corpus" -type f | wc -l)" "$crashes")
  echo "$line"
  summary+=("$line")
done
echo "== summary"
printf '%s\n' "${summary[@]}"
exit $status
