// The answers to queries about state that the server never sees. Each function is empty for a pname
// that is not its own.
#pragma once

#include <GL/gl.h>

#include <optional>

#include "context/client_context.h"

namespace qor {

/// Whether the array of this name is enabled.
std::optional<bool> arrayEnabled(const ClientArrayState& arrays, GLenum name);

/// Pixel-store modes, the layouts of the arrays, and the client's own limits.
std::optional<GLint> clientValue(const ClientState& state, GLenum pname);

/// The buffer object that an array lives in.
std::optional<GLint> arrayBufferBinding(const ClientArrayState& arrays, GLenum pname);

/// What the application has passed for an array, or as its feedback or selection buffer.
std::optional<const void*> clientPointer(const OglContext* gc, GLenum pname);

}  // namespace qor
