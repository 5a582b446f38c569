#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The keys of a drawn K exam under the TERMs people run it with: tmux sends
# its own (xterm-style) sequences whatever TERM the pane claims. Home, End,
# PgUp, PgDn, F7, F8, Shift-TAB and the arrows move as they should; an unknown
# sequence, Alt-T, Ctrl-Right, Shift-F1, Ctrl-Space, Alt-Up as PuTTY sends it
# (ESC ESC [ A) and a paste beep once each and leave the page and its marks as
# they were; an Up split as a slow link delivers it (ESC, 45 ms, [A) is Up,
# not Esc; F10 then scores the marks given. The keypad is in transmit mode
# and bracketed paste on while the program runs, both off after it. Each TERM
# runs in its own tmux server, all at once.
. "$(dirname "$0")/lib.sh"
ZELVARIN=$(realpath "$1")
DATA=$(cd "$(dirname "$0")/../../data" && pwd)

cursor() { e2e_tmux display -p -t "$E2E_SESSION" '#{cursor_x},#{cursor_y}'; }
title() { e2e_row 1 | sed 's/^ *//'; }
bells() { wc -l < "$BELLS"; }
# press KEY... EXPECT: sends the key and waits until EXPECT holds.
press() {
  local what=${*: -1}
  e2e_send "${@:1:$#-1}"
  until_true "$what" || { echo "FAIL [$E2E_TERM]: after ${*:1:$#-1}: $what (title '$(title)', cursor $(cursor))" >&2; E2E_FAILED=1; }
}
# The right answer of the statement whose first screen line is $1, from the
# bank sources ("01004 + text"); empty unless exactly one answer is found. The
# line's last word is left out, as the screen may have hyphenated it.
answer_of() {
  local signs
  signs=$(grep -rhE -- "^[0-9]+ [+-] " "$DATA" | grep -F -- " ${1% *}" | cut -d' ' -f2 | sort -u)
  [ "$(echo $signs | wc -w)" = 1 ] && echo "$signs"
}
# The rows of the page, without the key help bar.
page() { e2e_screen | head -23; }

one_term() {
  E2E_TERM=$1
  E2E_SOCKET_BASE="$E2E_SOCKET_BASE-$1"
  E2E_DIR="$E2E_DIR/$1"  # its own directory and history
  local dir="$E2E_DIR/run"
  mkdir -p "$dir"
  BELLS="$E2E_DIR/bells"
  : > "$BELLS"
  e2e_start "$dir" "$ZELVARIN" SU
  trap 'e2e_tmux kill-server 2>/dev/null' EXIT
  e2e_tmux set-hook -g alert-bell "run-shell 'echo >> $BELLS'"
  e2e_wait "KOEMODULIN VALINTA" 10 || return 1
  e2e_load_module K "PÄÄVALIKKO"
  e2e_send T
  e2e_wait "Arvonko väittämät" || return 1
  e2e_send A
  e2e_wait "Valitut osat: 1 2 3" || return 1
  e2e_send Enter
  e2e_wait "sivu 1 ***" || return 1
  local first
  first=$(cursor)
  if [ -n "$(tput -T "$E2E_TERM" smkx 2>/dev/null)" ]; then  # the Linux console has no such mode
    e2e_check '[ "$(e2e_tmux display -p -t "$E2E_SESSION" "#{keypad_cursor_flag}")" = 1 ]' \
      "[$E2E_TERM] the cursor keys are not in keypad-transmit mode"
  fi

  # Three marks on page 1, right, wrong, right by the bank (two right
  # answers); a statement whose answer is not found is passed with TAB. The
  # page's last statement is left alone, where the cursor would stay.
  local right=0 n=0 text sign key texts
  mapfile -t texts < <(e2e_screen | sed -n 's/^│ ? │ //p' | sed 's/[[:space:]]*$//')
  for text in "${texts[@]:0:${#texts[@]}-1}"; do
    [ $n -lt 3 ] || break
    sign=$(answer_of "$text")
    if [ -z "$sign" ]; then
      local at
      at=$(cursor)
      press Tab "[ \"\$(cursor)\" != \"$at\" ]"
      continue
    fi
    if [ $((n % 2)) = 0 ]; then key=$sign; right=$((right + 1)); else key=$([ "$sign" = + ] && echo - || echo +); fi
    n=$((n + 1))
    press "$key" '[ "$(e2e_screen | grep -c "^│ [+-] │")" = $n ]'
  done
  e2e_check '[ $n -ge 2 ]' "[$E2E_TERM] the statements of page 1 were not found in the bank"
  local page1 expected_bells
  page1=$(page)
  expected_bells=$(bells)  # the module selection has beeped already

  press PgDn 'title | grep -qF ", sivu 2 ***"'
  press F8 'title | grep -qF ", sivu 3 ***"'
  press F7 'title | grep -qF ", sivu 2 ***"'
  # Shift-TAB on the first entry of page 2: page 1, on its last entry.
  press BTab 'title | grep -qF ", sivu 1 ***" && [ "$(cursor)" != "$first" ]'
  e2e_check '[ "$(cursor)" = "2,$(($(e2e_screen | grep -n "^│ . │" | tail -1 | cut -d: -f1) - 1))" ]' \
    "[$E2E_TERM] Shift-TAB did not reach the last entry of page 1 ($(cursor))"
  press Home '[ "$(cursor)" = "$first" ]'
  # End: the last page, whose key help offers no PgDn.
  press End 'title | grep -qE ", sivu [0-9]+ \*\*\*" && ! title | grep -qE ", sivu [1-3] \*\*\*"'
  e2e_check '! e2e_row 25 | grep -qF PgDn' "[$E2E_TERM] End did not reach the last page"
  local last
  last=$(title | grep -oE "sivu [0-9]+" | cut -d' ' -f2)
  press PgUp "title | grep -qF \", sivu $((last - 1)) ***\""
  press Home 'title | grep -qF ", sivu 1 ***" && [ "$(cursor)" = "$first" ]'
  e2e_check '[ "$(page)" = "$page1" ]' "[$E2E_TERM] page 1 came back without its marks"

  # Down goes into the statement's text when it has a second line; Up out of
  # it beeps and brings the cursor back to the mark.
  local x=${first%,*} y=${first#*,}
  if e2e_row $((y + 2)) | grep -q "^└───┘ ."; then
    press Down '[ "$(cursor)" = "$x,$((y + 1))" ]'
    expected_bells=$((expected_bells + 1))
    press Up "[ \"\$(cursor)\" = \"$first\" ] && [ \$(bells) -ge $expected_bells ]"
  fi
  for key in Right Left Up; do
    expected_bells=$((expected_bells + 1))
    press $key "[ \$(bells) -ge $expected_bells ]"
  done

  # Keys the program has no use for: a beep each, and nothing else.
  local before
  before=$(e2e_screen)
  for key in "-H 1b 5b 39 39 7e" M-t C-Right S-F1 C-Space; do
    expected_bells=$((expected_bells + 1))
    # shellcheck disable=SC2086
    press $key "[ \$(bells) -ge $expected_bells ]"
    e2e_check '[ "$(e2e_screen)" = "$before" ] && [ "$(cursor)" = "$first" ]' \
      "[$E2E_TERM] $key changed the page or moved the cursor"
  done
  # Up on the first entry beeps: split by a slow link it must still be Up
  # (an Esc would end the exam); ESC in front of it is Alt-Up, one unknown
  # key; a paste is one unknown key, its letters and line end no answers.
  e2e_tmux set-buffer -b paste "$(printf '+-+\nKKKK\n')"
  local what
  for what in split alt paste; do
    expected_bells=$((expected_bells + 1))
    case $what in
      split) e2e_send -H 1b; sleep 0.045; e2e_send -H 5b 41 ;;
      alt) e2e_send -H 1b 1b 5b 41 ;;
      paste) e2e_tmux paste-buffer -p -b paste -t "$E2E_SESSION" ;;
    esac
    until_true "[ \$(bells) -ge $expected_bells ]" || { echo "FAIL [$E2E_TERM]: no beep for $what" >&2; E2E_FAILED=1; }
    sleep 0.3  # an Esc would act after its time-out
    e2e_check '[ "$(e2e_screen)" = "$before" ] && [ "$(cursor)" = "$first" ]' \
      "[$E2E_TERM] $what changed the page or moved the cursor"
  done
  sleep 0.3  # a beep too many would come now
  e2e_check '[ $(bells) = $expected_bells ]' "[$E2E_TERM] $(bells) beeps, expected $expected_bells"

  e2e_send F10
  e2e_wait "Tuloksesi on kohta kohdalta" || return 1
  e2e_check "e2e_screen | grep -qx 'Vastasit $right oikein 60:sta'" \
    "[$E2E_TERM] scored '$(e2e_screen | grep Vastasit)', expected $right right"
  e2e_send Enter
  e2e_wait "Näytänkö väittämät" || return 1
  e2e_send E
  e2e_wait "PÄÄVALIKKO" || return 1
  e2e_send X
  e2e_wait "EXIT=0" || return 1
  e2e_check '[ "$(e2e_tmux display -p -t "$E2E_SESSION" "#{keypad_cursor_flag}#{keypad_flag}")" = 00 ]' \
    "[$E2E_TERM] the keypad was left in application mode"
  e2e_tmux set-buffer -b after "x"
  e2e_tmux paste-buffer -p -b after -t "$E2E_SESSION"
  sleep 0.2
  e2e_check '! e2e_screen | grep -qF "[200~"' "[$E2E_TERM] bracketed paste was left on"
  e2e_tmux kill-server 2>/dev/null
  return $E2E_FAILED
}

pids=()
terms=(xterm-256color screen-256color tmux-256color linux)
for t in "${terms[@]}"; do
  one_term "$t" > "$E2E_DIR/$t.log" 2>&1 &
  pids+=($!)
done
for i in "${!terms[@]}"; do
  if ! wait "${pids[$i]}"; then
    echo "TERM=${terms[$i]}: failed" >&2
    cat "$E2E_DIR/${terms[$i]}.log" >&2
    E2E_FAILED=1
  fi
done
e2e_finish
