// The array rules of client_arrays.h as they apply to a rendering context: to its own client state,
// and within what its renderer supports. An error is recorded for glGetError as well as returned.
#pragma once

#include <GL/gl.h>

#include "glcore/ogl_context.h"
#include "state/client_arrays.h"

namespace qor {

inline ClientArrayState& arraysOf(const OglContext* gc) { return gc->clientState->clientArrays; }

GLenum glxcommonPointer(OglContext* gc, ArrayId kind, PointerArguments arguments);
GLenum glxcommonVertexAttribPointerARB(OglContext* gc, GLuint index, GLint size, GLenum type,
                                       GLboolean normalized, GLsizei stride, const void* pointer);
GLenum glxcommonInterleavedArrays(OglContext* gc, GLenum format, GLsizei stride,
                                  const void* pointer, GLuint buffer);

GLenum glxcommonEnableClientState(OglContext* gc, GLenum array);
GLenum glxcommonDisableClientState(OglContext* gc, GLenum array);
GLenum glxcommonEnableVertexAttribArrayARB(OglContext* gc, GLuint index);
GLenum glxcommonDisableVertexAttribArrayARB(OglContext* gc, GLuint index);
GLenum glxcommonClientActiveTexture(OglContext* gc, GLenum texture);

/// One of the above as a slot function, which has no result:
///
///     table.EnableClientState = asSlot<glxcommonEnableClientState>;
template <auto Operation, typename... Args>
void asSlot(OglContext* gc, Args... args) {
    Operation(gc, args...);
}

// For a core module that keeps a `coreArrayCache`.

/// Points the array with the identifier `array` into a buffer object, and enables it.
void glxcommonBindArrayQOR(OglContext* gc, GLenum array, GLuint buffer, GLintptrARB offset,
                           GLenum type, GLint size, GLsizei stride);
/// Forgets the bindings that glxcommonBindArrayQOR has noted.
void glxcommonResetCachedState(OglContext* gc);
void glxcommonSetBufObjState(OglContext* gc, GLuint name, bool flag);

}  // namespace qor
