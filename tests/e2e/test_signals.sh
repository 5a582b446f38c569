#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SIGTERM and SIGHUP in the middle of an exercise: the program dies by the
# signal and leaves the terminal as it found it: canonical mode and echo on,
# the cursor visible, the alternate screen left.
. "$(dirname "$0")/lib.sh"
ZELVARIN=$(realpath "$1")

for sig in TERM HUP; do
  rm -f "$E2E_DIR/pid"
  # The wrapper records the program's own process id before it starts.
  e2e_start "$E2E_DIR" bash -c 'echo $$ > "$0"; exec "$@"' "$E2E_DIR/pid" "$ZELVARIN" SU
  e2e_wait "KOEMODULIN VALINTA" 10 || break
  e2e_send K
  for _ in $(seq 50); do
    e2e_screen | grep -qF "PÄÄVALIKKO" && break
    if e2e_screen | grep -qF "Enter  Jatka"; then e2e_send Enter; fi
    sleep 0.2
  done
  e2e_wait "PÄÄVALIKKO" || break
  # Each statement once, all three parts: the first page, waiting for an answer.
  e2e_send J
  e2e_wait "Valitut osat: 1 2 3" 10 || break
  e2e_send Enter
  e2e_wait "HÄTÄLIIKENNE, sivu 1" 10 || break
  e2e_check '[ "$(e2e_tmux display -p -t "$E2E_SESSION" "#{alternate_on}")" = 1 ]' \
    "SIG$sig: the exercise is not on the alternate screen"
  pid=$(cat "$E2E_DIR/pid")
  kill -"$sig" "$pid"
  e2e_wait "EXIT=" 10 || break
  status=$(e2e_screen | grep -o 'EXIT=[0-9]*' | tail -1)
  expected=$((128 + $(kill -l "$sig")))
  e2e_check '[ "$status" = "EXIT=$expected" ]' "SIG$sig: the program ended with $status, not by the signal"
  e2e_check 'e2e_screen | grep -qE "(^| )icanon( |$)"' "SIG$sig: canonical mode not restored"
  e2e_check 'e2e_screen | grep -qE "(^| )echo( |$)"' "SIG$sig: echo not restored"
  e2e_check '[ "$(e2e_tmux display -p -t "$E2E_SESSION" "#{cursor_flag}")" = 1 ]' \
    "SIG$sig: the cursor is hidden"
  e2e_check '[ "$(e2e_tmux display -p -t "$E2E_SESSION" "#{alternate_on}")" = 0 ]' \
    "SIG$sig: the alternate screen was not left"
  e2e_check '! kill -0 "$pid" 2>/dev/null' "SIG$sig: the program is still running"
done
e2e_finish
