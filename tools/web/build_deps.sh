#!/usr/bin/env bash
# Builds the game's libraries for WebAssembly from Debian's source packages, once: the result is a
# prefix of static libraries under $MEADOWBY_WEB_CACHE (default ~/.cache/meadowby-web), named by
# the package versions, the emscripten version and this script, so a change of any builds anew.
# Prints the prefix's path as its last line.
#   tools/web/build_deps.sh
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cache=${MEADOWBY_WEB_CACHE:-$HOME/.cache/meadowby-web}
jobs=${MEADOWBY_WEB_JOBS:-6}
export NODE_PATH=/usr/share/nodejs NODE_OPTIONS=--no-experimental-fetch
SOURCES=(libsdl2 libsdl2-ttf libsdl2-image freetype libsodium sqlite3)

# A private apt configuration that also lists source packages; the machine's own stays as it is.
apt_dir=$cache/apt
mkdir -p "$apt_dir/parts" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
if [ -f /etc/apt/sources.list.d/debian.sources ]; then
  sed 's/^Types: deb$/Types: deb deb-src/' /etc/apt/sources.list.d/debian.sources \
    >"$apt_dir/parts/debian.sources"
else
  cat >"$apt_dir/parts/debian.sources" <<'SRC'
Types: deb deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
fi
apt_private=(-o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$apt_dir/parts"
  -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache")
if [ -z "$(ls "$apt_dir/lists" | grep -i sources || true)" ]; then
  apt-get "${apt_private[@]}" update -qq >&2
fi

versions=""
for p in "${SOURCES[@]}"; do
  v=$(apt-cache "${apt_private[@]}" showsrc "$p" | awk '/^Version:/ {print $2; exit}')
  [ -n "$v" ] || { echo "build_deps: no source package $p" >&2; exit 1; }
  versions+="$p=$v "
done
key=$( (echo "$versions"; emcc --version 2>/dev/null | sed -n 1p; cat "$0") | sha256sum | cut -c1-16)
prefix=$cache/deps-$key
if [ -f "$prefix/.done" ]; then
  echo "$prefix"
  exit 0
fi

work=$cache/src-$key
rm -rf "$work" "$prefix"
mkdir -p "$work" "$prefix"
cd "$work"
for p in "${SOURCES[@]}"; do
  apt-get "${apt_private[@]}" source --download-only -qq "$p" >&2
done
for dsc in *.dsc; do dpkg-source -x --no-check "$dsc" >/dev/null; done
src() { find "$work" -maxdepth 1 -type d -name "$1-[0-9]*" | head -1; }

cmake_dep() { # name, source dir, cmake args...
  local name=$1 dir=$2; shift 2
  echo "build_deps: $name" >&2
  emcmake cmake -S "$dir" -B "$work/build-$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >"$work/$name.log" 2>&1
  cmake --build "$work/build-$name" -j "$jobs" >>"$work/$name.log" 2>&1
  cmake --install "$work/build-$name" >>"$work/$name.log" 2>&1
}

cmake_dep sdl2 "$(src libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF
cmake_dep freetype "$(src freetype)" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON \
  -DFT_DISABLE_PNG=ON -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BROTLI=ON
cmake_dep sdl2_ttf "$(src libsdl2-ttf)" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_HARFBUZZ=OFF \
  -DSDL2TTF_VENDORED=OFF -DSDL2TTF_INSTALL=ON -DSDL2_DIR="$prefix/lib/cmake/SDL2"
cmake_dep sdl2_image "$(src libsdl2-image)" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF \
  -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=ON -DSDL2IMAGE_AVIF=OFF \
  -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
  -DSDL2_DIR="$prefix/lib/cmake/SDL2"

echo "build_deps: libsodium" >&2
(cd "$(src libsodium)" && autoreconf -fi && emconfigure ./configure --prefix="$prefix" \
  --disable-shared --without-pthreads --disable-ssp --disable-asm --disable-pie &&
  emmake make -j "$jobs" && emmake make install) >"$work/libsodium.log" 2>&1

echo "build_deps: sqlite3" >&2
(cd "$(src sqlite3)" && ./configure >/dev/null && make sqlite3.c &&
  emcc -O2 -c sqlite3.c -o sqlite3.o -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION &&
  emar rcs "$prefix/lib/libsqlite3.a" sqlite3.o && cp sqlite3.h sqlite3ext.h "$prefix/include/") \
  >"$work/sqlite3.log" 2>&1

echo "$versions" >"$prefix/versions.txt"
touch "$prefix/.done"
rm -rf "$work"
# Builds for other versions are of no more use.
find "$cache" -mindepth 1 -maxdepth 1 \( -name 'deps-*' -o -name 'src-*' \) ! -name "deps-$key" \
  -exec rm -rf {} +
echo "$prefix"
