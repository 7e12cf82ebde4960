// One server keeps the first error that it raises until glGetError asks, and drops the rest. A
// multi-screen context must at times take that error from the primary's server: a copy, to tell the
// error of its read apart, and a switch to another primary, whose server never knew it. The context
// then holds it in the server's place, and drops what the screens raise until glGetError gives it.
#pragma once

#include "multiscreen/xinerama_global.h"

namespace qor {

/// What the primary's server says of its errors, the client-side one left where it was. Only the
/// primary's errors reach the application; the other screens raise the same again.
GLenum askServerForError(GlxClientContext& primary);

/// Takes every error that waits on the primary's server. The first is held, unless an error is held
/// already; the others are dropped, as one server would have dropped them.
void holdServerError(GlxClientContext& head);

/// For glGetError on several screens: the primary's client-side error first, then the held one, and
/// only then what its server says.
GLenum giveError(GlxClientContext& head);

}  // namespace qor
