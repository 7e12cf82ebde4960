#include "indirect/queries/object_sizes.h"

#include <algorithm>
#include <span>

#include "base/checked_size.h"
#include "indirect/data_sizes.h"
#include "indirect/queries/primitive_probe.h"
#include "indirect/single_request.h"

namespace qor {
namespace {

constexpr uint8_t kGetMapiv = 122;
constexpr uint8_t kGetTexParameteriv = 137;
constexpr uint8_t kGetTexLevelParameteriv = 139;

/// No server counts more of anything, pixels, values or bytes, than an int holds.
constexpr std::size_t kMaxObjectSize = INT32_MAX;

/// Fills `sizes` from the answer to a query of that many values, and returns false where the answer
/// is not well formed: a refusal, another count, data that don't hold exactly that count, or a
/// negative value. A size that the object's own reply is then held to must come whole or not at
/// all. The caller has made sure that the server is not inside a primitive.
bool askSizes(OglContext* gc, SingleOpcode opcode, Words arguments, std::span<GLint> sizes) {
    SingleRequest request(gc, opcode, arguments);
    Reply reply = request.awaitReply();
    const auto fields = reply.fields<SingleReply>();
    if (!reply || fields.count != sizes.size()) return false;
    if (sizes.size() == 1) {
        if (reply.remaining() != 0) return false;
        sizes[0] = load<GLint>(fields.values);
    } else if (reply.remaining() != sizes.size_bytes() ||
               !reply.read(std::as_writable_bytes(sizes))) {
        return false;
    }
    return std::ranges::all_of(sizes, [](GLint size) { return size >= 0; });
}

/// An image of more pixels than a server can count is none.
ImageExtent withinReach(const ImageExtent& extent) {
    const CheckedSize pixels = CheckedSize(extent.width) * extent.height * extent.depth;
    return pixels.atMost(kMaxObjectSize) ? extent : ImageExtent{};
}

/// Empty inside a primitive.
template <typename Size>
std::optional<Size> outsidePrimitive(OglContext* gc, auto ask) {
    if (serverIsInsidePrimitive(gc)) return std::nullopt;
    return static_cast<Size>(ask());
}

}  // namespace

GLint askSize(OglContext* gc, SingleOpcode opcode, Words arguments) {
    GLint size = 0;
    return askSizes(gc, opcode, arguments, std::span(&size, 1)) ? size : 0;
}

std::optional<std::size_t> pixelMapSize(OglContext* gc, GLenum map) {
    return listLength(gc, GL_PIXEL_MAP_I_TO_I_SIZE + (map - GL_PIXEL_MAP_I_TO_I));
}

std::optional<std::size_t> mapCoefficientCount(OglContext* gc, GLenum target) {
    return outsidePrimitive<std::size_t>(gc, [&] {
        GLint orders[2] = {0, 0};
        const std::span ordersOfMap(orders, mapDimensionsOf(target));
        if (!askSizes(gc, single(kGetMapiv), {target, GL_ORDER}, ordersOfMap))
            return std::size_t{0};
        CheckedSize count = std::max(pvglEvalComputeK(target), 0);
        for (const GLint order : ordersOfMap) count = count * order;
        return count.atMost(kMaxObjectSize) ? count.value() : 0;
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
        return withinReach(extent);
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
        return withinReach(extent);
    });
}

std::optional<std::size_t> textureFunctionSize(OglContext* gc, GLenum target, GLenum pname) {
    return outsidePrimitive<std::size_t>(gc, [&] {
        const std::size_t values = pname == GL_TEXTURE_FILTER4_SIZE_SGIS ? 1 : 2;
        return values * askSize(gc, single(kGetTexParameteriv), {target, pname});
    });
}

}  // namespace qor
