#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the build into a temporary DESTDIR and checks what lands where:
# the executable with every sealed data file, the link in bin/, the sealing
# tool as zelvarin-sinetoi, the manual pages in their languages, the desktop
# entry with its icon and the licence; then `make uninstall` must take it all
# away again.
# Usage: test_layout.sh BUILD_DIR SOURCE_DIR
set -u
BUILD=$(realpath "$1")
SRC=$(realpath "$2")
TMP=$(mktemp -d /tmp/zel-install.XXXXXX)
trap 'chmod -R u+w "$TMP" 2>/dev/null; rm -rf "$TMP"' EXIT
ROOT=$TMP/root
USR=$ROOT/usr
FAILED=0
fail() { echo "FAIL: $*" >&2; FAILED=1; }

# Without a component: `make uninstall` reads the full install_manifest.txt.
if ! DESTDIR=$ROOT cmake --install "$BUILD" --prefix /usr >"$TMP/install.log" 2>&1; then
  cat "$TMP/install.log" >&2
  echo "0 passed, 1 failed"
  exit 1
fi

PKG=$USR/lib/zelvarin
[ -x "$PKG/zelvarin" ] && [ ! -L "$PKG/zelvarin" ] || fail "no executable in lib/zelvarin"
[ -L "$USR/bin/zelvarin" ] || fail "bin/zelvarin is not a symbolic link"
# Relative, so that it holds in DESTDIR, in a package and at the real prefix.
link=$(readlink "$USR/bin/zelvarin")
[ "$link" = "../lib/zelvarin/zelvarin" ] || fail "bin/zelvarin points to '$link'"
[ "$(readlink -f "$USR/bin/zelvarin")" = "$(readlink -f "$PKG/zelvarin")" ] || fail "bin/zelvarin does not reach the executable"
[ -x "$USR/bin/zelvarin-sinetoi" ] && [ ! -L "$USR/bin/zelvarin-sinetoi" ] || fail "no zelvarin-sinetoi in bin"
[ ! -e "$USR/bin/sinetoi" ] || fail "bin/sinetoi installed under the build's name"
cmp -s "$SRC/LICENSE" "$USR/share/doc/zelvarin/LICENSE" || fail "LICENSE not installed in share/doc/zelvarin"

# Exactly the files of data/, each the sealed build output and official.
expected=$(cd "$SRC/data" && ls | sort)
installed=$(cd "$PKG" && ls | grep -vx zelvarin | sort)
[ -n "$expected" ] || fail "no data sources found in $SRC/data"
[ "$expected" = "$installed" ] || fail "data files differ: expected [$(echo $expected)], installed [$(echo $installed)]"
for name in $expected; do
  [ -f "$PKG/$name" ] || continue
  cmp -s "$PKG/$name" "$BUILD/$name" || fail "$name differs from the sealed build file"
  "$USR/bin/zelvarin-sinetoi" --check "$PKG/$name" >/dev/null || fail "$name is not official"
done

# Manual pages: compressed, warning-free, each in its own language.
command -v groff >/dev/null || "$SRC/tools/deps.sh" groff-base man-db >&2
check_page() {  # path, its headings that must be there
  local page=$1 heading text warnings
  shift
  if [ ! -f "$page" ]; then fail "missing ${page#"$ROOT"}"; return; fi
  gzip -t "$page" || { fail "${page#"$ROOT"} is not gzip"; return; }
  warnings=$(zcat "$page" | groff -k -man -Tutf8 -ww -z 2>&1)
  [ -z "$warnings" ] || fail "${page#"$ROOT"}: $warnings"
  text=$(zcat "$page" | groff -k -man -Tutf8 -P-cbou 2>/dev/null)
  for heading in "$@"; do
    grep -qx "$heading" <<<"$text" || fail "${page#"$ROOT"} has no '$heading' heading"
  done
  # Every page names the authors and the licence.
  grep -qF "Zelvarin developers" <<<"$text" && grep -qF "MIT" <<<"$text" || fail "${page#"$ROOT"} names no authors or licence"
}
check_page "$USR/share/man/man1/zelvarin.1.gz" NAME EXAMPLES AUTHORS COPYRIGHT
check_page "$USR/share/man/man1/zelvarin-sinetoi.1.gz" NAME EXAMPLES AUTHORS COPYRIGHT
check_page "$USR/share/man/fi/man1/zelvarin.1.gz" NIMI ESIMERKKEJÄ TEKIJÄT TEKIJÄNOIKEUDET
check_page "$USR/share/man/sv/man1/zelvarin.1.gz" NAMN EXEMPEL UPPHOVSMÄN UPPHOVSRÄTT
# The English page names every command-line word and variable of the program.
page_text=$(zcat "$USR/share/man/man1/zelvarin.1.gz" | groff -k -man -Tutf8 -P-cbou 2>/dev/null)
for word in SU SV BW WINPRN ISO lpt1 lpt2 com1 com2 com3 --help -h --version ZELVARIN_PRN NO_COLOR \
            RAOPAS RAGUIDE Ctrl-C; do
  grep -qw -- "$word" <<<"$page_text" || fail "zelvarin(1) does not mention $word"
done
# The translations keep in step: the same sections, subsections and entries.
shape() { zcat "$1" | grep -oE '^\.(SH|SS|TP|IP|PP)' | sort | uniq -c | tr -s ' '; }
for lang in fi sv; do
  [ "$(shape "$USR/share/man/$lang/man1/zelvarin.1.gz")" = "$(shape "$USR/share/man/man1/zelvarin.1.gz")" ] ||
    fail "man/$lang/zelvarin.1 has other sections or entries than man/zelvarin.1"
done
if command -v man >/dev/null; then
  for lang in fi sv; do
    found=$(MANPATH=$USR/share/man man -L "$lang" -w zelvarin 2>/dev/null)
    [ "$found" = "$USR/share/man/$lang/man1/zelvarin.1.gz" ] || fail "man -L $lang finds '$found'"
  done
fi

# Desktop entry: a terminal program started by the installed command.
desktop=$USR/share/applications/zelvarin.desktop
if [ -f "$desktop" ]; then
  for line in "[Desktop Entry]" "Type=Application" "Terminal=true" "Exec=zelvarin" "Icon=zelvarin"; do
    grep -qxF -- "$line" "$desktop" || fail "desktop entry lacks '$line'"
  done
  icon=$USR/share/icons/hicolor/scalable/apps/zelvarin.svg
  [ -f "$icon" ] && grep -q "<svg " "$icon" || fail "no SVG icon for Icon=zelvarin"
  if command -v python3 >/dev/null; then
    python3 -c 'import sys, xml.dom.minidom; xml.dom.minidom.parse(sys.argv[1])' "$icon" || fail "the icon is not well-formed XML"
  fi
  if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$desktop" >&2 || fail "desktop-file-validate refuses the entry"
  fi
else
  fail "missing desktop entry"
fi

# Uninstall from the manifest: nothing of ours may stay behind.
make -s -C "$SRC" uninstall BUILD="$BUILD" DESTDIR="$ROOT" >"$TMP/uninstall.log" 2>&1 || { cat "$TMP/uninstall.log" >&2; fail "make uninstall failed"; }
left=$(find "$ROOT" \( -type f -o -type l \) | sed "s|^$ROOT||")
[ -z "$left" ] || fail "left after uninstall: $(echo $left)"
[ ! -e "$PKG" ] || fail "lib/zelvarin left after uninstall"
[ ! -e "$USR/share/doc/zelvarin" ] || fail "share/doc/zelvarin left after uninstall"

if [ "$FAILED" -ne 0 ]; then
  echo "0 passed, 1 failed"
  exit 1
fi
echo "1 passed, 0 failed"
