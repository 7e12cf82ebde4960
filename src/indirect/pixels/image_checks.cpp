#include "indirect/pixels/image_checks.h"

#include <climits>
#include <cstdint>

#include "context/client_context.h"
#include "indirect/pixels/pixel_format.h"

namespace qor {
namespace {

/// A Qor server knows its own formats as well as the published ones.
bool isKnown(GLenum format, GLenum type, bool toQor) {
    if (type == GL_BITMAP) return format == GL_COLOR_INDEX || format == GL_STENCIL_INDEX;
    return componentsOf(format) > 0 && (toQor || !isVendorFormat(format)) &&
           PixelSize(format, type).size() > 0;
}

/// Whether a server can count the bytes of the image in its ints. It takes the dimensions and the
/// modes of the pixel header, which are always tight, and rounds a bitmap's row from bits to bytes
/// by adding 7 first. Every other step multiplies counts of at least 1, so no product on the way
/// exceeds the image.
bool isSizeable(const ImageShape& shape) {
    constexpr std::size_t kLargestInt = INT32_MAX;
    const ImageLayout layout(shape, kTightModes);
    if (layout.slices == 0) return true;
    const bool rowRounds = shape.type != GL_BITMAP ||
                           (CheckedSize(layout.rowBits) + (CHAR_BIT - 1)).atMost(kLargestInt);
    return rowRounds && pvglImageSize(shape).atMost(kLargestInt);
}

GLenum errorOf(const ImageShape& shape, Pixels pixels, bool toQor) {
    if (shape.width < 0 || shape.height < 0 || shape.depth.value_or(0) < 0) return GL_INVALID_VALUE;
    if (!isKnown(shape.format, shape.type, toQor)) return GL_INVALID_ENUM;
    // OpenGL calls only negative dimensions invalid. These are valid, and merely too large for
    // the protocol to carry, which is GL_OUT_OF_MEMORY here as for an image too long for a
    // RenderLarge series. A texture this wide also exceeds the largest that a server takes, but
    // only the server knows that size.
    if (pixels == Pixels::Travel && !isSizeable(shape)) return GL_OUT_OF_MEMORY;
    return GL_NO_ERROR;
}

}  // namespace

bool serverAccepts(OglContext* gc, const ImageShape& shape, Pixels pixels) {
    const GLenum error = errorOf(shape, pixels, recordOf(gc).server.isQor);
    if (error != GL_NO_ERROR) recordError(gc, error);
    return error == GL_NO_ERROR;
}

bool clientMemoryHolds(OglContext* gc, const ImageShape& shape, const PixelStoreMode& modes,
                       const void* pixels) {
    if (ImageLayout(shape, modes).fitsAt(pixels)) return true;
    // OpenGL calls neither these modes nor these dimensions invalid. The image merely lies where
    // no memory can be, which is GL_OUT_OF_MEMORY as for an image too large to send.
    recordError(gc, GL_OUT_OF_MEMORY);
    return false;
}

}  // namespace qor
