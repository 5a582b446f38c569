#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs every fuzz target for a bounded time on a copy of its seed corpus
# (tests/fuzz/<name>/) and reports executions, time and corpus size.
set -uo pipefail
bin_dir=$(cd "$1" && pwd)  # each target runs in its own work directory
seconds=${2:-60}
root=$(cd "$(dirname "$0")/.." && pwd)
status=0
for bin in "$bin_dir"/fuzz_*; do
  [ -x "$bin" ] || continue
  name=$(basename "$bin")
  seeds="$root/tests/fuzz/${name#fuzz_}"
  work=$(mktemp -d "/tmp/$name.XXXXXX")
  [ -d "$seeds" ] && cp -r "$seeds"/. "$work"/
  log="$work.log"
  (cd "$work" && "$bin" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$root/" "$work" >"$log" 2>&1)
  rc=$?
  execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$')
  size=$(ls "$work" | wc -l)
  if [ $rc -ne 0 ]; then
    echo "$name: FOUND A FAULT (exit $rc); see $log and the crash-* / timeout-* file in $root"
    tail -30 "$log"
    status=1
  else
    echo "$name: ${execs:-?} executions in ${seconds}s, corpus ${size} inputs, no finding"
    rm -f "$log"
  fi
  rm -rf "$work"
done
exit $status
