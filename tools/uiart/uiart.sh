#!/bin/sh
# Builds the interface art tool against a build tree's libraries and runs it:
#   tools/uiart/uiart.sh BUILD_DIR sheet OUT.png
#   tools/uiart/uiart.sh BUILD_DIR screens OUT_DIR
set -e
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$1; shift
cmake --build "$build" --target engine_render engine_ui >/dev/null
tool="$build/tools/uiart"
mkdir -p "$build/tools"
lib="$build/src"
if [ ! -x "$tool" ] || [ "$here/uiart.cpp" -nt "$tool" ] || [ "$lib/libengine_render.a" -nt "$tool" ]; then
  g++ -std=c++20 -O2 -I"$root/src" "$here/uiart.cpp" -o "$tool" \
    "$lib/libengine_render.a" "$lib/libengine_ui.a" "$lib/libengine_camera.a" "$lib/libengine_mesh.a" \
    "$lib/libengine_core.a" $(pkg-config --libs freetype2 glesv2 egl) -lpthread
fi
"$tool" "$@"
