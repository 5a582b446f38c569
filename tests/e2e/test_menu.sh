#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The program in a real terminal: title screen, module selection, the menus in
# both languages, a wrong key, and the end with the terminal restored.
. "$(dirname "$0")/lib.sh"
ZELVARIN=$(realpath "$1")

# Finnish from the command line: title, module selection, K, the menu.
e2e_start "$E2E_DIR" "$ZELVARIN" SU
e2e_wait "HARJOITTELU RADIOAMATÖÖRITUTKINNON K- JA T-MODULEJA VARTEN"
e2e_wait "Versio 1.05"
e2e_wait "KOEMODULIN VALINTA" 10
e2e_check 'e2e_screen | grep -qF "K  K-moduli"' "module K listed"
# The loading screen waits for Enter once the module is read.
e2e_load_module K "PÄÄVALIKKO"
e2e_expect_row 3 "PÄÄVALIKKO"
e2e_expect_row 5 "   J  Jokainen väittämä kertaalleen"
e2e_expect_row 6 "   K  Koesarja paperille"
e2e_expect_row 7 "   M  Moduuli  K --> ?"
e2e_expect_row 12 "   X  Lopeta"
e2e_expect_row 14 "Valinta:"
before=$(e2e_screen)
e2e_send Q
sleep 0.5
e2e_check '[ "$(e2e_screen)" = "$before" ]' "a wrong key changed the menu screen"
e2e_send X
e2e_wait "EXIT=0"
e2e_check 'e2e_screen | grep -qE "(^| )icanon( |$)"' "canonical mode restored"
e2e_check 'e2e_screen | grep -qE "(^| )echo( |$)"' "echo restored"

# No language parameter: the language choice, then Swedish.
e2e_start "$E2E_DIR" "$ZELVARIN"
e2e_wait "Valitse kieli ... Välj språk"
e2e_send 2
e2e_wait "TRÄNING TILL RADIOAMATÖREXAMENS K- OCH T-MODULER"
e2e_wait "VAL AV EXAMMODUL" 10
e2e_load_module K "HUVUDMENY"
letters=$(e2e_screen | sed -n '5,12p' | cut -c4)
e2e_check '[ "$(echo $letters)" = "B E I M S T V X" ]' "Swedish menu order is '$(echo $letters)'"
e2e_send X
e2e_wait "EXIT=0"
e2e_finish
