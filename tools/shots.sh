#!/usr/bin/env bash
# The gallery: runs every tools/shots/*.play headless (all at once, each on a fresh store) and
# writes their screenshots with an index page into BUILD_DIR/shots/.
#   tools/shots.sh [BUILD_DIR]      (default: build)
# A scene adds its screens with one more script in tools/shots/; its `screenshot NAME.png` lines
# name the pictures, its first comment line heads its part of the index.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
game=$build/meadowby
out=$build/shots
# A fixed day, so that two galleries can be compared picture by picture.
NOW="2026-06-15 10:00:00"

[ -x "$game" ] || { echo "shots: no game at $game (build first)" >&2; exit 2; }
# The browser's pictures (./dev web test, in web/) are kept: this script cannot make them.
find "$out" -mindepth 1 -maxdepth 1 ! -name web -exec rm -rf {} + 2>/dev/null || true
mkdir -p "$out/logs"

scripts=("$root"/tools/shots/*.play)
pids=()
for script in "${scripts[@]}"; do
  name=$(basename "$script" .play)
  (cd "$out" && MEADOWBY_QUIET_LOG=1 "$game" --headless --now "$NOW" --script "$script" \
    >"logs/$name.out" 2>"logs/$name.err") &
  pids+=($!)
done
failed=0
for i in "${!scripts[@]}"; do
  if ! wait "${pids[$i]}"; then
    name=$(basename "${scripts[$i]}" .play)
    echo "shots: $name failed:" >&2
    cat "$out/logs/$name.err" >&2
    failed=1
  fi
done

html_escape() { sed -e 's/&/\&amp;/g' -e 's/</\&lt;/g' -e 's/>/\&gt;/g'; }
{
  echo '<!doctype html><html><head><meta charset="utf-8"><title>Meadowby screens</title>'
  echo '<style>body{font-family:sans-serif;background:#eef4fa;margin:24px}'
  echo 'figure{display:inline-block;margin:8px;text-align:center}'
  echo 'img{width:270px;border:1px solid #9ab;background:#fff}</style></head><body>'
  echo '<h1>Meadowby screens</h1>'
  for script in "${scripts[@]}"; do
    title=$(sed -n 's/^# //p' "$script" | head -1 | html_escape)
    echo "<h2>$(basename "$script" .play)</h2><p>$title</p>"
    for shot in $(sed -n 's/^screenshot[[:space:]]\+//p' "$script"); do
      name=$(basename "$shot" .png | html_escape)
      echo "<figure><a href=\"$shot\"><img src=\"$shot\" alt=\"$name\"></a>"
      echo "<figcaption>$name</figcaption></figure>"
    done
  done
  if compgen -G "$out/web/*.png" >/dev/null; then
    echo "<h2>web</h2><p>The game in headless chromium on a phone's screen (./dev web test)</p>"
    for shot in "$out"/web/*.png; do
      name=$(basename "$shot" .png | html_escape)
      echo "<figure><a href=\"web/$name.png\"><img src=\"web/$name.png\" alt=\"$name\"></a>"
      echo "<figcaption>$name</figcaption></figure>"
    done
  fi
  echo '</body></html>'
} >"$out/index.html"

count=$(find "$out" -maxdepth 1 -name '*.png' | wc -l)
echo "shots: $count pictures in $out (index.html)"
exit $failed
