#!/bin/sh
# Builds the contact-sheet tool against a build tree's mesh library and draws folders:
#   tools/objgen/sheet.sh BUILD_DIR OUT.png FOLDER...
set -e
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$1; shift
cmake --build "$build" --target engine_mesh >/dev/null
tool="$build/tools/contact_sheet"
mkdir -p "$build/tools"
if [ ! -x "$tool" ] || [ "$here/contact_sheet.cpp" -nt "$tool" ] || [ "$build/src/libengine_mesh.a" -nt "$tool" ]; then
  g++ -std=c++20 -O2 -I"$root/src" "$here/contact_sheet.cpp" -o "$tool" \
    "$build/src/libengine_mesh.a" "$build/src/libengine_core.a" -lpthread
fi
"$tool" "$@"
