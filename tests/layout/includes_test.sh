#!/bin/bash
# Usage: includes_test.sh SOURCE_FOLDER
# Every include of the tree points one way: the platform layers under the library, the library's
# folders each under the next, and the stand-ins, tests and benchmarks above them all.
set -euo pipefail
cd "$1"

# Lowest first; a folder of src/ includes only from itself and those before it.
layers=(base dispatch state context wire indirect direct multiscreen glx)
platform='threads|system|pxa'

# Prints "file: included" for each quoted include of the files below $1 that matches $2.
includes_of() {
    grep -rHoP '^#\s*include\s+"\K[^"]+' "$1" --include='*.[ch]' --include='*.cpp' --include='*.def' |
        grep -P ":($2)/" || true
}

upward_includes() {
    includes_of platform "(?!($platform)/)[^/:]+"
    local rank higher
    for ((rank = 0; rank + 1 < ${#layers[@]}; rank++)); do
        higher=$(IFS='|' && echo "${layers[*]:rank+1}")
        includes_of "src/${layers[rank]}" "$higher"
    done
    includes_of src 'core|server|headless|launcher|support|tracing'
    includes_of include 'core|server|headless|launcher|support|tracing|threads|system|pxa'
}

found=$(upward_includes)
if [[ -n $found ]]; then
    echo "These includes point up the layers:" >&2
    echo "$found" >&2
    exit 1
fi
