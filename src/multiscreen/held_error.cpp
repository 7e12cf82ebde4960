#include "multiscreen/held_error.h"

#include <cstddef>
#include <utility>

#include "multiscreen/render_mode_switch.h"

namespace qor {
namespace {

/// More than OpenGL has errors, for a core module that keeps a flag for each.
constexpr std::size_t kMaxWaitingErrors = 8;

/// What the primary's server says of its errors, the client-side one left where it was.
GLenum askServerForError(GlxClientContext& primary) {
    ClientState& state = primary.clientState;
    const GLenum clientError = std::exchange(state.pendingError, GL_NO_ERROR);
    const GLenum error = callSlot<&ProcTable::GetError>(primary);
    state.pendingError = clientError;
    return error;
}

/// Empties the primary's server. The first error that waited, or GL_NO_ERROR.
GLenum takeServerErrors(GlxClientContext& primary) {
    GLenum first = GL_NO_ERROR;
    for (std::size_t i = 0; i < kMaxWaitingErrors; ++i) {
        const GLenum error = askServerForError(primary);
        if (error == GL_NO_ERROR) break;
        if (first == GL_NO_ERROR) first = error;
    }
    return first;
}

}  // namespace

GLenum holdServerError(GlxClientContext& head) {
    GLenum& held = head.xineramaGlobal->heldError;
    const GLenum waiting = takeServerErrors(*head.primaryScreenContext);
    if (held == GL_NO_ERROR) held = waiting;
    return waiting;
}

bool dropServerErrors(GlxClientContext& head) {
    return takeServerErrors(*head.primaryScreenContext) != GL_NO_ERROR;
}

GLenum giveError(GlxClientContext& head) {
    GlxClientContext& primary = *head.primaryScreenContext;
    XineramaGlobal& shared = *head.xineramaGlobal;
    // Inside a primitive the primary refuses the query, as one screen does.
    if (shared.heldError == GL_NO_ERROR || primary.clientState.pendingError != GL_NO_ERROR ||
        primary.renderContext->inBeginEnd) {
        return callSlot<&ProcTable::GetError>(primary);
    }
    // What the screens raised meanwhile came after it.
    takeServerErrors(primary);
    const GLenum error = std::exchange(shared.heldError, GL_NO_ERROR);
    routeStraightToScreen(head);
    return error;
}

}  // namespace qor
