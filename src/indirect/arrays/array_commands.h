// Vertex arrays on an indirect context. They stay in the client's memory until something is drawn,
// and then travel as vertex data.
#pragma once

#include "glcore/tables.h"
#include "indirect/arrays/buffer_objects.h"
#include "state/context_arrays.h"

namespace qor {

void installArrayCommands(ProcTable& table);
void installArrayCommands(PrimTable& table);

/// The gl*Pointer command of the arrays of `Kind`.
template <ArrayId Kind, typename... Args>
void cglxiPointer(OglContext* gc, Args... args) {
    if (glxcommonPointer(gc, Kind, PointerArguments(args...)) != GL_NO_ERROR) return;
    ClientArrayState& state = arraysOf(gc);
    setBufferBinding(state, selectedArray(state, Kind), boundBuffer(gc, GL_ARRAY_BUFFER_BINDING));
}

}  // namespace qor
