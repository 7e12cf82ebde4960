// The client's answers to the queries of the geometry-compression extension.
#pragma once

#include <GL/gl.h>

#include "context/client_context.h"

namespace qor {

/// Whether `pname` is the extension's, and the server cannot be asked about it.
bool isClientGeometryPname(OglContext* gc, GLenum pname);

// These two answer such a pname, or record GL_INVALID_ENUM.

/// For the types of the four glGet functions.
template <typename T>
void getGeometryValues(OglContext* gc, GLenum pname, T* values);

GLboolean isGeometryFeatureEnabled(OglContext* gc, GLenum pname);

}  // namespace qor
