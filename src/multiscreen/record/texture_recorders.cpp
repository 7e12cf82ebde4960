/*
 * Chooses, for each texture command, between the stream and the direct path, and keeps the
 * register of texture names in step with what was recorded. Shared names force binds and deletions
 * onto the direct path; attribute pushes follow directTexture, and each pop follows its push.
 */
#include "multiscreen/record/texture_recorders.h"

namespace qor {

void xiPut_BindTexture(OglContext* gc, GLenum target, GLuint texture) {
    XineramaGlobal& shared = *recordOf(gc).xineramaGlobal;
    if (shared.sharedNames) {
        if (texture != 0) shared.recorder.directTexture = true;
        return callDirectly<&ProcTable::BindTexture>(gc, target, texture);
    }
    xiPut<Opcode::BindTexture>(gc, target, texture);
    // A bind that is only compiled into a list has not run, so its name is not yet certain to be
    // in use.
    if (shared.listMode != GL_COMPILE) xiMarkIdUsed(shared.recorder.textureNameRegistry, texture);
}

void xiPut_DeleteTextures(OglContext* gc, GLsizei n, const GLuint* textures) {
    XineramaGlobal& shared = *recordOf(gc).xineramaGlobal;
    if (shared.sharedNames) {
        shared.recorder.stream.sync();
        shared.recorder.stream.markUnfinished();
        // glDeleteTextures is never compiled into a list, so it goes to all screens whatever the
        // list mode.
        return xiDt_All<&ProcTable::DeleteTextures>(gc, n, textures);
    }
    xiPut<Opcode::DeleteTextures>(gc, n, textures);
    if (!textures) return;  // refused, or there are none
    for (GLsizei i = 0; i < n; ++i) {
        xiDeleteIdsFrList(shared.recorder.textureNameRegistry, textures[i], 1);
    }
}

void xiPut_PushAttrib(OglContext* gc, GLbitfield mask) {
    RecorderState& recorder = recorderOf(gc);
    const uint32_t level = recorder.attribStackDepth++;
    // A push at level 32 or deeper has no bit to remember its path, and is recorded.
    if (level < recorder.pushedDirectly.size()) {
        recorder.pushedDirectly[level] = recorder.directTexture && (mask & GL_TEXTURE_BIT);
        if (recorder.pushedDirectly[level]) return callDirectly<&ProcTable::PushAttrib>(gc, mask);
    }
    xiPut<Opcode::PushAttrib>(gc, mask);
}

void xiPut_PopAttrib(OglContext* gc) {
    RecorderState& recorder = recorderOf(gc);
    const uint32_t level = --recorder.attribStackDepth;
    // A pop at depth 0 wraps the level to 4294967295, which fails the size test, so it is recorded
    // too.
    if (level < recorder.pushedDirectly.size() && recorder.pushedDirectly[level]) {
        return callDirectly<&ProcTable::PopAttrib>(gc);
    }
    xiPut<Opcode::PopAttrib>(gc);
}

}  // namespace qor
