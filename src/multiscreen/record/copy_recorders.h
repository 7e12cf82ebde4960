#pragma once

#include "multiscreen/read_back.h"
#include "multiscreen/record/recorders.h"

namespace qor {

/// A copy command: a read-back copy where there can be one, else the command itself.
template <Opcode Code, auto ReadBack, typename... Args>
void xiPut_Copy(OglContext* gc, Args... args) {
    GlxClientContext& head = headOf(gc);
    if (copiesByReadBack(head) && ReadBack(head, args...)) return;
    const bool primaryAlone = head.xineramaGlobal->listMode == GL_COMPILE_AND_EXECUTE;
    if (primaryAlone) xiPut<Opcode::Block>(gc);
    xiPut<Code>(gc, args...);
    if (primaryAlone) xiPut<Opcode::Unblock>(gc);
}

}  // namespace qor
