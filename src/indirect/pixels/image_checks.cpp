#include "indirect/pixels/image_checks.h"

#include "indirect/pixels/pixel_format.h"
#include "indirect/unsized_call.h"

namespace qor {
namespace {

bool isPublished(GLenum format, GLenum type) {
    if (type == GL_BITMAP) return format == GL_COLOR_INDEX || format == GL_STENCIL_INDEX;
    return componentsOf(format) > 0 && !isVendorFormat(format) &&
           PixelSize(format, type).size() > 0;
}

GLenum errorOf(const ImageShape& shape) {
    if (shape.width < 0 || shape.height < 0 || shape.depth.value_or(0) < 0) return GL_INVALID_VALUE;
    return isPublished(shape.format, shape.type) ? GL_NO_ERROR : GL_INVALID_ENUM;
}

}  // namespace

bool serverAccepts(OglContext* gc, const ImageShape& shape) {
    const GLenum error = errorOf(shape);
    return error == GL_NO_ERROR || !refuseUnsizedCall(gc, error);
}

}  // namespace qor
