/*
 * Carries out on a worker's screen the entries that do more than call one slot of the same name.
 * Several of them only change execFlag, and so decide for the entries that follow whether this
 * screen renders.
 */
#include "multiscreen/record/special_replays.h"

#include "multiscreen/private_blocks.h"
#include "multiscreen/xinerama_global.h"

namespace qor {

void xiExe_Barrier(OglContext* gc) { streamOf(gc).awaitOtherWorkers(recordOf(gc).workerBit); }

void xiExe_Block(OglContext* gc) {
    // The primary's flag is left as it was, not set to true.
    if (!isPrimary(recordOf(gc))) gc->execFlag = false;
}

void xiExe_Unblock(OglContext* gc) { gc->execFlag = true; }

void xiExe_ExecMask(OglContext* gc, uint32_t screenMask) {
    // The shift binds tighter than the mask: with screenMask 5, screens 0 and 2 render and screen
    // 1 does not.
    gc->execFlag = (screenMask >> recordOf(gc).screenIndex & 1) != 0;
}

void xiExe_SwapBuffers(OglContext* gc) { gc->drawTarget->swapTarget(gc->drawTarget, gc); }

void xiExe_Begin(OglContext* gc, GLuint primitiveIndex) {
    (gc->procTable->*kBeginSlots[primitiveIndex])(gc, primitiveIndex);
}

void xiExe_ReadPixels(OglContext* gc, GLint x, GLint y, GLsizei width, GLsizei height,
                      GLenum format, GLenum type, void* pixels) {
    // The recorder waits for this entry, so the flag is still as it was at the call.
    gc->copyRead = recordOf(gc).xineramaGlobal->copyInProgress;
    gc->procTable->ReadPixels(gc, x, y, width, height, format, type, pixels);
    // Cleared again so that a later read on this screen doesn't count as part of a copy.
    gc->copyRead = false;
}

void xiExe_FeedbackBuffer(OglContext* gc, GLsizei size, GLenum type, GLfloat* buffer) {
    giveFeedbackBuffer(recordOf(gc), size, type, buffer);
}

void xiExe_SelectBuffer(OglContext* gc, GLsizei size, GLuint* buffer) {
    giveSelectBuffer(recordOf(gc), size, buffer);
}

}  // namespace qor
