// The per-vertex gl functions: glBegin, glEnd and the PrimTable commands that per_vertex.h names.
// The file is built as position-dependent code, which makes the variables' addresses a part of each
// function, and every function is hot, which puts it in the per-vertex region (see entry_point.h).

#include <GL/gl.h>

#include "dispatch/entry_point.h"

using namespace qor;

#define GL_ENTRY_Exported(name, ...) \
    GL_IF(GL_PER_VERTEX(name), extern "C" [[gnu::hot]] GL_FUNCTION(gl##name, name, __VA_ARGS__))
#define GL_ENTRY_Vectored(...)
#define GL_ENTRY_Local(...)
#define GL_ENTRY_Special(...)
#define GL_ENTRY_Internal(...)
#define GL_ENTRY_Reserved(...)
#define GL_COMMAND(entry, ...) GL_ENTRY_##entry(__VA_ARGS__)

#include "dispatch/entry_rows.def"

extern "C" [[gnu::hot]] void glBegin(GLenum mode) {
    const GLuint index = primitiveIndexOf(mode);
    dispatch(kBeginSlots[index], index);
}

#include "dispatch/vertex_aliases.def"
