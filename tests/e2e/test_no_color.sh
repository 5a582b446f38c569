#!/usr/bin/env bash
# NO_COLOR: a non-empty value draws the screen without colour sequences (bold
# and reverse video remain); unset or empty, the same screen is in colour.
. "$(dirname "$0")/lib.sh"
ZELVARIN=$(realpath "$1")

# colours_on_screen: how many colour SGR parameters the pane's cells carry.
colours_on_screen() {
  e2e_tmux capture-pane -p -e -t "$E2E_SESSION" | grep -oE $'\e\\[[0-9;]*m' |
    tr -d '\033[m' | tr ';' '\n' | grep -cE '^(3[0-8]|4[0-8]|9[0-7]|10[0-7])$'
}

while read -r setting want; do
  if [ "$setting" = unset ]; then
    e2e_start "$E2E_DIR" env -u NO_COLOR "$ZELVARIN" SU
  else
    e2e_start "$E2E_DIR" env "NO_COLOR=${setting#=}" "$ZELVARIN" SU
  fi
  e2e_wait "KOEMODULIN VALINTA" 10
  n=$(colours_on_screen)
  if [ "$want" = colour ]; then
    e2e_check '[ "$n" -gt 0 ]' "NO_COLOR $setting: no colour on the module selection"
  else
    e2e_check '[ "$n" -eq 0 ]' "NO_COLOR $setting: $n colour sequences on the module selection"
  fi
  e2e_send Escape
  e2e_wait "EXIT=0"
done <<'CASES'
unset colour
= colour
=1 none
=no none
CASES
e2e_finish
