/*
 * Holds the process-wide dispatch state. It starts with no-op tables and a null context, so GL
 * calls made before installDispatch() still find a table to go through.
 */
#include "dispatch/dispatch_variables.h"

#include "dispatch/noop_tables.h"

namespace qor {

constinit std::atomic<OglContext*> qorOglCurrentContext = nullptr;
constinit std::atomic<const PrimTable*> qorOglCurPrimTablePtr = &__glNoopPrimTable;
constinit std::atomic<const ProcTable*> curProcTablePtr = &__glNoopProcTable;

void installDispatch(const GlxContextHeader& target) {
    curProcTablePtr = target.procTable;
    qorOglCurPrimTablePtr = target.primTable;
    qorOglCurrentContext = target.renderContext;
}

}  // namespace qor
