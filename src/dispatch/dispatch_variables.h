// The three variables that every exported GL function reads on every call, without a lock.
#pragma once

#include <atomic>

#include "base/visibility.h"
#include "glcore/ogl_context.h"

namespace qor {

// Programs see these two as plain pointers.
extern "C" {
GLAPI std::atomic<OglContext*> qorOglCurrentContext;
GLAPI std::atomic<const PrimTable*> qorOglCurPrimTablePtr;
}
static_assert(sizeof(qorOglCurrentContext) == sizeof(void*));

QOR_LOCAL extern std::atomic<const ProcTable*> curProcTablePtr;

/// Handed to a core module that must not redirect the commands. Nothing reads them.
inline constinit std::atomic<const ProcTable*> dummyProcTable = nullptr;
inline constinit std::atomic<const PrimTable*> dummyPrimTable = nullptr;

/// Sends the GL commands of all threads to `target`.
void installDispatch(const GlxContextHeader& target);

}  // namespace qor
