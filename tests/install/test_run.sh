#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The installed program started from bin/ in a directory without data, in a
# real terminal: it must find the bundled data in share/zelvarin, list the
# modules, load K and reach the main menu.
# Usage: test_run.sh BUILD_DIR SOURCE_DIR
. "$2/tests/e2e/lib.sh"
BUILD=$(realpath "$1")
ROOT=$E2E_DIR/root
WORK=$E2E_DIR/work
mkdir -p "$WORK"

if ! DESTDIR=$ROOT cmake --install "$BUILD" --prefix /usr --component runtime >"$E2E_DIR/install.log" 2>&1; then
  cat "$E2E_DIR/install.log" >&2
  echo "0 passed, 1 failed"
  exit 1
fi
e2e_check '[ -z "$(ls -A "$WORK")" ]' "the working directory is not empty"

e2e_start "$WORK" "$ROOT/usr/bin/zelvarin" SU
e2e_wait "KOEMODULIN VALINTA" 15
for line in "   K  K-moduli" "   T1 T1-moduli" "   T2 T2-moduli"; do
  e2e_check 'e2e_screen | grep -qxF -- "$line"' "module line '$line' not listed"
done
# Reaching the menu needs a loaded module, so the data were found.
e2e_load_module K "PÄÄVALIKKO"
e2e_check 'e2e_screen | grep -qF "M  Moduuli  K --> ?"' "module K is not the loaded one"
e2e_send X
e2e_wait "EXIT=0"
e2e_check '[ -z "$(ls -A "$WORK")" ]' "the program wrote into the working directory: $(ls -A "$WORK")"
e2e_finish
