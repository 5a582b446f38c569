#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A copy of the executable placed beside other data files finds them there:
# search place 0 is the directory of the real executable.
. "$(dirname "$0")/lib.sh"
ZELVARIN=$(realpath "$1")
SINETOI=$(realpath "$2")

mkdir -p "$E2E_DIR/copy" "$E2E_DIR/elsewhere"
cp "$ZELVARIN" "$E2E_DIR/copy/zelvarin"
printf 'Kopiotesti"9\n01001 * KOPIORYHMÄ\n01001 %% Runko\n01001A+ Yksi\n01001B- Kaksi\n01001C+ Kolme\n01001D- Neljä\n' \
  > "$E2E_DIR/t1.txt"
"$SINETOI" "$E2E_DIR/t1.txt" "$E2E_DIR/copy/T1.TXT" || { echo "0 passed, 1 failed"; exit 1; }

# Started from another directory, through a symbolic link.
ln -s "$E2E_DIR/copy/zelvarin" "$E2E_DIR/elsewhere/zel"
e2e_start "$E2E_DIR/elsewhere" ./zel SU
e2e_wait "KOEMODULIN VALINTA" 10
e2e_send T 1
e2e_wait "Kopiotesti"
e2e_wait "KOPIORYHMÄ"
e2e_check 'e2e_screen | grep -qE "^ +Yhteensä +4$"' "the copy's own T1 file is loaded with 4 sub-statements"
e2e_send Enter
e2e_wait "PÄÄVALIKKO"
e2e_check 'e2e_screen | grep -qF "T1 --> ?"' "module T1 is loaded"
e2e_send X
e2e_wait "EXIT=0"
e2e_finish
