#!/usr/bin/env bash
# Installs into an empty prefix, and builds and runs the example with nothing but what is there.
#
# Usage: install_test.sh CMAKE SOURCE_DIR BUILD_DIR LAUNCHER
set -euo pipefail
cmake=$1 source=$2 build=$3 launch=$4
unset DISPLAY LD_LIBRARY_PATH

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$cmake" --install "$build" --prefix "$work/prefix"
read -ra flags < <(PKG_CONFIG_PATH=$work/prefix/lib/pkgconfig pkg-config --cflags --libs gl libpng)
cc -o "$work/scene" "$source"/examples/*.c "${flags[@]}" -lm

libraries=$(ldd "$work/scene")
for library in libGL.so.1 libpxa.so.1 libthread.so; do
    grep -F "$library => $work/prefix/" <<<"$libraries" || {
        echo "$library does not come from the prefix" >&2
        exit 1
    }
done

"$launch" "$work/scene" --save "$work/scene.png"
test -s "$work/scene.png"
