// glXUseXFont for a direct context, whose display lists the server cannot build.
#pragma once

#include <X11/Xlib.h>

#include "context/client_context.h"

namespace qor {

/// Fetches the glyphs and compiles one display list for each that the server sends, from `listBase`
/// on and `count` at most. It stops at a glyph that is malformed, or for which there is no memory,
/// and returns false for the latter. `context` is current, and its screens have caught up.
[[nodiscard]] bool glxcdUseXFont(GlxClientContext& context, Font font, int first, int count,
                                 int listBase);

}  // namespace qor
