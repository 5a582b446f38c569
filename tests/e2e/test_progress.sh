#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A candidate's progress across runs: a practice in a real terminal leaves
# its answers in the history, --progress reports them (and says so when it
# cannot write them), --review-file writes what is due and new, the review
# file is taken as an exam, and --review starts the practice of the due
# statement, whose answer reaches the history.
. "$(dirname "$0")/lib.sh"
ZELVARIN=$(realpath "$1")
export XDG_STATE_HOME=$E2E_DIR/state
HISTORY=$XDG_STATE_HOME/zelvarin/history

e2e_start "$E2E_DIR" "$ZELVARIN" SU
e2e_wait "KOEMODULIN VALINTA" 10
e2e_load_module K "PÄÄVALIKKO"
e2e_send J
e2e_wait "Valitut osat: 1 2 3"
e2e_send Enter
e2e_wait "sivu 1 ***"
# Two answers, one of them wrong: Enter leaves its answer screen (or moves
# on after a right one), and Esc leaves the practice.
e2e_send +
sleep 0.3
e2e_send Enter
sleep 0.3
e2e_send -
sleep 0.3
e2e_send Enter
sleep 0.3
e2e_send Escape
e2e_wait "PÄÄVALIKKO"
e2e_send X
e2e_wait "EXIT=0"
e2e_check '[ "$(grep -vc "^#" "$HISTORY")" -eq 2 ]' "the practice left its two answers in $HISTORY"
e2e_check 'grep -qP "^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\tK\tfi\tRA(SOS|MAA|LII)\t2026\t\d{5}\t-\t[+-]\t(right|wrong|shown)\teach$" "$HISTORY"' "history lines in their format"

report=$(LANG=C.UTF-8 "$ZELVARIN" --progress K </dev/null 2>&1)
e2e_check '[ $? -eq 0 ]' "--progress ends with status 0"
e2e_check 'grep -qF "Moduuli K" <<<"$report"' "the report names the module"
e2e_check 'LC_ALL=C.UTF-8 grep -qE "^HÄTÄLIIKENNE +[0-9]+ +[0-9]+ +[0-9]+ +[0-9]+  [█▒░]{13}$" <<<"$report"' "a line per group with its bar: $report"
e2e_check 'grep -qE "^Arvio tentistä nyt: [0-9]+ / 60 oikein" <<<"$report"' "the exam estimate"
report=$(LANG=C "$ZELVARIN" --progress K </dev/null 2>&1)
e2e_check 'grep -qE "^HATALIIKENNE +[0-9]+ +[0-9]+ +[0-9]+ +[0-9]+  [#+.]{13}$" <<<"$report"' "in plain ASCII outside UTF-8: $report"
LANG=C.UTF-8 "$ZELVARIN" --progress K </dev/null >/dev/full 2>"$E2E_DIR/full.err"
e2e_check '[ $? -eq 1 ] && grep -qF "raporttia ei voitu kirjoittaa" "$E2E_DIR/full.err"' "a report that cannot be written: status 1 and a message"

LANG=C.UTF-8 "$ZELVARIN" --review-file "$E2E_DIR/kertaus.txt" K --count 4 </dev/null >"$E2E_DIR/review.out" 2>&1
e2e_check '[ $? -eq 0 ] && [ -s "$E2E_DIR/kertaus.txt" ]' "--review-file wrote the file: $(cat "$E2E_DIR/review.out")"
e2e_check 'grep -qF "on nyt 4 väitettä kerrattavaksi" "$E2E_DIR/review.out"' "four statements to review"

# The review as an exam: T, L, the file, not official, the details, F10.
e2e_start "$E2E_DIR" "$ZELVARIN" SU
e2e_wait "KOEMODULIN VALINTA" 10
e2e_load_module K "PÄÄVALIKKO"
e2e_send T
e2e_wait "Arvonko väittämät"
e2e_send L
e2e_wait "viitetiedosto"
e2e_send -l kertaus.txt
e2e_send Enter
e2e_wait "Virallinen tutkinto? K/E"
e2e_send E
e2e_wait "Luin ja hyväksyin 4 tenttiväitettä"
e2e_send Enter
for field in Tutkintopaikkakunta Valvoja "Tutkittavan nimi"; do
  e2e_wait "$field"
  e2e_send -l x
  e2e_send Enter
  e2e_wait "ok? K/E"
  e2e_send K
done
e2e_wait "sivu 1 ***"
e2e_send + + + +
sleep 0.3
e2e_send F10
e2e_wait "Tuloksesi on kohta kohdalta"
e2e_check 'e2e_screen | grep -qE "^Vastasit [0-4] oikein 4:sta$"' "the review scored as an exam of 4"

# A statement answered right years ago is the most overdue: --review shows it
# first, on the practice screens, and its answer goes into the history.
printf '2020-01-01T10:00:00\tK\tfi\tRASOS\t2026\t02002\t-\t-\tright\teach\n' >>"$HISTORY"
lines=$(grep -vc "^#" "$HISTORY")
e2e_start "$E2E_DIR" "$ZELVARIN" --review K SU BW --count 2
e2e_wait "sivu 1 ***" 10
# Its group's title and its first word, as the bundled bank has them.
BANK=$(dirname "$0")/../../data/RASOS
title=$(sed -n 's/^02001 \* //p' "$BANK")
word=$(sed -n 's/^02002 [+-] \([^ ]*\).*/\1/p' "$BANK")
answer=$(sed -n 's/^02002 \([+-]\) .*/\1/p' "$BANK")
e2e_check '[ -n "$title" ] && [ -n "$word" ] && e2e_row 1 | grep -qF "$title"' "the due statement's group, $title: $(e2e_row 1)"
e2e_check 'e2e_row 4 | grep -qF "$word"' "the due statement first, $word: $(e2e_row 4)"
e2e_send "$answer"
sleep 0.3
e2e_send Escape
e2e_wait "PÄÄVALIKKO"
e2e_send X
e2e_wait "EXIT=0"
e2e_check '[ "$(grep -vc "^#" "$HISTORY")" -eq $((lines + 1)) ] && tail -n 1 "$HISTORY" | grep -qP "\tK\tfi\tRASOS\t[^\t]+\t02002\t-\t\\$answer\tright\teach$"' "the review's answer in the history: $(tail -n 1 "$HISTORY")"
e2e_finish
