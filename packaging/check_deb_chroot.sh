#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs a built Debian package on a fresh minimal Debian system (a chroot
# made by mmdebstrap), so that apt has to bring every dependency itself; then
# starts the program there in a terminal, loads module K, ends, purges the
# package and removes the chroot. Needs root and the Debian archive.
# Usage: packaging/check_deb_chroot.sh PACKAGE.deb [SUITE]
set -u
DEB=$(realpath "$1")
SUITE=${2:-$(. /etc/os-release && echo "$VERSION_CODENAME")}
[ "$(id -u)" -eq 0 ] || { echo "needs root" >&2; exit 1; }
"$(dirname "$0")/../tools/deps.sh" mmdebstrap tmux
C=$(mktemp -d /tmp/zel-chroot.XXXXXX)
SOCKET="zel-chroot-$$"
cleanup() {
  tmux -L "$SOCKET" kill-server 2>/dev/null || true
  rm -rf --one-file-system "$C"
}
trap cleanup EXIT
FAILED=0
fail() { echo "FAIL: $*" >&2; FAILED=1; }

mmdebstrap --variant=minbase --mode=root "$SUITE" "$C" >"$C.log" 2>&1 || { cat "$C.log" >&2; rm -f "$C.log"; exit 1; }
rm -f "$C.log"
cp "$DEB" "$C/tmp/"
cp /etc/resolv.conf "$C/etc/resolv.conf" 2>/dev/null
# apt's output is shown only when it fails (it warns about the missing pts).
in_chroot() {
  chroot "$C" env DEBIAN_FRONTEND=noninteractive "$@" >"$C/tmp/apt.log" 2>&1 && return 0
  cat "$C/tmp/apt.log" >&2
  return 1
}
in_chroot apt-get update -qq || fail "apt-get update in the chroot"
in_chroot apt-get install -y -qq "/tmp/$(basename "$DEB")" || fail "apt-get install of the package"

# A private mount namespace gives the chroot /proc (for /proc/self/exe) and
# the terminal's /dev/pts, and drops both when the program ends.
tmux -L "$SOCKET" -f /dev/null new-session -d -x 80 -y 25 \
  "unshare --mount --fork sh -c 'mount -t proc proc $C/proc && mount --bind /dev/pts $C/dev/pts && chroot $C env TERM=screen LANG=C.UTF-8 sh -c \"cd /tmp && zelvarin SU; echo EXIT=\\\$?\"'; sleep 600"
screen_has() { tmux -L "$SOCKET" capture-pane -p | grep -qF -- "$1"; }
wait_for() {
  for _ in $(seq 100); do screen_has "$1" && return 0; sleep 0.1; done
  fail "'$1' did not appear"; tmux -L "$SOCKET" capture-pane -p >&2; return 1
}
wait_for "T2 T2-moduli"
tmux -L "$SOCKET" send-keys K
for _ in $(seq 50); do
  screen_has "PÄÄVALIKKO" && break
  screen_has "Enter  Jatka" && tmux -L "$SOCKET" send-keys Enter
  sleep 0.2
done
wait_for "PÄÄVALIKKO"
tmux -L "$SOCKET" send-keys X
wait_for "EXIT=0"

in_chroot apt-get purge -y -qq zelvarin || fail "apt-get purge"
[ ! -e "$C/usr/share/zelvarin" ] && [ ! -e "$C/usr/bin/zelvarin" ] || fail "files left after purge"

if [ "$FAILED" -ne 0 ]; then
  echo "$DEB on a fresh $SUITE: FAILED"
  exit 1
fi
echo "$DEB on a fresh $SUITE: installs with its dependencies, runs, purges"
