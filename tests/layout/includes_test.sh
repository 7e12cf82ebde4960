#!/bin/bash
# Usage: includes_test.sh SOURCE_FOLDER
#        includes_test.sh --self-check
# Every include of the tree points one way: the platform layers under the library, the library's
# folders each under the next, and the stand-ins, tests and benchmarks above them all. An include
# counts in either form, quoted or angled; an angled one counts where it names one of the tree's
# own folders, so that <X11/Xlib.h> or <sys/stat.h> stay the system's.
set -euo pipefail

# Lowest first; a folder of src/ includes only from itself and those before it.
layers=(base dispatch state context wire indirect direct multiscreen glx)
platform='threads|system|pxa'
above='core|server|headless|launcher|support|tracing|faults|bench'
public='GL|glcore'
own="$(IFS='|' && echo "${layers[*]}")|$platform|$above|$public"

# Prints "file: included" for each include of the files below $1 that matches $2.
includes_of() {
    [[ -d $1 ]] || return 0
    grep -rHoP '^#\s*include\s+(?:"\K[^"]+|<\K(?:'"$own"')/[^>]+)' "$1" \
        --include='*.[ch]' --include='*.cpp' --include='*.def' |
        grep -P ":($2)/" || true
}

upward_includes() {
    includes_of platform "(?!($platform)/)[^/:]+"
    local rank higher
    for ((rank = 0; rank + 1 < ${#layers[@]}; rank++)); do
        higher=$(IFS='|' && echo "${layers[*]:rank+1}")
        includes_of "src/${layers[rank]}" "$higher"
    done
    includes_of src "$above"
    includes_of include "$above|$platform"
}

# Plants one include in an otherwise empty tree and tells whether the rule lets it pass.
self_check() {
    local case file line expected got failures=0
    fixture=$(mktemp -d)
    trap 'rm -rf "$fixture"' EXIT
    local cases=(
        'src/base/planted.h|#include "multiscreen/dispatch_mode.h"|fail'
        'src/base/planted.h|#include <multiscreen/dispatch_mode.h>|fail'
        'src/context/planted.cpp|#  include <glx/handles.h>|fail'
        'src/glx/planted.h|#include <tracing/tracer.h>|fail'
        'platform/system/planted.h|#include <GL/gl.h>|fail'
        'platform/threads/planted.h|#include "glcore/tables.h"|fail'
        'include/glcore/planted.h|#include <pxa/display.h>|fail'
        'src/glx/planted.h|#include <base/heap.h>|pass'
        'src/dispatch/planted.h|#include <GL/gl.h>|pass'
        'platform/system/planted.h|#include <sys/stat.h>|pass'
        'src/base/planted.h|#include <X11/Xlib.h>|pass'
    )
    for case in "${cases[@]}"; do
        IFS='|' read -r file line expected <<<"$case"
        rm -rf "${fixture:?}"/*
        mkdir -p "$fixture/$(dirname "$file")"
        echo "$line" >"$fixture/$file"
        got=$(cd "$fixture" && [[ -z $(upward_includes) ]] && echo pass || echo fail)
        if [[ $got != "$expected" ]]; then
            echo "$file with '$line': expected $expected, got $got" >&2
            failures=$((failures + 1))
        fi
    done
    ((failures == 0))
}

if [[ $1 == --self-check ]]; then
    self_check
    exit
fi

cd "$1"
found=$(upward_includes)
if [[ -n $found ]]; then
    echo "These includes point up the layers:" >&2
    echo "$found" >&2
    exit 1
fi
