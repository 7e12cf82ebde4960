// The GL strings. Each is fetched once and kept for the life of the context.
#pragma once

#include <GL/gl.h>

#include "context/client_context.h"

namespace qor {

const GLubyte* cglxiGetString(OglContext* gc, GLenum name);

/// Fetches the extension string first, if nothing has yet.
const GeometryProtocol& geometryProtocolOf(OglContext* gc);

}  // namespace qor
