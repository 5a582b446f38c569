#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package twice with `dpkg-buildpackage -us -uc -b` from the
# same sources, the second time in another directory with another time zone,
# locale and umask; every .deb of the two builds must be byte-identical. The
# first build's files go to OUTDIR and packaging/check_deb.sh checks them.
# Usage: packaging/make_deb.sh OUTDIR [JOBS]
set -euo pipefail
OUT=$1
JOBS=${2:-$(nproc)}
SRC=$(realpath "$(dirname "$0")/..")
TMP=$(mktemp -d /tmp/zel-debbuild.XXXXXX)
trap 'rm -rf "$TMP"' EXIT

# The sources: the tracked files as they are now (a change not yet committed
# included), without build trees or untracked files.
mkdir -p "$TMP/src"
if git -C "$SRC" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  tree=$(git -C "$SRC" stash create)
  git -C "$SRC" archive --format=tar "${tree:-HEAD}" | tar -x -C "$TMP/src"
else
  tar -C "$SRC" --exclude='./build*' --exclude='./debian/build' -c . | tar -x -C "$TMP/src"
fi
version=$(dpkg-parsechangelog -l "$TMP/src/debian/changelog" -S Version)
epoch=$(dpkg-parsechangelog -l "$TMP/src/debian/changelog" -S Timestamp)
# Sources dated by the changelog, so that what is copied into the package
# carries the same time whenever and from whatever checkout it is built.
find "$TMP/src" -exec touch -h -d "@$epoch" {} +

build() {  # DIR, then the environment to build in
  local dir=$1
  shift
  mkdir -p "$dir"
  cp -a "$TMP/src" "$dir/zelvarin-$version"
  echo "Building the package in $dir"
  if ! (cd "$dir/zelvarin-$version" && env "$@" dpkg-buildpackage -us -uc -b "-j$JOBS") >"$dir/build.log" 2>&1; then
    tail -n 60 "$dir/build.log" >&2
    echo "dpkg-buildpackage failed in $dir (log above)" >&2
    exit 1
  fi
}
build "$TMP/first" TZ=UTC LC_ALL=C.UTF-8
(umask 0002 && build "$TMP/second-build-elsewhere" TZ=Pacific/Kiritimati LC_ALL=C)

debs=$(cd "$TMP/first" && ls ./*.deb)
[ -n "$debs" ] || { echo "no .deb was built" >&2; exit 1; }
same=1
for deb in $debs; do
  a=$TMP/first/$deb
  b=$TMP/second-build-elsewhere/$deb
  if [ ! -f "$b" ]; then
    echo "NOT REPRODUCIBLE: the second build made no $deb" >&2
    same=0
  elif cmp -s "$a" "$b"; then
    echo "Reproducible: $(basename "$deb") $(sha256sum <"$a" | cut -c1-16)... in both builds"
  else
    echo "NOT REPRODUCIBLE: $(basename "$deb") differs between the builds:" >&2
    mkdir -p "$TMP/x/a" "$TMP/x/b"
    dpkg-deb -R "$a" "$TMP/x/a"
    dpkg-deb -R "$b" "$TMP/x/b"
    diff <(dpkg-deb -c "$a") <(dpkg-deb -c "$b") >&2 || true
    diff -rq "$TMP/x/a" "$TMP/x/b" >&2 || true
    rm -rf "$TMP/x"
    same=0
  fi
done
[ "$same" -eq 1 ] || exit 1
# Nor may a package hold the directory it was built in (debug data included).
for deb in $debs; do
  mkdir -p "$TMP/x"
  dpkg-deb -x "$TMP/first/$deb" "$TMP/x"
  if grep -rlaF "$TMP/first" "$TMP/x" >&2; then
    echo "NOT REPRODUCIBLE: $(basename "$deb") holds the build directory $TMP/first (files above)" >&2
    exit 1
  fi
  rm -rf "$TMP/x"
done

rm -rf "$OUT"
mkdir -p "$OUT"
cp "$TMP/first"/*.deb "$TMP/first"/*.changes "$TMP/first"/*.buildinfo "$OUT/"
# The source package too, for lintian to read debian/ as a maintainer would.
(cd "$TMP" && dpkg-source -b src >/dev/null 2>"$TMP/source.log") || { cat "$TMP/source.log" >&2; exit 1; }
cp "$TMP/zelvarin_$version.dsc" "$TMP/zelvarin_$version.tar.xz" "$OUT/"
ls "$OUT"
arch=$(dpkg-architecture -qDEB_HOST_ARCH)
"$SRC/packaging/check_deb.sh" "$OUT/zelvarin_${version}_${arch}.deb"
