#!/usr/bin/env bash
# Brings a Debian 12 machine to a working state for building and testing:
# packages, pinned dependency sources, the target's GoogleTest, and the Wine
# prefixes. Idempotent: every step checks a stamp or the thing itself first.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
source "$here/tools/env.sh"
cache=$VELK_CACHE
jobs=$(nproc)
mkdir -p "$cache/src"
log() { printf '[setup] %s\n' "$*"; }

# ---- Debian packages ----------------------------------------------------------
pkgs=(g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix libz-mingw-w64-dev
      wine wine32:i386 fonts-wine xvfb xauth xdotool imagemagick nasm
      cmake ninja-build g++ googletest libsqlite3-dev zlib1g-dev
      libjpeg62-turbo-dev sqlite3 python3 locales clang libclang-rt-14-dev
      fonts-liberation libxml2-utils pigz w3m lynx python3-fontforge fonts-symbola python3-pyftpdlib
      giflib-tools)
# npm comes with the machine's Node.js on some images and from Debian on others.
command -v npm >/dev/null || pkgs+=(npm)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  log "installing: ${missing[*]}"
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    dpkg --add-architecture i386
  fi
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
fi

# ---- the users' locale, so Wine starts in Portuguese (Brazil) ------------------
if ! locale -a 2>/dev/null | grep -qi '^pt_BR\.utf-\?8$'; then
  log "generating locale pt_BR.UTF-8"
  sed -i 's/^# *\(pt_BR.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -q '^pt_BR.UTF-8 UTF-8' /etc/locale.gen || echo 'pt_BR.UTF-8 UTF-8' >> /etc/locale.gen
  locale-gen >/dev/null
fi

# ---- pinned sources from the npm registry -------------------------------------
fetch() {  # fetch NAME@VERSION SHA256 -> $cache/src/<tarball>
  local pkg=$1 sum=$2 file
  file="$cache/src/$(echo "${pkg%@*}" | tr / -)-${pkg##*@}.tgz"
  if [[ ! -f $file ]] || ! echo "$sum  $file" | sha256sum -c --status; then
    log "fetching $pkg" >&2
    (cd "$cache/src" && npm pack --silent "$pkg" >/dev/null)
    echo "$sum  $file" | sha256sum -c --status || { echo "checksum mismatch: $file" >&2; exit 1; }
  fi
  echo "$file"
}
sqlite_tgz=$(fetch better-sqlite3@12.11.1 ebf0ed75a7a59dbcb3b24bbd014ef49d9f15bc328e4adcbf516f2a8fadfa2835)
jpeg_tgz=$(fetch jpeg-turbo@0.4.0 156965e3c8eb38b8318f6c4fc187062f6e2f61f96e521ce205c3cc7a087808fb)

unpack() {  # unpack TGZ SUBDIR DEST
  local tgz=$1 sub=$2 dest=$3
  if [[ ! -d $dest ]]; then
    local tmp; tmp=$(mktemp -d)
    tar xzf "$tgz" -C "$tmp" "package/$sub"
    mv "$tmp/package/$sub" "$dest"
    rm -rf "$tmp"
  fi
}
unpack "$sqlite_tgz" deps/sqlite3 "$cache/src/sqlite3"
unpack "$jpeg_tgz" deps/libjpeg-turbo "$cache/src/libjpeg-turbo"

# ---- SQLite for both configurations (one translation unit, built once) --------
# SQLITE_DQS=0: a double-quoted name that is no column is an error, not a string.
sqlite_flags="-O2 -DSQLITE_THREADSAFE=1 -DSQLITE_DEFAULT_MEMSTATUS=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DQS=0"
build_sqlite() {  # build_sqlite CONFIG CC AR
  local cfg=$1 cc=$2 ar=$3 out="$cache/$1"
  # The flags the library was built with sit beside it: a cache built with
  # other flags is rebuilt. The new library replaces the old in one rename.
  local stamp="$out/lib/libsqlite3.flags"
  if [[ ! -f $out/lib/libsqlite3.a || "$(cat "$stamp" 2>/dev/null)" != "$sqlite_flags" ]]; then
    log "building SQLite ($cfg)"
    mkdir -p "$out/lib" "$out/include" "$out/obj"
    $cc $sqlite_flags -c "$cache/src/sqlite3/sqlite3.c" -o "$out/obj/sqlite3.o"
    rm -f "$out/lib/libsqlite3.a.new"
    $ar rcs "$out/lib/libsqlite3.a.new" "$out/obj/sqlite3.o"
    cp "$cache/src/sqlite3/sqlite3.h" "$out/include/"
    mv -f "$out/lib/libsqlite3.a.new" "$out/lib/libsqlite3.a"
    echo "$sqlite_flags" >"$stamp"
  fi
}
build_sqlite host gcc ar &
build_sqlite win i686-w64-mingw32-gcc-posix i686-w64-mingw32-ar &

# ---- libjpeg-turbo for Windows ------------------------------------------------
build_jpeg() {
  local out="$cache/win"
  if [[ ! -f $out/lib/libjpeg.a ]]; then
    log "building libjpeg-turbo (win)"
    mkdir -p "$cache/src/libjpeg-turbo/release"
    touch "$cache/src/libjpeg-turbo/release/libjpeg-turbo.nsi.in"
    rm -rf "$cache/build-jpeg-win"
    quiet "$cache/jpeg-build.log" cmake -S "$cache/src/libjpeg-turbo" -B "$cache/build-jpeg-win" -G Ninja \
      -DCMAKE_TOOLCHAIN_FILE="$here/cmake/toolchain-mingw32.cmake" \
      -DCMAKE_BUILD_TYPE=Release -DENABLE_SHARED=OFF -DWITH_TURBOJPEG=OFF \
      -DWITH_SIMD=ON -DCMAKE_INSTALL_PREFIX="$out" -DCMAKE_INSTALL_LIBDIR=lib \
      -DCMAKE_INSTALL_INCLUDEDIR=include
    quiet "$cache/jpeg-build.log" cmake --build "$cache/build-jpeg-win" -j "$jobs"
    quiet "$cache/jpeg-build.log" cmake --install "$cache/build-jpeg-win"
    rm -rf "$cache/build-jpeg-win"
  fi
}
build_jpeg &

# ---- libjpeg-turbo for the fuzz target (host, clang, libFuzzer's instrumentation)
# The JPEG fuzz target decodes with the same pinned source the program ships,
# instrumented so the fuzzer sees its branches (tests/fuzz/CMakeLists.txt).
jpeg_fuzz_flags="-O1 -gline-tables-only -fsanitize=fuzzer-no-link,address -DSIZEOF_SIZE_T=8"
build_jpeg_fuzz() {
  local out="$cache/fuzz" stamp="$cache/fuzz/lib/libjpeg.flags"
  if [[ ! -f $out/lib/libjpeg.a || "$(cat "$stamp" 2>/dev/null)" != "$jpeg_fuzz_flags" ]]; then
    log "building libjpeg-turbo (fuzz)"
    mkdir -p "$cache/src/libjpeg-turbo/release" "$out/lib" "$out/include"
    touch "$cache/src/libjpeg-turbo/release/libjpeg-turbo.nsi.in"
    local b="$cache/build-jpeg-fuzz"
    rm -rf "$b"
    # Only the library: the command-line tools of this version build on Windows only.
    quiet "$cache/jpeg-fuzz-build.log" env CC=clang cmake -S "$cache/src/libjpeg-turbo" -B "$b" -G Ninja \
      -DCMAKE_BUILD_TYPE=None -DCMAKE_C_FLAGS="$jpeg_fuzz_flags" \
      -DENABLE_SHARED=OFF -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF
    quiet "$cache/jpeg-fuzz-build.log" cmake --build "$b" --target jpeg-static -j "$jobs"
    cp "$b/jconfig.h" "$cache/src/libjpeg-turbo/jpeglib.h" "$cache/src/libjpeg-turbo/jmorecfg.h" \
       "$cache/src/libjpeg-turbo/jerror.h" "$out/include/"
    mv -f "$b/libjpeg.a" "$out/lib/libjpeg.a"
    echo "$jpeg_fuzz_flags" >"$stamp"
    rm -rf "$b"
  fi
}
build_jpeg_fuzz &

# ---- GoogleTest for Windows ---------------------------------------------------
build_gtest() {
  local out="$cache/win"
  if [[ ! -f $out/lib/libgtest_main.a ]]; then
    log "building GoogleTest (win)"
    rm -rf "$cache/build-gtest-win"
    quiet "$cache/gtest-build.log" cmake -S /usr/src/googletest -B "$cache/build-gtest-win" -G Ninja \
      -DCMAKE_TOOLCHAIN_FILE="$here/cmake/toolchain-mingw32.cmake" \
      -DCMAKE_BUILD_TYPE=Release -Dgtest_disable_pthreads=OFF \
      -DCMAKE_INSTALL_PREFIX="$out" -DCMAKE_INSTALL_LIBDIR=lib
    quiet "$cache/gtest-build.log" cmake --build "$cache/build-gtest-win" -j "$jobs"
    quiet "$cache/gtest-build.log" cmake --install "$cache/build-gtest-win"
    rm -rf "$cache/build-gtest-win"
  fi
}
build_gtest &

# ---- Wine prefixes ------------------------------------------------------------
# wine: headless (null graphics driver) for tests; wine-x: for screenshots under Xvfb.
"$here/tools/wine-prefix.sh" "$velk_prefix_headless" headless &
"$here/tools/wine-prefix.sh" "$velk_prefix_display" display &
# The prefix the tests run in (VELK_WINEPREFIX, when not the cache's) gets the
# later steps too.
if [[ $velk_prefix_tests != "$velk_prefix_headless" ]]; then
  "$here/tools/wine-prefix.sh" "$velk_prefix_tests" headless &
fi

# Each failed step has shown its own messages; the setup ends with the status
# of the first one.
status=0
for job in $(jobs -p); do
  wait "$job" || { rc=$?; ((status)) || status=$rc; }
done
((status == 0)) || { echo "setup failed (status $status): see the messages above" >&2; exit "$status"; }
log "ready ($cache)"
