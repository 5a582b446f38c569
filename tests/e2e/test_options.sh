#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# --help, -h and --version of the program and of the sealing tool, run with
# no terminal at all (a new session, stdin from /dev/null): the text on
# standard output, nothing on standard error, status 0. The version shown is
# project()'s and agrees with debian/changelog and the manual pages.
# Usage: test_options.sh ZELVARIN SINETOI
set -u
ZEL=$(realpath "$1")
SIN=$(realpath "$2")
SRC=$(realpath "$(dirname "$0")/../..")
TMP=$(mktemp -d /tmp/zel-options.XXXXXX)
trap 'rm -rf "$TMP"' EXIT
FAILED=0
fail() { echo "FAIL: $*" >&2; FAILED=1; }

# run NAME PROGRAM ARGS...: status, stdout and stderr in $TMP/NAME.{rc,out,err}.
run() {
  local name=$1
  shift
  setsid -w "$@" </dev/null >"$TMP/$name.out" 2>"$TMP/$name.err"
  echo $? >"$TMP/$name.rc"
}
expect() {  # NAME STATUS OUT(empty|text) ERR(empty|text)
  local name=$1 rc
  rc=$(cat "$TMP/$name.rc")
  [ "$rc" = "$2" ] || fail "$name: status $rc, expected $2 (stderr: $(head -c 300 "$TMP/$name.err"))"
  for stream in out err; do
    local want=$3
    [ $stream = err ] && want=$4
    if [ "$want" = empty ]; then
      [ ! -s "$TMP/$name.$stream" ] || fail "$name: std$stream is not empty: $(head -c 300 "$TMP/$name.$stream")"
    else
      [ -s "$TMP/$name.$stream" ] || fail "$name: nothing on std$stream"
    fi
  done
}
has() {  # NAME FIXED-TEXT
  grep -qF -- "$2" "$TMP/$1.out" || fail "$1: no '$2' in: $(head -c 400 "$TMP/$1.out")"
}

version=$(sed -n 's/^project(zelvarin VERSION \([^ ]*\) .*/\1/p' "$SRC/CMakeLists.txt")
[ -n "$version" ] || fail "no version in project() of CMakeLists.txt"

# The first option word decides, wherever it stands among the keywords.
while read -r name want args; do
  # shellcheck disable=SC2086
  run "$name" env LC_ALL=C "$ZEL" $args
  expect "$name" 0 text empty
  if [ "$want" = help ]; then
    for word in SU SV BW " 0 " WINPRN ISO lpt1 lpt2 com1 com2 com3 ZELVARIN_PRN NO_COLOR \
                --progress --review-file ZELVARIN_HISTORY ESCDELAY \
                "$(dirname "$ZEL")" "man zelvarin" "man -L fi zelvarin" Ctrl-C; do
      has "$name" "$word"
    done
  else
    [ "$(head -n 1 "$TMP/$name.out")" = "zelvarin $version" ] || fail "$name: first line '$(head -n 1 "$TMP/$name.out")'"
    has "$name" "Zelvarin developers"
    has "$name" "MIT licence (Expat)"
  fi
done <<EOF
help help --help
h help -h
keyword_help help SU BW --help
version version --version
version_first version SV --version --help
help_first help -h --version
before_history help --progress K --help
EOF

# Without those words the program needs a terminal, and says so.
run plain env LC_ALL=C "$ZEL" SU
expect plain 1 empty text
grep -qF "no terminal" "$TMP/plain.err" || fail "plain: $(cat "$TMP/plain.err")"

# An option of no use is refused at once, before any terminal, in the
# locale's language; the value of --review-file or --count is no option.
refused() {  # LOCALE EXPECTED-STDERR ARGS...
  local lang=$1 want=$2
  shift 2
  run bogus env LC_ALL="$lang" "$ZEL" "$@"
  expect bogus 2 empty text
  [ "$(cat "$TMP/bogus.err")" = "$want" ] || fail "$lang $*: stderr '$(cat "$TMP/bogus.err")'"
}
refused C "zelvarin: unknown option --bogus; see zelvarin --help" --bogus
refused C "zelvarin: unknown option --x; see zelvarin --help" SU --x BW
refused fi_FI.UTF-8 "zelvarin: tuntematon valitsin --bogus; katso zelvarin --help" --bogus --help
refused sv_FI.UTF-8 "zelvarin: okänd flagga --count=3; se zelvarin --help" --progress K --count=3
run value env LC_ALL=C "$ZEL" --review-file --odd.txt --count 3 --help
expect value 0 text empty

# The help speaks the locale's language; the terminal refusal too.
run fihelp env LC_ALL=fi_FI.UTF-8 "$ZEL" --help
has fihelp "Käyttö: zelvarin"
run svhelp env LC_ALL= LANG=sv_FI.UTF-8 "$ZEL" -h
has svhelp "Användning: zelvarin"
run svplain env LC_ALL=sv_FI.UTF-8 "$ZEL" SU
expect svplain 1 empty text
grep -qF "zelvarin: ingen terminal" "$TMP/svplain.err" || fail "svplain: $(cat "$TMP/svplain.err")"

# The history commands' errors follow the locale too, English included.
while IFS='|' read -r lang want; do
  run usage env LC_ALL="$lang" "$ZEL" --progress T3
  expect usage 2 empty text
  head -n 1 "$TMP/usage.err" | grep -qxF -- "$want" || fail "$lang --progress T3: stderr '$(cat "$TMP/usage.err")'"
done <<'EOF'
C|usage: zelvarin --progress [K|T1|T2]
fi_FI.UTF-8|käyttö: zelvarin --progress [K|T1|T2]
sv_FI.UTF-8|användning: zelvarin --progress [K|T1|T2]
EOF
run badname env LC_ALL=C "$ZEL" --review-file a.b.c
expect badname 2 empty text
grep -qF "zelvarin: the name 'a.b.c' will not do: at most 65 characters" "$TMP/badname.err" || fail "--review-file a.b.c: $(cat "$TMP/badname.err")"

# A failed write of the text is an error, not a silent status 0.
for args in --help --version; do
  setsid -w "$ZEL" $args </dev/null >/dev/full 2>"$TMP/full.err"
  rc=$?
  [ $rc -eq 1 ] || fail "$args to /dev/full: status $rc"
  grep -qF "cannot write" "$TMP/full.err" || fail "$args to /dev/full: stderr '$(cat "$TMP/full.err")'"
done

# The sealing tool, by its build name and by its installed name.
ln -s "$SIN" "$TMP/zelvarin-sinetoi"
for tool in "$SIN" "$TMP/zelvarin-sinetoi"; do
  base=$(basename "$tool")
  for opt in --help -h; do
    run "s$opt" "$tool" "$opt"
    expect "s$opt" 0 text empty
    has "s$opt" "Usage: zelvarin-sinetoi TEXT DATAFILE"
    has "s$opt" "--check DATAFILE"
  done
  run sversion "$tool" --version
  expect sversion 0 text empty
  [ "$(head -n 1 "$TMP/sversion.out")" = "zelvarin-sinetoi (zelvarin) $version" ] || fail "$base --version: '$(head -n 1 "$TMP/sversion.out")'"
  has sversion "MIT licence (Expat)"
  # Misuse stays an error on standard error.
  for args in "" "--help extra" "--bogus"; do
    # shellcheck disable=SC2086
    run smisuse "$tool" $args
    expect smisuse 2 empty text
    grep -qF "usage: zelvarin-sinetoi" "$TMP/smisuse.err" || fail "$base $args: stderr '$(cat "$TMP/smisuse.err")'"
  done
done

# The tool's errors give the system's reason.
for args in "/nonexistent/in $TMP/out" "$TMP $TMP/out" "--check /nonexistent/x" "$SRC/data/RAGUIDE /nonexistent/dir/out"; do
  # shellcheck disable=SC2086
  run sreason "$SIN" $args
  expect sreason 2 empty text
  grep -qE "^zelvarin-sinetoi: cannot (read|write) [^:]+: (No such file or directory|Is a directory)$" "$TMP/sreason.err" ||
    fail "sinetoi $args: stderr '$(cat "$TMP/sreason.err")'"
done

# One version everywhere: the package's changelog and the manual pages.
changelog=$(sed -n '1s/^zelvarin (\([^)]*\)).*/\1/p' "$SRC/debian/changelog")
[ "$changelog" = "$version" ] || fail "debian/changelog is at '$changelog', project() at '$version'"
for page in zelvarin.1 fi/zelvarin.1 sv/zelvarin.1 sinetoi.1; do
  grep -q "^\.TH .* \"zelvarin $version\" " "$SRC/man/$page" || fail "man/$page: $(grep '^\.TH' "$SRC/man/$page")"
done

if [ "$FAILED" -ne 0 ]; then
  echo "0 passed, 1 failed"
  exit 1
fi
echo "1 passed, 0 failed"
