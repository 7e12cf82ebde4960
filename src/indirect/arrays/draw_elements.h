// Array elements that travel one by one, as the immediate-mode commands that they stand for.
#pragma once

#include "glcore/ogl_context.h"
#include "state/element_sequence.h"

namespace qor {

/// Begin, `elements`, End; or GL_INVALID_VALUE when NULL stands for something that they read.
void sendElements(OglContext* gc, GLenum mode, const ElementSequence& elements);

void cglxiArrayElement(OglContext* gc, GLint element);
void cglxiDrawElements(OglContext* gc, GLenum mode, GLsizei count, GLenum type,
                       const void* indices);
void cglxiDrawRangeElements(OglContext* gc, GLenum mode, GLuint start, GLuint end, GLsizei count,
                            GLenum type, const void* indices);
void cglxiDrawMeshArraysQOR(OglContext* gc, GLenum mode, GLint first, GLsizei count, GLsizei width);

}  // namespace qor
