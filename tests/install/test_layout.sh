#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the build into a temporary DESTDIR and checks what lands where:
# the executable and the sealing tool (as zelvarin-sinetoi) in bin/, every
# sealed data file in share/zelvarin, the manual pages in their languages,
# the desktop entry with its icon, the AppStream metadata and the licence;
# then `make uninstall` must take it all away again, with the directories it
# made, and leave the ones that were there before.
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

# A directory of someone else's that the install fills: it must stay.
mkdir -p "$USR/share/applications"
# Without a component: `make uninstall` reads the full install_manifest.txt.
if ! DESTDIR=$ROOT cmake --install "$BUILD" --prefix /usr >"$TMP/install.log" 2>&1; then
  cat "$TMP/install.log" >&2
  echo "0 passed, 1 failed"
  exit 1
fi

PKG=$USR/share/zelvarin
[ -x "$USR/bin/zelvarin" ] && [ ! -L "$USR/bin/zelvarin" ] || fail "no executable zelvarin in bin"
[ ! -e "$USR/lib/zelvarin" ] || fail "something installed under lib/zelvarin"
[ -x "$USR/bin/zelvarin-sinetoi" ] && [ ! -L "$USR/bin/zelvarin-sinetoi" ] || fail "no zelvarin-sinetoi in bin"
# The program names the data directory it will read, found from bin/.
setsid -w env LC_ALL=C "$USR/bin/zelvarin" --help </dev/null | grep -qxF "  $PKG" || fail "zelvarin --help does not name $PKG"
[ ! -e "$USR/bin/sinetoi" ] || fail "bin/sinetoi installed under the build's name"
cmp -s "$SRC/LICENSE" "$USR/share/doc/zelvarin/LICENSE" || fail "LICENSE not installed in share/doc/zelvarin"

# Exactly the files of data/, each the sealed build output and official.
expected=$(cd "$SRC/data" && ls | sort)
installed=$(cd "$PKG" && ls | sort)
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
check_page "$USR/share/man/man1/zelvarin.1.gz" NAME EXAMPLES BUGS AUTHORS COPYRIGHT
check_page "$USR/share/man/man1/zelvarin-sinetoi.1.gz" NAME EXAMPLES BUGS AUTHORS COPYRIGHT
check_page "$USR/share/man/fi/man1/zelvarin.1.gz" NIMI ESIMERKKEJÄ VIRHEET TEKIJÄT TEKIJÄNOIKEUDET
check_page "$USR/share/man/sv/man1/zelvarin.1.gz" NAMN EXEMPEL BUGGAR UPPHOVSMÄN UPPHOVSRÄTT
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
  for line in "[Desktop Entry]" "Type=Application" "Terminal=true" "Exec=zelvarin" "Icon=zelvarin" \
              "Categories=Education;HamRadio;"; do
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
metainfo=$USR/share/metainfo/fi.zelvarin.zelvarin.metainfo.xml
if [ -f "$metainfo" ]; then
  grep -qF "<launchable type=\"desktop-id\">zelvarin.desktop</launchable>" "$metainfo" || fail "the metainfo launches no zelvarin.desktop"
  if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net --pedantic "$metainfo" >"$TMP/appstream.log" 2>&1 || { cat "$TMP/appstream.log" >&2; fail "appstreamcli refuses the metainfo"; }
  fi
else
  fail "missing AppStream metainfo"
fi

# Uninstall from the manifest: nothing of ours may stay behind.
make -s -C "$SRC" uninstall BUILD="$BUILD" DESTDIR="$ROOT" >"$TMP/uninstall.log" 2>&1 || { cat "$TMP/uninstall.log" >&2; fail "make uninstall failed"; }
left=$(find "$ROOT" \( -type f -o -type l \) | sed "s|^$ROOT||")
[ -z "$left" ] || fail "left after uninstall: $(echo $left)"
for dir in "$PKG" "$USR/share/doc/zelvarin" "$USR/share/metainfo" "$USR/share/man" "$USR/bin"; do
  [ ! -e "$dir" ] || fail "${dir#"$ROOT"} left after uninstall"
done
[ -d "$USR/share/applications" ] || fail "uninstall removed share/applications, which it had not made"

if [ "$FAILED" -ne 0 ]; then
  echo "0 passed, 1 failed"
  exit 1
fi
echo "1 passed, 0 failed"
