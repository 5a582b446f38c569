#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A full disk (a small tmpfs, when one can be mounted) under a document and
# under the history: the earlier paper stays whole and no temporary is left;
# the history keeps its lines whole and the failure is said at the end. Then,
# with room again, SIGTERM in the middle of a page appends that page.
. "$(dirname "$0")/lib.sh"
ZELVARIN=$(realpath "$1")

disk="$E2E_DIR/state"
mkdir -p "$disk"
if ! mount -t tmpfs -o size=64k tmpfs "$disk" 2>/dev/null; then
  echo "skipped: no tmpfs can be mounted here"
  exit 0
fi
e2e_umount() {
  e2e_tmux kill-server 2>/dev/null || true
  sleep 0.2
  umount "$disk" 2>/dev/null || umount -l "$disk" 2>/dev/null || true
  e2e_cleanup
}
trap e2e_umount EXIT

history="$disk/zelvarin/history"
mkdir -m 700 "$disk/zelvarin"
line=$(printf '2026-01-02T03:04:05\tK\tfi\tRASOS\t1\t01001\t-\t+\tright\teach')
# A whole page of the file system: the next byte needs a block the disk lacks.
{
  echo "# zelvarin history 1: old"
  echo "$line"
  printf '#%*s\n' $((4096 - 26 - ${#line} - 1 - 2)) ""
} >"$history"
[ "$(stat -c %s "$history")" = 4096 ] || { echo "FAIL: the history fixture is not 4096 bytes"; exit 1; }
printf 'earlier paper\r\n\f' >"$disk/VANHA.TXT"
cp "$history" "$E2E_DIR/history.before"
dd if=/dev/zero of="$disk/filler" bs=1k 2>/dev/null || true

# Main menu K: a drawn paper written over VANHA.TXT on the full disk.
e2e_start "$disk" "$ZELVARIN" SU
e2e_wait "KOEMODULIN VALINTA" 10
e2e_load_module K "PÄÄVALIKKO"
e2e_send K
e2e_wait "Arvonko väittämät, Luenko tiedostosta vai Valitsetko? A/L/V"
e2e_send A
e2e_wait "Tutkinnon viite:"
e2e_send -l "007"
e2e_send Enter
e2e_wait "Valitut osat"
e2e_send Enter
e2e_wait "Kirjoittimelle vai Tiedostoksi? K/T"
e2e_send T
e2e_wait "Nimeä koetekstin tiedosto:"
e2e_send -l "vanha.txt"
e2e_send Enter
e2e_wait "Tiedosto löytyy ennestään. Kirjoitanko päälle? K/E"
e2e_send K
e2e_wait "kirjoittaminen ei onnistu tiedostoon VANHA.TXT"
e2e_check '[ "$(cat "$disk/VANHA.TXT")" = "$(printf "earlier paper\r\n\f")" ]' "the earlier paper was lost"
e2e_check '[ -z "$(ls -A "$disk" | grep -v -e "^VANHA.TXT$" -e "^filler$" -e "^zelvarin$")" ]' \
  "a temporary was left: $(ls -A "$disk" | tr '\n' ' ')"
e2e_tmux kill-server

# Each statement once: a page answered and left on the full disk.
answer() {
  e2e_send +
  sleep 0.3
  # A wrong answer shows its explanation until Enter.
  e2e_screen | grep -qF "HÄTÄLIIKENNE, sivu 1" || e2e_send Enter
}
practice() {
  e2e_start "$disk" bash -c 'echo $$ > "$0"; exec "$@"' "$E2E_DIR/pid" "$ZELVARIN" SU
  e2e_wait "KOEMODULIN VALINTA" 10
  e2e_load_module K "PÄÄVALIKKO"
  e2e_send J
  e2e_wait "Valitut osat: 1 2 3" 10
  e2e_send Enter
  e2e_wait "HÄTÄLIIKENNE, sivu 1" 10
  answer
  answer
}
practice
e2e_send PageDown
e2e_wait "HÄTÄLIIKENNE, sivu 2" 10
e2e_send Escape
e2e_wait "PÄÄVALIKKO"
e2e_send X
e2e_wait "EXIT=0"
e2e_check 'e2e_screen | grep -qF "historiaa ei voitu tallentaa"' "the failed history was not said"
e2e_check 'cmp -s "$history" "$E2E_DIR/history.before"' "the history changed on a full disk: $(od -c "$history" | tail -3)"

# Room again: SIGTERM on the first page appends its two answers.
rm -f "$disk/filler"
before=$(grep -vc "^#" "$history")
practice
kill -TERM "$(cat "$E2E_DIR/pid")"
e2e_wait "EXIT=143" 10
e2e_check '[ "$(grep -vc "^#" "$history")" = $((before + 2)) ]' "the page on the screen was not appended: $(cat "$history")"
e2e_check '[ -z "$(awk -F "\t" "!/^#/ && NF != 10" "$history")" ]' "a torn line: $(cat "$history")"
e2e_finish
