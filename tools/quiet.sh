#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a build or the tests with their progress on one line, then only what
# matters: the tests' summary, and everything about a failure. V=1 (or
# VERBOSE=1) runs the command as it is, with all of its output.
# Usage: quiet.sh build|test COMMAND...
set -u
kind=$1
shift
if [ "${V:-${VERBOSE:-0}}" = 1 ]; then
  exec "$@"
fi
log=$(mktemp "${TMPDIR:-/tmp}/zel-$kind.XXXXXX")
trap 'rm -f "$log"' EXIT
# On a terminal the line is rewritten in place; in a log it stays one line.
if [ -t 1 ]; then cr=$'\r'; else cr=''; fi
shown=0
"$@" 2>&1 | tee "$log" | while IFS= read -r line; do
  case "$kind:$line" in
    build:\[*/*\]*) progress=${line%%]*}] ;;
    test:*"Test #"*) n=${line%%/*}; progress="[${n// /}/${line#*/}"; progress="${progress%% Test*}] tests" ;;
    *) continue ;;
  esac
  # Without a terminal, one mark per 10 % keeps the single line short.
  if [ -z "$cr" ]; then
    done_=${progress#[}; done_=${done_%%/*}; all=${progress#*/}; all=${all%%]*}
    [ "$all" -gt 0 ] 2>/dev/null || continue
    pct=$((done_ * 10 / all))
    [ "$pct" -gt "$shown" ] || continue
    [ "$shown" -eq 0 ] && printf '%s' "$kind:"
    shown=$pct
    printf ' %d%%' $((pct * 10))
  else
    printf '%s%s: %s' "$cr" "$kind" "$progress"
  fi
done
rc=${PIPESTATUS[0]}
echo
if [ "$kind" = build ]; then
  # A failed build: what the compiler said, without the progress lines.
  [ "$rc" -eq 0 ] || grep -v '^\[[0-9]*/[0-9]*\] ' "$log"
else
  # Every failed test with its output, then CTest's summary.
  if [ "$rc" -ne 0 ]; then
    awk '/^ *[0-9]+\/[0-9]+ Test +#[0-9]+: / { show = $0 !~ / Passed / } /^[0-9]+% tests passed/ { exit }
         / Start +[0-9]+: / { next } show' "$log"
  fi
  sed -n '/^[0-9]*% tests passed/,$p' "$log"
fi
exit "$rc"
