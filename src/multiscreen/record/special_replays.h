// The replays that are more than the call of one slot. Each runs on a worker thread, with that
// worker's screen, and only when its gate in opcodes.def admits the screen.
#pragma once

#include "glcore/ogl_context.h"

namespace qor {

inline void xiExe_Noop(OglContext*) {}

// These two end a buffer, and the worker's loop acts on them there.
inline void xiExe_Exit(OglContext*) {}
inline void xiExe_Sync(OglContext*) {}

/// No screen goes on until all have come this far.
void xiExe_Barrier(OglContext* gc);

/// Suspends rendering on every screen but the primary, and resumes it.
void xiExe_Block(OglContext* gc);
void xiExe_Unblock(OglContext* gc);

/// Leaves rendering to the screens whose index is a bit of `screenMask`.
void xiExe_ExecMask(OglContext* gc, uint32_t screenMask);

void xiExe_SwapBuffers(OglContext* gc);
void xiExe_Begin(OglContext* gc, GLuint primitiveIndex);
void xiExe_ReadPixels(OglContext* gc, GLint x, GLint y, GLsizei width, GLsizei height,
                      GLenum format, GLenum type, void* pixels);
void xiExe_FeedbackBuffer(OglContext* gc, GLsizei size, GLenum type, GLfloat* buffer);
void xiExe_SelectBuffer(OglContext* gc, GLsizei size, GLuint* buffer);

}  // namespace qor
