// One server keeps the first error that it raises until glGetError asks, and drops the rest. A
// multi-screen context must at times take that error from the primary's server: a copy, to tell
// the errors of its read and its upload apart, and a switch to another primary, whose server never
// knew it. The context then holds it in the server's place, and drops what the screens raise until
// glGetError gives it.
#pragma once

#include "multiscreen/xinerama_global.h"

namespace qor {

/// Takes every error that waits on the primary's server, and returns the first, or GL_NO_ERROR. It
/// is held, unless an error is held already; the others are dropped, as one server would have
/// dropped them. Only the primary's errors reach the application; the other screens raise the same
/// again.
GLenum holdServerError(GlxClientContext& head);

/// Takes every error that waits on the primary's server, and holds none: they belong to commands
/// that the context gave the screens of its own accord. Whether there was one.
bool dropServerErrors(GlxClientContext& head);

/// For glGetError on several screens: the primary's client-side error first, then the held one, and
/// only then what its server says.
GLenum giveError(GlxClientContext& head);

}  // namespace qor
