// What the screen contexts of one multi-screen context have in common.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "context/client_context.h"
#include "context/display_record.h"
#include "multiscreen/record/recorder_state.h"

namespace qor {

/// Owned by the head of a chain; every screen context points to it. Unless noted, only the
/// application thread that has the context current touches it.
struct XineramaGlobal {
    // The outcome of the last render-mode switch. A new context counts as coming from every screen.
    uint32_t visibleScreenMask = 0xFFFFFFFF;
    uint32_t visibleScreenCount = 0x0FFFFFFF;
    GlxContextHeader waitingRoute{};  ///< The route meanwhile, of a context on a single screen.

    /// The application thread's slot in the thread hash of a multi-threaded program.
    unsigned recorderHashSlot = 0;

    // The display list being compiled; both are 0 when there is none.
    GLenum listMode = 0;
    GLuint listName = 0;

    /// The error that the primary's server would hold, while the context holds it instead
    /// (held_error.h); GL_NO_ERROR for none.
    GLenum heldError = GL_NO_ERROR;

    /// The drawables of the last make-current, on each physical screen.
    struct {
        XID draw[kMaxPhysicalScreens];
        XID read[kMaxPhysicalScreens];
    } screenDrawableIds{};

    /// A render-mode switch came at a moment when it could not be made, and is waiting.
    bool switchPending = false;
    /// False after a make-current that failed part of the way along the chain.
    bool fullyBound = false;
    /// The pixels being read are the source of a copy, and so are to skip pixel transfer.
    bool copyInProgress = false;

    /// Another context uses the same list and texture names. Set by the thread that creates it.
    std::atomic<bool> sharedNames = false;

    RecorderState recorder;
};

/// The record for the chain that `head` is about to lead, or null when memory runs out.
XineramaGlobal* oglCreateXineramaGlobal(const GlxClientContext& head);

/// Frees the record of `head`, if it has one, after ending its threads. The chain is left pointing
/// at it.
void oglDestroyXineramaGlobal(GlxClientContext& head);

/// The head of the chain that a slot function's handle belongs to.
inline GlxClientContext& headOf(const OglContext* gc) { return *recordOf(gc).masterContext; }

inline RecorderState& recorderOf(const OglContext* gc) {
    return recordOf(gc).xineramaGlobal->recorder;
}
inline CommandStream& streamOf(const OglContext* gc) { return recorderOf(gc).stream; }

inline bool isPrimary(const GlxClientContext& screen) {
    return screen.primaryScreenContext == &screen;
}

/// Notes a glNewList. Returns false, and notes nothing, for one that OpenGL rejects: the other
/// screens must not be left waiting for the end of a list that never began. The primary must have
/// seen every command before it, for only it knows whether a primitive is open.
bool openList(const GlxClientContext& head, GLuint list, GLenum mode);

inline void closeList(XineramaGlobal& shared) { shared.listMode = shared.listName = 0; }

}  // namespace qor
