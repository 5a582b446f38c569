#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Exercises in a real terminal on the bundled banks: a drawn K exam answered
# on its first page and ended with F10, then a practice wrong answer that
# shows the answer screen and comes back with '?' in its box.
. "$(dirname "$0")/lib.sh"
ZELVARIN=$(realpath "$1")

cursor() { e2e_tmux display -p -t "$E2E_SESSION" '#{cursor_x} #{cursor_y}'; }
# The character at 0-based column $1, row $2 (default: under the cursor).
char_at() {
  local x y line
  if [ $# -eq 2 ]; then x=$1 y=$2; else read -r x y < <(cursor); fi
  line=$(e2e_screen | sed -n "$((y + 1))p")
  LC_ALL=C.UTF-8 bash -c 'printf %s "${1:$2:1}"' _ "$line" "$x"
}

e2e_start "$E2E_DIR" "$ZELVARIN" SU
e2e_wait "KOEMODULIN VALINTA" 10
e2e_load_module K "PÄÄVALIKKO"

# T, A: the part dialogue offers all three parts; Enter takes them.
e2e_send T
e2e_wait "Arvonko väittämät"
e2e_send A
e2e_wait "Valitut osat: 1 2 3"
e2e_send Enter
e2e_wait "sivu 1 ***"
e2e_check 'e2e_row 1 | grep -qF "*** HÄTÄLIIKENNE, sivu 1 ***"' "first page of emergency traffic"
e2e_check '[ "$(cursor)" = "2 3" ]' "cursor on the first mark, at $(cursor)"
e2e_send + - K E
until_true 'e2e_screen | grep -c "^│ [+-] │" | grep -qx 4'
e2e_check 'e2e_screen | grep -c "^│ [+-] │" | grep -qx 4' "four answers on the page"
e2e_check 'e2e_row 4 | grep -q "^│ + │"' "first answer stored"
e2e_send F10
e2e_wait "Tuloksesi on kohta kohdalta"
e2e_check 'e2e_screen | grep -qE "^Vastasit [0-4] oikein 60:sta$"' "total of 60 asked"
e2e_check 'e2e_screen | grep -qF "Kokonaisarvio: heikko"' "total grade"
e2e_check 'e2e_screen | grep -qF "HÄTÄLIIKENNE: "' "group lines"
e2e_send Enter
e2e_wait "Näytänkö väittämät, joihin et antanut oikeaa vastausta? K/E"
e2e_send E
e2e_wait "PÄÄVALIKKO"

# J: practice. Alternate + and - until one is wrong: a right answer moves on,
# and on the page's last entry the cursor stays, so a wrong one must come.
e2e_send J
e2e_wait "Valitut osat: 1 2 3"
e2e_send Enter
e2e_wait "sivu 1 ***"
found=0
for key in + - + - + - + - + - + - + - + -; do
  before=$(cursor)
  e2e_send "$key"
  # Either the answer screen, or the mark stored where the cursor was.
  until_true 'e2e_screen | tail -1 | grep -qF "Enter  Jatka" || [ "$(char_at $before)" = "$key" ]'
  if e2e_screen | tail -1 | grep -qF "Enter  Jatka"; then found=1; break; fi
done
e2e_check '[ $found = 1 ]' "no wrong answer reached the answer screen"
e2e_check 'e2e_screen | grep -c "^│ [+-] │" | grep -qx 1' "the statement alone, with its right answer"
e2e_send Enter
e2e_wait "sivu 1 ***"
until_true '[ "$(cursor)" = "$before" ]'
e2e_check '[ "$(cursor)" = "$before" ]' "cursor back on the same statement ($(cursor), was $before)"
e2e_check '[ "$(char_at)" = "?" ]' "box shows '$(char_at)', not '?'"
e2e_send Escape
e2e_wait "PÄÄVALIKKO"
e2e_send X
e2e_wait "EXIT=0"
e2e_finish
