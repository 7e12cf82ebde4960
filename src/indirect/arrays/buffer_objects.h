// Buffer objects, which GLX 1.3 has no protocol for and the Qor server takes as vendor requests.
// A mapped buffer is a copy in client memory.
#pragma once

#include <GL/gl.h>

#include "glcore/ogl_context.h"

namespace qor {

/// The value of GL_ARRAY_BUFFER_BINDING or GL_ELEMENT_ARRAY_BUFFER_BINDING. It costs a round trip
/// to the Qor server; nothing can bind a buffer on any other, which is not asked.
GLuint boundBuffer(OglContext* gc, GLenum binding);

/// Fetches up to `count` indices of `type` from a buffer, widened, and returns how many arrived.
GLsizei cglxiGetIndicesArrayQOR(OglContext* gc, GLuint buffer, GLsizei count, GLenum type,
                                GLint offset, GLuint* indices);

// Slot functions. No exported function leads to their slots, so no table holds them.

void cglxiBindBufferARB(OglContext* gc, GLenum target, GLuint buffer);
void cglxiDeleteBuffersARB(OglContext* gc, GLsizei n, const GLuint* buffers);
void cglxiGenBuffersARB(OglContext* gc, GLsizei n, GLuint* buffers);
GLboolean cglxiIsBufferARB(OglContext* gc, GLuint buffer);

/// Without `data` the buffer is filled with zeros.
void cglxiBufferDataARB(OglContext* gc, GLenum target, GLsizeiptrARB size, const void* data,
                        GLenum usage);
void cglxiBufferSubDataARB(OglContext* gc, GLenum target, GLintptrARB offset, GLsizeiptrARB size,
                           const void* data);
void cglxiGetBufferSubDataARB(OglContext* gc, GLenum target, GLintptrARB offset, GLsizeiptrARB size,
                              void* data);
void cglxiGetBufferParameterivARB(OglContext* gc, GLenum target, GLenum pname, GLint* value);

void* cglxiMapBufferARB(OglContext* gc, GLenum target, GLenum access);
/// A read-only mapping is ended without sending any data back.
GLboolean cglxiUnmapBufferARB(OglContext* gc, GLenum target);
void cglxiGetBufferPointervARB(OglContext* gc, GLenum target, GLenum pname, void** pointer);

}  // namespace qor
