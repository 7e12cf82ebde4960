// The handle that the encoders receive: the rendering context of an indirect context.
#pragma once

#include "context/client_context.h"

namespace qor {

/// Gives `context` a `renderContext` whose commands are encoded into the context's render buffer
/// and keep their client-side state in `clientState`. Fails only for lack of memory.
[[nodiscard]] bool createRenderingRecord(GlxClientContext& context, ClientState& clientState);

/// Frees the `renderContext` that createRenderingRecord() made, if there is one, and all that the
/// encoders have allocated for `context`. The render buffer and the client state are the caller's.
void destroyRenderingRecord(GlxClientContext& context);

}  // namespace qor
