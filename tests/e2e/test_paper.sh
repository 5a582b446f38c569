#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# An examiner's drawn K series written to files in a real terminal (the exam
# paper and its template under their default names, the identification partly
# pasted), then the guide shown, paged and left with Esc.
. "$(dirname "$0")/lib.sh"
ZELVARIN=$(realpath "$1")

stem="007$(date +%y%m.%d)1"
e2e_start "$E2E_DIR" "$ZELVARIN" SU
e2e_wait "KOEMODULIN VALINTA" 10
e2e_load_module K "PÄÄVALIKKO"

e2e_send K
e2e_wait "Arvonko väittämät, Luenko tiedostosta vai Valitsetko? A/L/V"
e2e_check 'e2e_screen | grep -qF "Pätevyystutkija: Valitse aina A"' "examiner hint under the question"
e2e_send A
e2e_wait "Tutkinnon viite:"
e2e_check 'e2e_screen | grep -qF "Esim. 007 1.1.2000 /5"' "identification hints"
# Typed, then pasted with a line end and more: the paste's first line is
# taken, its line end accepts nothing and the rest is dropped.
e2e_send -l "007 "
e2e_tmux set-buffer -b paste "$(printf '1.1.2000 /5\nKKKK\n')"
e2e_tmux paste-buffer -p -b paste -t "$E2E_SESSION"
e2e_wait "Tutkinnon viite: 007 1.1.2000 /5"
sleep 0.3
e2e_check '! e2e_screen | grep -qF "Valitut osat"' "a pasted line end accepted the identification"
e2e_send Enter
e2e_wait "Valitut osat"
e2e_send Enter
e2e_wait "Kirjoittimelle vai Tiedostoksi? K/T"
e2e_send T
e2e_wait "Nimeä koetekstin tiedosto: A$stem"
e2e_send Enter
e2e_wait "Kirjoitan koeväittämät tiedostoon A$stem"
e2e_wait "Talletanko väittämien viitteet?"
e2e_send E
e2e_wait "Haluatko oikeiden vastausten kaavaimen? K/E"
e2e_send Enter
e2e_wait "Kirjoittimelle vai Tiedostoksi? K/T"
e2e_send T
e2e_wait "Nimeä kaavaintekstin tiedosto: C$stem"
e2e_send Enter
e2e_wait "Kirjoitan kaavaimen tiedostoon C$stem"
e2e_wait "Haluatko väittämät myös ruotsiksi? K/E"
e2e_send Enter
e2e_wait "PÄÄVALIKKO"

paper="$E2E_DIR/A$stem"
template="$E2E_DIR/C$stem"
e2e_check '[ -f "$paper" ] && [ -f "$template" ]' "paper and template written"
e2e_check 'iconv -f UTF-8 -t UTF-8 "$paper" >/dev/null && iconv -f UTF-8 -t UTF-8 "$template" >/dev/null' \
  "paper and template are UTF-8 text"
e2e_check 'head -1 "$paper" | grep -qE "^      Radioamatööritutkinto 007 1\.1\.2000 /5 +sivu 1\([0-9]+\)"' \
  "page head of the paper"
e2e_check 'grep -qF "      Ohjelma: ZELVARIN versio 1.05" "$paper"' "closing lines"
e2e_check '[ "$(tail -c 3 "$paper" | od -An -c | tr -d " ")" = "\r\n\f" ]' "the paper ends with a form feed"
e2e_check 'grep -qE "^       1\. \(  \) \([0-9]{5}\) " "$paper"' "statement 1 with an empty box"
e2e_check 'grep -qE "^       1\. \( [+-]\) \([0-9]{5}\) " "$template"' "statement 1 with its answer on the template"
e2e_check '[ "$(grep -c $'"'"'\f'"'"' "$paper")" = "$(grep -c $'"'"'\f'"'"' "$template")" ]' "same pages"
boxes() { tr '\f' '\n' <"$1" | grep -nE "^ +[0-9]+\. \( .\) " | cut -d: -f1; }
e2e_check '[ -n "$(boxes "$paper")" ] && [ "$(boxes "$paper")" = "$(boxes "$template")" ]' \
  "every box of the template on the paper's line"

e2e_send O
e2e_wait "OPASTUS"
e2e_check 'e2e_row 25 | grep -qF "PgDn"' "the first page offers PgDn"
e2e_send NPage
e2e_wait "NÄPPÄIMET VASTATESSA"
e2e_send Escape
e2e_wait "PÄÄVALIKKO"
e2e_send X
e2e_wait "EXIT=0"
e2e_finish
