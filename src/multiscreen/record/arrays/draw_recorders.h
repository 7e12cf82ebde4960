// The commands that draw from vertex arrays. They take the values at the call, so no screen ever
// reads the application's arrays: as batches (vertex_batches.h) where they can, and otherwise as
// the per-vertex entries of each element. They refuse what an indirect context refuses.
#pragma once

#include "glcore/ogl_context.h"

namespace qor {

void xiPut_ArrayElement(OglContext* gc, GLint element);
void xiPut_DrawArrays(OglContext* gc, GLenum mode, GLint first, GLsizei count);
void xiPut_MultiDrawArraysEXT(OglContext* gc, GLenum mode, const GLint* firsts,
                              const GLsizei* counts, GLsizei primitiveCount);
void xiPut_DrawElements(OglContext* gc, GLenum mode, GLsizei count, GLenum type,
                        const void* indices);
void xiPut_DrawRangeElements(OglContext* gc, GLenum mode, GLuint start, GLuint end, GLsizei count,
                             GLenum type, const void* indices);
void xiPut_DrawMeshArraysQOR(OglContext* gc, GLenum mode, GLint first, GLsizei count,
                             GLsizei width);

constexpr void installDrawRecorders(ProcTable& procTable, PrimTable& primTable) {
    primTable.ArrayElement = xiPut_ArrayElement;
    procTable.DrawArrays = xiPut_DrawArrays;
    procTable.MultiDrawArraysEXT = xiPut_MultiDrawArraysEXT;
    procTable.DrawElements = xiPut_DrawElements;
    procTable.DrawRangeElements = xiPut_DrawRangeElements;
    procTable.DrawMeshArraysQOR = xiPut_DrawMeshArraysQOR;
}

}  // namespace qor
