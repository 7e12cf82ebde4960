// Ranges of array elements, each sent as one command that carries all its vertices.
#pragma once

#include "glcore/ogl_context.h"

namespace qor {

void cglxiDrawArrays(OglContext* gc, GLenum mode, GLint first, GLsizei count);
void cglxiMultiDrawArraysEXT(OglContext* gc, GLenum mode, const GLint* firsts,
                             const GLsizei* counts, GLsizei primitiveCount);

}  // namespace qor
