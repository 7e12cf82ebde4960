#!/bin/bash
# Usage: exports_test.sh LIBRARY INCLUDE_FOLDER
# The library exports what the public headers declare and three symbols more, all unversioned.
set -euo pipefail

declared=$(grep -ohP '^GLAPI\b[^(]*\b\Kgl[A-Z]\w*' "$2/GL/gl.h" "$2/GL/glx.h")
exported=$(nm --dynamic --defined-only --with-symbol-versions --format=just-symbols "$1")

diff <(printf '%s\n' "$declared" oglDpDebug qorOglCurrentContext qorOglCurPrimTablePtr | sort) \
    <(sort <<<"$exported")
diff <(echo 591 gl, 61 glX) \
    <(echo "$(grep -c '^gl[^X]' <<<"$exported") gl, $(grep -c '^glX' <<<"$exported") glX")
