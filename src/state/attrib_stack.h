// The client attribute stack.
#pragma once

#include <GL/gl.h>

#include <optional>

#include "glcore/client_state.h"

namespace qor {

/// Saves the groups in `mask`. Returns GL_STACK_OVERFLOW or GL_OUT_OF_MEMORY, for the caller to
/// record, when it saved nothing.
[[nodiscard]] GLenum glxcommonPushClientAttrib(ClientState& state, GLbitfield mask);

/// Restores the top level and returns its mask; empty when there is none.
[[nodiscard]] std::optional<GLbitfield> glxcommonPopClientAttrib(ClientState& state);

/// Gives `to` the modes, the arrays and the stack of `from`; its pending error stays. Returns
/// GL_OUT_OF_MEMORY, for the caller to record, when the upper levels are missing.
[[nodiscard]] GLenum copyClientState(const ClientState& from, ClientState& to);

/// Frees every level that a push has ever reached.
void __glXFreeAttributeState(ClientState& state);

}  // namespace qor
