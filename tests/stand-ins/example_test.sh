#!/usr/bin/env bash
# Usage: example_test.sh LAUNCHER SCENE
# The example's picture is the same on any number of screens as when it is rendered indirectly.
set -eu
launch=$1
scene=$2
unset DISPLAY
pictures=$(mktemp -d)
trap 'rm -r "$pictures"' EXIT

"$launch" "$scene" --save "$pictures/indirect.png"
for screens in 1 2 4 16; do
    # Without a core module the context would quietly be indirect.
    QOR_OGL_SHOW_LIBS=1 "$launch" --screens $screens "$scene" --save "$pictures/$screens.png" \
        2>"$pictures/notices"
    grep oglQORWcore "$pictures/notices"
    cmp "$pictures/indirect.png" "$pictures/$screens.png"
done
