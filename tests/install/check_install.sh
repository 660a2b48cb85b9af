#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what a desktop needs of it.
set -euo pipefail
build="$1" validate="$2"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
fail=0
for f in bin/tingyeben share/applications/tingyeben.desktop \
         share/icons/hicolor/scalable/apps/tingyeben.svg \
         share/icons/hicolor/32x32/apps/tingyeben.png share/icons/hicolor/48x48/apps/tingyeben.png \
         share/icons/hicolor/64x64/apps/tingyeben.png share/icons/hicolor/128x128/apps/tingyeben.png \
         share/doc/tingyeben/README.md share/doc/tingyeben/docs/main-window.png; do
  [ -e "$prefix/$f" ] || { echo "missing: $f"; fail=1; }
done
[ -x "$prefix/bin/tingyeben" ] || { echo "not executable: bin/tingyeben"; fail=1; }
# Each PNG icon is as large as the folder it sits in says.
for size in 32 48 64 128; do
  got="$(python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); print("%dx%d" % struct.unpack(">II", d[16:24]))' \
        "$prefix/share/icons/hicolor/${size}x${size}/apps/tingyeben.png")"
  [ "$got" = "${size}x${size}" ] || { echo "icon ${size}: is $got"; fail=1; }
done
desktop="$prefix/share/applications/tingyeben.desktop"
"$validate" "$desktop" || fail=1
for line in 'Name=汀页本' 'Exec=tingyeben %F' 'MimeType=text/plain;' 'Icon=tingyeben' 'Categories=Utility;TextEditor;'; do
  grep -qxF "$line" "$desktop" || { echo "desktop entry lacks: $line"; fail=1; }
done
exit $fail
