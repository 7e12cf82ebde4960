#pragma once

#include <GL/gl.h>

#include "context/client_context.h"

namespace qor {

/// For a call whose data the client cannot size, such as one with a negative count. The Qor server
/// takes the command without data and finds the GL error itself. Other servers would answer with an
/// X error, which ends most programs: for them this records `error` and returns true, and the
/// caller sends nothing.
[[nodiscard]] inline bool refuseUnsizedCall(OglContext* gc, GLenum error) {
    if (recordOf(gc).server.isQor) return false;
    recordError(gc, error);
    return true;
}

}  // namespace qor
