#!/usr/bin/env bash
# Checks a built Debian package: its contents and dependencies, then installs
# it with dpkg into a throwaway root, starts the program from there in a
# terminal (when tmux is at hand), and removes it again.
# Usage: packaging/check_deb.sh PACKAGE.deb
set -u
DEB=$(realpath "$1")
TMP=$(mktemp -d /tmp/zel-deb.XXXXXX)
SOCKET="zel-deb-$$"
cleanup() {
  tmux -L "$SOCKET" kill-server 2>/dev/null || true
  chmod -R u+w "$TMP" 2>/dev/null
  rm -rf "$TMP"
}
trap cleanup EXIT
FAILED=0
fail() { echo "FAIL: $*" >&2; FAILED=1; }

contents=$(dpkg-deb -c "$DEB" | awk '{print $6}' | sed 's|^\./|/|')
for path in /usr/bin/sinetoi /usr/bin/zelvarin /usr/lib/zelvarin/zelvarin \
            /usr/lib/zelvarin/RASOS /usr/lib/zelvarin/T1.TXT /usr/lib/zelvarin/T2.TXT \
            /usr/share/man/man1/zelvarin.1.gz /usr/share/man/man1/sinetoi.1.gz \
            /usr/share/man/fi/man1/zelvarin.1.gz /usr/share/man/sv/man1/zelvarin.1.gz \
            /usr/share/applications/zelvarin.desktop; do
  grep -qxF "$path" <<<"$contents" || fail "package lacks $path"
done
depends=$(dpkg-deb -f "$DEB" Depends)
echo "Depends: $depends"
grep -q 'libncursesw6' <<<"$depends" || fail "no dependency on libncursesw6"
grep -q 'libasan\|libubsan' <<<"$depends" && fail "built with the sanitizers (depends on their runtimes)"
# Every dependency must come from the archive this machine uses.
if command -v apt-cache >/dev/null; then
  for pkg in $(sed 's/([^)]*)//g; s/[,|]/ /g' <<<"$depends"); do
    candidate=$(apt-cache policy "$pkg" 2>/dev/null | sed -n 's/^ *Candidate: //p')
    [ -n "$candidate" ] && [ "$candidate" != "(none)" ] || fail "dependency $pkg is not in the archive"
  done
fi

# A fresh dpkg database: the root knows none of the libraries, which the host
# provides, so dependencies are forced here and checked above instead.
ROOT=$TMP/root
mkdir -p "$ROOT/var/lib/dpkg/info" "$ROOT/var/lib/dpkg/updates" "$ROOT/var/log"
touch "$ROOT/var/lib/dpkg/status" "$ROOT/var/lib/dpkg/available"
force=--force-depends
[ "$(id -u)" -eq 0 ] || force="$force,not-root"
DPKG=(dpkg --root="$ROOT" --log="$ROOT/var/log/dpkg.log" "$force")
"${DPKG[@]}" -i "$DEB" >"$TMP/dpkg.log" 2>&1 || { cat "$TMP/dpkg.log" >&2; fail "dpkg -i failed"; }
status=$(dpkg-query --admindir="$ROOT/var/lib/dpkg" -W -f='${Status}' zelvarin 2>/dev/null)
[ "$status" = "install ok installed" ] || fail "package status is '$status'"
[ "$(readlink -f "$ROOT/usr/bin/zelvarin")" = "$ROOT/usr/lib/zelvarin/zelvarin" ] || fail "bin/zelvarin does not reach the executable"
"$ROOT/usr/bin/sinetoi" --check "$ROOT/usr/lib/zelvarin/RASOS" >/dev/null || fail "installed RASOS is not official"

if command -v tmux >/dev/null; then
  mkdir -p "$TMP/work"
  tmux -L "$SOCKET" -f /dev/null new-session -d -x 80 -y 25 \
    "cd $TMP/work && LANG=C.UTF-8 LC_ALL=C.UTF-8 TERM=screen $ROOT/usr/bin/zelvarin SU; echo EXIT=\$?; sleep 600"
  seen=0
  for _ in $(seq 100); do
    screen=$(tmux -L "$SOCKET" capture-pane -p)
    if grep -qF "T2 T2-moduli" <<<"$screen" && grep -qF "KOEMODULIN VALINTA" <<<"$screen"; then seen=1; break; fi
    sleep 0.1
  done
  [ $seen -eq 1 ] || fail "the installed program did not show the module selection: $screen"
  tmux -L "$SOCKET" send-keys Escape
  for _ in $(seq 50); do
    tmux -L "$SOCKET" capture-pane -p | grep -qF "EXIT=0" && break
    sleep 0.1
  done
  tmux -L "$SOCKET" capture-pane -p | grep -qF "EXIT=0" || fail "Esc at the module selection did not end with status 0"
else
  echo "tmux missing: the program was not started" >&2
fi

"${DPKG[@]}" -r zelvarin >>"$TMP/dpkg.log" 2>&1 || { cat "$TMP/dpkg.log" >&2; fail "dpkg -r failed"; }
left=$(find "$ROOT" -path "$ROOT/var" -prune -o \( -type f -o -type l \) -print)
[ -z "$left" ] || fail "left after dpkg -r: $left"

if [ "$FAILED" -ne 0 ]; then
  echo "$DEB: FAILED"
  exit 1
fi
echo "$DEB: contents, dependencies, install, start and removal are fine"
