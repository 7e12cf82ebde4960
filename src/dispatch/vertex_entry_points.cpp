// The per-vertex gl functions: glBegin, glEnd and the PrimTable commands that entry_point.h leaves
// to this file. It is built as position-dependent code, which makes the variables' addresses a part
// of each function (see entry_point.h).

#include <GL/gl.h>

#include "dispatch/entry_point.h"

using namespace qor;

#define GL_ENTRY_Exported(name, ...) \
    GL_IF(GL_PER_VERTEX(name), extern "C" GL_FUNCTION(gl##name, name, __VA_ARGS__))
#define GL_ENTRY_Vectored(...)
#define GL_ENTRY_Local(...)
#define GL_ENTRY_Special(...)
#define GL_ENTRY_Internal(...)
#define GL_ENTRY_Reserved(...)
#define GL_COMMAND(entry, ...) GL_ENTRY_##entry(__VA_ARGS__)

#include "dispatch/entry_rows.def"

extern "C" void glBegin(GLenum mode) {
    const GLuint index = primitiveIndexOf(mode);
    dispatch(kBeginSlots[index], index);
}

#include "dispatch/vertex_aliases.def"
