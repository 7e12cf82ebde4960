// Whether the server stands between glBegin and glEnd, where only the server knows.
#pragma once

#include "glcore/ogl_context.h"

namespace qor {

/// Whether the server is inside a primitive, where it answers no query and the counts of its
/// replies may be anything. Once a call of display lists has left the client in doubt, this asks
/// the server, at the cost of a round trip, and then knows again until the next call of lists.
/// It gives true where the server doesn't answer, so that nothing is stored from it.
bool serverIsInsidePrimitive(OglContext* gc);

}  // namespace qor
