#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks a built Debian package: lintian (when present) on it and on the
# .changes and .dsc beside it, its contents, timestamps and dependencies; then
# installs it with dpkg into a throwaway root, runs --help and --version from
# there, starts the program in a terminal (when tmux is at hand), and removes
# it again.
# Usage: packaging/check_deb.sh PACKAGE.deb
set -u
DEB=$(realpath "$1")
TMP=$(mktemp -d /tmp/zel-deb.XXXXXX)
SOCKET="pkgcheck-$$"
T() { tmux -L "$SOCKET" -f /dev/null "$@"; }
cleanup() {
  T kill-server 2>/dev/null || true
  chmod -R u+w "$TMP" 2>/dev/null
  rm -rf "$TMP"
}
trap cleanup EXIT
FAILED=0
fail() { echo "FAIL: $*" >&2; FAILED=1; }

version=$(dpkg-deb -f "$DEB" Version)

# No error and no warning; the informational and pedantic tags are shown,
# and so are the overrides of debian/zelvarin.lintian-overrides (O:).
if command -v lintian >/dev/null; then
  lint=("$DEB")
  for f in "${DEB%_*.deb}"_*.changes "$(dirname "$DEB")/zelvarin_$version.dsc"; do
    [ -f "$f" ] && lint=("${lint[@]}" "$f")
  done
  echo "lintian ${lint[*]##*/}:"
  # --fail-on counts a shown override as a failure, so the tags decide.
  if lintian --display-info --pedantic --show-overrides --tag-display-limit 0 --fail-on none \
       "${lint[@]}" >"$TMP/lintian.log" 2> >(grep -v "running with root privileges" >&2); then
    cat "$TMP/lintian.log"
    grep -q '^[EW]: ' "$TMP/lintian.log" && fail "lintian reports errors or warnings"
  else
    fail "lintian could not run"
  fi
  echo "lintian: end"
else
  echo "lintian missing: the package was not linted" >&2
fi

contents=$(dpkg-deb -c "$DEB" | awk '{print $6}' | sed 's|^\./|/|')
for path in /usr/bin/zelvarin-sinetoi /usr/bin/zelvarin \
            /usr/share/zelvarin/RASOS /usr/share/zelvarin/T1.TXT /usr/share/zelvarin/T2.TXT \
            /usr/share/metainfo/fi.zelvarin.zelvarin.metainfo.xml \
            /usr/share/man/man1/zelvarin.1.gz /usr/share/man/man1/zelvarin-sinetoi.1.gz \
            /usr/share/man/fi/man1/zelvarin.1.gz /usr/share/man/sv/man1/zelvarin.1.gz \
            /usr/share/applications/zelvarin.desktop \
            /usr/share/icons/hicolor/scalable/apps/zelvarin.svg \
            /usr/share/doc/zelvarin/copyright /usr/share/doc/zelvarin/changelog.gz; do
  grep -qxF "$path" <<<"$contents" || fail "package lacks $path"
done
# The tool has a name of the project's own in /usr/bin; nothing runs from lib/.
grep -qxF /usr/bin/sinetoi <<<"$contents" && fail "package installs /usr/bin/sinetoi"
grep -q '^/usr/lib/zelvarin' <<<"$contents" && fail "package installs under /usr/lib/zelvarin"

# Reproducible details: no time later than the changelog's in the archive or
# in a gzip header inside it, and no gzip header naming a file.
mkdir -p "$TMP/unpacked"
dpkg-deb -x "$DEB" "$TMP/unpacked"
zcat "$TMP/unpacked/usr/share/doc/zelvarin/changelog.gz" >"$TMP/changelog"
epoch=$(dpkg-parsechangelog -l "$TMP/changelog" -S Timestamp)
newest=$(dpkg-deb --fsys-tarfile "$DEB" | TZ=UTC tar -tv --full-time | awk '{print $4 " " $5}' | sort | tail -n 1)
[ "$(TZ=UTC date -d "$newest" +%s)" -le "$epoch" ] || fail "a file is dated $newest, after the changelog"
while IFS= read -r gz; do
  header=$(od -An -tx1 -N8 "$gz" | tr -d ' ')
  [ "${header:6:2}" = 00 ] && [ "${header:8:8}" = 00000000 ] || fail "${gz#"$TMP/unpacked"} has a name or a time in its gzip header"
done < <(find "$TMP/unpacked" -name '*.gz' -type f)
grep -qxF Icon=zelvarin "$TMP/unpacked/usr/share/applications/zelvarin.desktop" || fail "the desktop entry names no Icon=zelvarin"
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
[ -x "$ROOT/usr/bin/zelvarin" ] && [ ! -L "$ROOT/usr/bin/zelvarin" ] || fail "no executable /usr/bin/zelvarin"
for name in $(cd "$ROOT/usr/share/zelvarin" && ls); do
  "$ROOT/usr/bin/zelvarin-sinetoi" --check "$ROOT/usr/share/zelvarin/$name" >/dev/null || fail "installed $name is not official"
done
# Without a terminal, as a user or a script would ask.
for cmd in zelvarin zelvarin-sinetoi; do
  out=$(setsid -w env LC_ALL=C "$ROOT/usr/bin/$cmd" --version </dev/null 2>"$TMP/err")
  [ $? -eq 0 ] && [ ! -s "$TMP/err" ] || fail "$cmd --version: $(cat "$TMP/err")"
  case "$(head -n 1 <<<"$out")" in
    "zelvarin $version" | "zelvarin-sinetoi (zelvarin) $version") ;;
    *) fail "$cmd --version says '$(head -n 1 <<<"$out")', the package is $version" ;;
  esac
  setsid -w env LC_ALL=C "$ROOT/usr/bin/$cmd" --help </dev/null 2>"$TMP/err" | grep -q "^Usage: $cmd " || fail "$cmd --help: no usage"
  [ ! -s "$TMP/err" ] || fail "$cmd --help wrote on stderr: $(cat "$TMP/err")"
done
setsid -w env LC_ALL=C "$ROOT/usr/bin/zelvarin" --help </dev/null | grep -qxF "  $ROOT/usr/share/zelvarin" || fail "zelvarin --help does not name its data directory"

if command -v tmux >/dev/null; then
  mkdir -p "$TMP/work"
  T new-session -d -x 80 -y 25 \
    "cd $TMP/work && LANG=C.UTF-8 LC_ALL=C.UTF-8 TERM=screen $ROOT/usr/bin/zelvarin SU; echo EXIT=\$?; sleep 600"
  seen=0
  for _ in $(seq 100); do
    screen=$(T capture-pane -p)
    if grep -qF "T2 T2-moduli" <<<"$screen" && grep -qF "KOEMODULIN VALINTA" <<<"$screen"; then seen=1; break; fi
    sleep 0.1
  done
  [ $seen -eq 1 ] || fail "the installed program did not show the module selection: $screen"
  T send-keys Escape
  for _ in $(seq 50); do
    T capture-pane -p | grep -qF "EXIT=0" && break
    sleep 0.1
  done
  T capture-pane -p | grep -qF "EXIT=0" || fail "Esc at the module selection did not end with status 0"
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
echo "$DEB: lintian, contents, dates, dependencies, install, start and removal are fine"
