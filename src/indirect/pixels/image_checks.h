// Which images a server can be told about. Servers compute the image's length first, and some fail
// on a bad size, format or type with an X error that ends the program. So the client raises the GL
// error itself, whatever the server. Only the formats that are Qor's own depend on it.
#pragma once

#include "glcore/ogl_context.h"
#include "indirect/pixels/image_layout.h"

namespace qor {

/// Whether the image's pixels go to or come from the server, which then has to size them. A proxy
/// target or a missing 3D image sends none, and the server counts them as 0 bytes.
enum class Pixels { Travel, StayHere };

/// False when the call must not reach the server. The GL error has been recorded then.
[[nodiscard]] bool serverAccepts(OglContext* gc, const ImageShape& shape,
                                 Pixels pixels = Pixels::Travel);

/// The same for a query whose dimensions only the server knows.
[[nodiscard]] inline bool serverAccepts(OglContext* gc, GLenum format, GLenum type) {
    return serverAccepts(gc, {0, 0, format, type});
}

/// Whether the image at `pixels`, laid out under `modes`, lies within the address space, as
/// ImageLayout::fitsAt() says. Every server is the same here: the client would read or write the
/// memory itself. False when the call must neither touch the image nor send it, and
/// GL_OUT_OF_MEMORY has been recorded then.
[[nodiscard]] bool clientMemoryHolds(OglContext* gc, const ImageShape& shape,
                                     const PixelStoreMode& modes, const void* pixels);

}  // namespace qor
