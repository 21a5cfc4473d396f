#!/bin/sh
# Installs the build into a fresh prefix and plays a script with the installed game: the files
# land where a desktop looks for them, and the game reads the settings installed with it (a link
# changed in the installed copy is the one it opens), not those of the source tree.
# usage: install_test.sh BUILD_DIR SOURCE_DIR
set -eu
build=$1
source=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/meadowby share/meadowby/config.json share/applications/meadowby.desktop \
    share/icons/hicolor/48x48/apps/meadowby.png share/icons/hicolor/256x256/apps/meadowby.png; do
    [ -e "$prefix/$f" ] || { echo "install_test: $f is missing"; exit 1; }
done
sed -i 's#https://social.example.com/meadowby#https://social.example.com/installed#' \
    "$prefix/share/meadowby/config.json"
cat > "$prefix/about.play" <<'PLAY'
frames 1
set Pref_Rating int 2
kill
frames 2
press Button_About
wait 0.5
press Button_Instagram
expect uri == https://social.example.com/installed
PLAY
"$prefix/bin/meadowby" --headless --script "$prefix/about.play"
"$prefix/bin/meadowby" --version
