#pragma once

#include "glcore/ogl_context.h"

namespace qor::core {

/// Stores this screen's share of the rectangle. The screens may do so side by side.
void readScreenPixels(OglContext* gc, GLint x, GLint y, GLsizei width, GLsizei height,
                      GLenum format, GLenum type, void* pixels, bool forCopy);

}  // namespace qor::core
