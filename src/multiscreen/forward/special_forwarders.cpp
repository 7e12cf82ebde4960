/*
 * Forwards the commands that need more than the same call on each enabled screen, such as lists,
 * selection, pixel reads and buffer mappings. Much of it turns on two flags: xiDt_Block() clears
 * screenEnabled on all screens but the primary, and xiDt_Unblock() restores it from screenVisible.
 * The state of an open list is shared through xineramaGlobal. glEnd and glEndList finish on the
 * screens before resumePendingSwitch() is called.
 */
#include "multiscreen/forward/special_forwarders.h"

#include "multiscreen/dispatch_mode.h"
#include "multiscreen/forward/forwarders.h"
#include "multiscreen/held_error.h"
#include "multiscreen/private_blocks.h"
#include "multiscreen/render_mode_switch.h"

namespace qor {
namespace {

/// A list is much work for one call, so the screens had better do it side by side.
template <auto Slot, typename... Args>
void callLists(const char* command, OglContext* gc, Args... args) {
    GlxClientContext& head = headOf(gc);
    // After a successful switch the head already holds the recording tables, so this very call is
    // recorded rather than forwarded.
    if (xiSwitchToMtMode(head, command)) return callSlot<Slot>(head.multiScreenDispatch, args...);
    xiDt_Enabled<Slot>(gc, args...);
}

}  // namespace

void xiDt_Block(OglContext* gc) {
    for (GlxClientContext& screen : screensOf(headOf(gc))) {
        if (!isPrimary(screen)) screen.screenEnabled = false;
    }
}

void xiDt_Unblock(OglContext* gc) {
    for (GlxClientContext& screen : screensOf(headOf(gc))) {
        // Copied rather than set to true, so that a screen that is not visible stays disabled.
        screen.screenEnabled = screen.screenVisible;
    }
}

void xiDt_Begin(OglContext* gc, GLuint primitiveIndex) {
    // `primitiveIndex` must be an index into kBeginSlots. For 4, each enabled screen has the
    // function in its own table's slot kBeginSlots[4] called, with 4 passed on.
    const auto slot = kBeginSlots[primitiveIndex];
    for (const GlxClientContext& screen : screensOf(headOf(gc))) {
        if (screen.screenEnabled) (screen.procTable->*slot)(screen.renderContext, primitiveIndex);
    }
}

void xiDt_End(OglContext* gc) {
    xiDt_Enabled<&ProcTable::End>(gc);
    resumePendingSwitch(headOf(gc));
}

void xiDt_NewList(OglContext* gc, GLuint list, GLenum mode) {
    // GL_COMPILE_AND_EXECUTE must also draw, so the other screens stay enabled. If openList()
    // returns false nothing is suspended, but the primary still gets the call.
    if (openList(headOf(gc), list, mode) && mode == GL_COMPILE) xiDt_Block(gc);
    xiDt_Primary<&ProcTable::NewList>(gc, list, mode);
}

void xiDt_EndList(OglContext* gc) {
    XineramaGlobal& shared = *recordOf(gc).xineramaGlobal;
    // Read before closeList() ends the list. Only a GL_COMPILE list suspended the screens, so a
    // stray glEndList does not resume those that xiDt_MapBufferARB() suspended.
    if (shared.listMode == GL_COMPILE) xiDt_Unblock(gc);
    xiDt_Primary<&ProcTable::EndList>(gc);
    closeList(shared);
    resumePendingSwitch(headOf(gc));
}

void xiDt_CallList(OglContext* gc, GLuint list) {
    callLists<&PrimTable::CallList>("glCallList", gc, list);
}

void xiDt_CallLists(OglContext* gc, GLsizei n, GLenum type, const void* lists) {
    callLists<&PrimTable::CallLists>("glCallLists", gc, n, type, lists);
}

void xiDtns_NewList(OglContext* gc, GLuint list, GLenum mode) {
    openList(headOf(gc), list, mode);
    // No screen is suspended, since each has to compile its own copy.
    xiDt_All<&ProcTable::NewList>(gc, list, mode);
}

void xiDtns_EndList(OglContext* gc) {
    closeList(*recordOf(gc).xineramaGlobal);
    xiDt_All<&ProcTable::EndList>(gc);
    resumePendingSwitch(headOf(gc));
}

GLenum xiDt_GetError(OglContext* gc) { return giveError(headOf(gc)); }

void xiDt_DrawBuffer(OglContext* gc, GLenum mode) {
    xiDt_Enabled<&ProcTable::DrawBuffer>(gc, mode);
    // Comes last because it may change the tables, and by now the screens have the command.
    followDrawBuffer(headOf(gc), mode);
}

void xiDt_ReadPixels(OglContext* gc, GLint x, GLint y, GLsizei width, GLsizei height, GLenum format,
                     GLenum type, void* pixels) {
    const bool forCopy = recordOf(gc).xineramaGlobal->copyInProgress;
    for (const GlxClientContext& screen : screensOf(headOf(gc))) {
        if (!screen.screenEnabled) continue;
        // Every enabled screen gets the same rectangle and the same `pixels`, so any division of
        // the image is left to readScreenPixels().
        screen.screenRecord->readScreenPixels(screen.renderContext, x, y, width, height, format,
                                              type, pixels, forCopy);
    }
}

void xiDt_FeedbackBuffer(OglContext* gc, GLsizei size, GLenum type, GLfloat* buffer) {
    for (GlxClientContext& screen : screensOf(headOf(gc))) {
        giveFeedbackBuffer(screen, size, type, buffer);
    }
}

void xiDt_SelectBuffer(OglContext* gc, GLsizei size, GLuint* buffer) {
    for (GlxClientContext& screen : screensOf(headOf(gc))) giveSelectBuffer(screen, size, buffer);
}

GLint xiDt_RenderMode(OglContext* gc, GLenum mode) {
    GLint primaryCount = 0;
    for (const GlxClientContext& screen : screensOf(headOf(gc))) {
        if (isPrimary(screen)) {
            primaryCount = callSlot<&ProcTable::RenderMode>(screen, mode);
        } else if (screen.screenVisible) {
            callSlot<&ProcTable::RenderMode>(screen, mode);
        }
    }
    // The application's buffer holds the primary's records, so only that count fits it: if the
    // primary returns 3 and another screen 5, the answer is 3.
    return primaryCount;
}

void* xiDt_MapBufferARB(OglContext* gc, GLenum target, GLenum access) {
    // Drawing forwarded through xiDt_Enabled() now reaches the primary alone, until
    // xiDt_UnmapBufferARB() resumes the visible screens.
    xiDt_Block(gc);
    return xiDt_Primary<&ProcTable::MapBufferARB>(gc, target, access);
}

GLboolean xiDt_UnmapBufferARB(OglContext* gc, GLenum target) {
    xiDt_Unblock(gc);
    return xiDt_Primary<&ProcTable::UnmapBufferARB>(gc, target);
}

// A screen whose rendering is suspended swaps too, so that all keep showing the same frame.
int xiDt_SwapBuffers(CoreDrawable*, OglContext* gc) {
    for (const GlxClientContext& screen : screensOf(headOf(gc))) {
        // Goes by screenVisible, because screenEnabled is false on screens suspended by a list or
        // a mapping. Without a drawable there is nothing to swap.
        if (!screen.screenVisible || !screen.drawDrawable) continue;
        screen.screenRecord->plainSwapBuffers(screen.drawDrawable->coreDrawable,
                                              screen.renderContext);
    }
    return 0;
}

void xiDt_VideoResizeQOR(CoreDrawable*, OglContext* gc, float factor) {
    // Suspended screens get the factor too, as long as they are visible.
    xiDt_Visible<&ProcTable::VideoResizeQOR>(gc, factor);
}

}  // namespace qor
