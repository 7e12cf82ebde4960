#include "indirect/queries/object_sizes.h"

#include <algorithm>

#include "base/checked_size.h"
#include "indirect/data_sizes.h"
#include "indirect/queries/primitive_probe.h"
#include "indirect/single_request.h"

namespace qor {
namespace {

constexpr uint8_t kGetMapiv = 122;
constexpr uint8_t kGetTexParameteriv = 137;
constexpr uint8_t kGetTexLevelParameteriv = 139;

/// The first value of the answer, and 0 for a refusal or a negative value. The caller has made
/// sure that the server is not inside a primitive.
GLint askSize(OglContext* gc, SingleOpcode opcode, Words arguments) {
    GLint size = 0;
    askValues(gc, opcode, arguments, &size, 1);
    return std::max(size, 0);
}

/// Empty inside a primitive.
template <typename Size>
std::optional<Size> outsidePrimitive(OglContext* gc, auto ask) {
    if (serverIsInsidePrimitive(gc)) return std::nullopt;
    return static_cast<Size>(ask());
}

}  // namespace

std::optional<std::size_t> pixelMapSize(OglContext* gc, GLenum map) {
    return listLength(gc, GL_PIXEL_MAP_I_TO_I_SIZE + (map - GL_PIXEL_MAP_I_TO_I));
}

std::optional<std::size_t> mapCoefficientCount(OglContext* gc, GLenum target) {
    return outsidePrimitive<std::size_t>(gc, [&] {
        GLint orders[2] = {0, 0};
        const std::size_t dimensions = mapDimensionsOf(target);
        if (askValues(gc, single(kGetMapiv), {target, GL_ORDER}, orders, dimensions) !=
            dimensions) {
            return std::size_t{0};
        }
        CheckedSize count = std::max(pvglEvalComputeK(target), 0);
        for (std::size_t i = 0; i < dimensions; ++i) count = count * std::max(orders[i], 0);
        return count.atMost(SIZE_MAX / sizeof(GLdouble)) ? count.value() : 0;
    });
}

std::optional<std::size_t> listLength(OglContext* gc, GLenum countPname) {
    return outsidePrimitive<std::size_t>(
        gc, [&] { return askSize(gc, single(kGetIntegerv), {countPname}); });
}

std::optional<ImageExtent> textureImageExtent(OglContext* gc, GLenum target, GLint level) {
    return outsidePrimitive<ImageExtent>(gc, [&] {
        const auto ask = [&](GLenum pname) {
            return askSize(gc, single(kGetTexLevelParameteriv), {target, level, pname});
        };
        ImageExtent extent{.width = ask(GL_TEXTURE_WIDTH)};
        if (extent.width == 0) return ImageExtent{};
        if (target != GL_TEXTURE_1D) extent.height = ask(GL_TEXTURE_HEIGHT);
        if (target == GL_TEXTURE_3D) extent.depth = ask(GL_TEXTURE_DEPTH);
        return extent;
    });
}

std::optional<std::size_t> compressedImageSize(OglContext* gc, GLenum target, GLint level) {
    return outsidePrimitive<std::size_t>(gc, [&] {
        return askSize(gc, single(kGetTexLevelParameteriv),
                       {target, level, GL_TEXTURE_COMPRESSED_IMAGE_SIZE});
    });
}

std::optional<ImageExtent> imagingExtent(OglContext* gc, ImagingParameterQuery query, GLenum target,
                                         GLenum widthPname, GLenum heightPname) {
    return outsidePrimitive<ImageExtent>(gc, [&] {
        const SingleOpcode opcode = imagingQuery(gc, query.opcode, query.vendorCode);
        ImageExtent extent{.width = askSize(gc, opcode, {target, widthPname})};
        if (extent.width > 0 && heightPname != GL_NONE) {
            extent.height = askSize(gc, opcode, {target, heightPname});
        }
        return extent;
    });
}

std::optional<std::size_t> textureFunctionSize(OglContext* gc, GLenum target, GLenum pname) {
    return outsidePrimitive<std::size_t>(gc, [&] {
        const std::size_t values = pname == GL_TEXTURE_FILTER4_SIZE_SGIS ? 1 : 2;
        return values * askSize(gc, single(kGetTexParameteriv), {target, pname});
    });
}

}  // namespace qor
