// Texture objects. Once another context shares them, a change must not linger in the stream, where
// that context cannot see it. It takes the direct path instead: the recorder waits until the
// workers are idle, and makes it on one screen after the other.
#pragma once

#include "multiscreen/forward/forwarders.h"
#include "multiscreen/record/recorders.h"

namespace qor {

/// The direct path, for a command that display lists compile.
template <auto Slot, typename... Args>
void callDirectly(OglContext* gc, Args... args) {
    streamOf(gc).sync();
    streamOf(gc).markUnfinished();
    if (recordOf(gc).xineramaGlobal->listMode == GL_COMPILE) return xiDt_Primary<Slot>(gc, args...);
    xiDt_Enabled<Slot>(gc, args...);
}

template <Opcode Code, auto Slot, typename Value>
void xiPut_TexParameter(OglContext* gc, GLenum target, GLenum pname, Value value) {
    if (recorderOf(gc).directTexture) return callDirectly<Slot>(gc, target, pname, value);
    xiPut<Code>(gc, target, pname, value);
}

void xiPut_BindTexture(OglContext* gc, GLenum target, GLuint texture);
void xiPut_DeleteTextures(OglContext* gc, GLsizei n, const GLuint* textures);

// A level that saves texture state is restored by the path that saved it.
void xiPut_PushAttrib(OglContext* gc, GLbitfield mask);
void xiPut_PopAttrib(OglContext* gc);

}  // namespace qor
