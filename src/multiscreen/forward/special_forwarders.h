// The forwarders that have logic of their own.
#pragma once

#include "context/client_context.h"

namespace qor {

/// Suspends rendering on every screen but the primary, and resumes it on the visible ones.
void xiDt_Block(OglContext* gc);
void xiDt_Unblock(OglContext* gc);

/// Stands in all of the Begin slots.
void xiDt_Begin(OglContext* gc, GLuint primitiveIndex);
void xiDt_End(OglContext* gc);

// The screens share their lists: the primary compiles them, and all execute them.
void xiDt_NewList(OglContext* gc, GLuint list, GLenum mode);
void xiDt_EndList(OglContext* gc);
void xiDt_CallList(OglContext* gc, GLuint list);
void xiDt_CallLists(OglContext* gc, GLsizei n, GLenum type, const void* lists);

// For screens that each keep lists of their own.
void xiDtns_NewList(OglContext* gc, GLuint list, GLenum mode);
void xiDtns_EndList(OglContext* gc);

/// The primary's, as one screen gives them: its client-side error first, then those that copies
/// took from its server, then its server's.
GLenum xiDt_GetError(OglContext* gc);

void xiDt_DrawBuffer(OglContext* gc, GLenum mode);
void xiDt_ReadPixels(OglContext* gc, GLint x, GLint y, GLsizei width, GLsizei height, GLenum format,
                     GLenum type, void* pixels);

void xiDt_FeedbackBuffer(OglContext* gc, GLsizei size, GLenum type, GLfloat* buffer);
void xiDt_SelectBuffer(OglContext* gc, GLsizei size, GLuint* buffer);
GLint xiDt_RenderMode(OglContext* gc, GLenum mode);

// The mapping is the primary's, and the other screens don't render while it lasts.
void* xiDt_MapBufferARB(OglContext* gc, GLenum target, GLenum access);
GLboolean xiDt_UnmapBufferARB(OglContext* gc, GLenum target);

// The hooks. `gc` is the handle of any screen of the chain.
int xiDt_SwapBuffers(CoreDrawable*, OglContext* gc);
void xiDt_VideoResizeQOR(CoreDrawable*, OglContext* gc, float factor);

}  // namespace qor
