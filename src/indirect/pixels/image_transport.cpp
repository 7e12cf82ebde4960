#include "indirect/pixels/image_transport.h"

#include <algorithm>
#include <cstring>

#include "base/heap.h"
#include "indirect/pixels/image_checks.h"
#include "indirect/pixels/pixel_format.h"
#include "indirect/pixels/pixel_packing.h"
#include "indirect/variable_command.h"

namespace qor {
namespace {

bool isProxyTarget(GLenum target) {
    switch (target) {
        case GL_PROXY_TEXTURE_1D:
        case GL_PROXY_TEXTURE_2D:
        case GL_PROXY_TEXTURE_3D:
        case GL_PROXY_TEXTURE_CUBE_MAP:
        case GL_PROXY_TEXTURE_RECTANGLE_NV:
        case GL_PROXY_HISTOGRAM:
        case GL_PROXY_COLOR_TABLE:
        case GL_PROXY_POST_CONVOLUTION_COLOR_TABLE:
        case GL_PROXY_POST_COLOR_MATRIX_COLOR_TABLE:
        case GL_PROXY_TEXTURE_COLOR_TABLE_SGI: return true;
        default: return false;
    }
}

/// The error of pixels of `format` held in `type`, where OpenGL forbids that. The formats of the
/// Qor devices are the server's to judge.
GLenum errorOfTypeFor(GLenum format, GLenum type) {
    if (isVendorFormat(format)) return GL_NO_ERROR;
    switch (type) {
        case GL_BITMAP:
            return format == GL_COLOR_INDEX || format == GL_STENCIL_INDEX ? GL_NO_ERROR
                                                                          : GL_INVALID_ENUM;
        case GL_UNSIGNED_BYTE_3_3_2:
        case GL_UNSIGNED_BYTE_2_3_3_REV:
        case GL_UNSIGNED_SHORT_5_6_5:
        case GL_UNSIGNED_SHORT_5_6_5_REV:
            return format == GL_RGB ? GL_NO_ERROR : GL_INVALID_OPERATION;
        case GL_UNSIGNED_SHORT_4_4_4_4:
        case GL_UNSIGNED_SHORT_4_4_4_4_REV:
        case GL_UNSIGNED_SHORT_5_5_5_1:
        case GL_UNSIGNED_SHORT_1_5_5_5_REV:
        case GL_UNSIGNED_INT_8_8_8_8:
        case GL_UNSIGNED_INT_8_8_8_8_REV:
        case GL_UNSIGNED_INT_10_10_10_2:
        case GL_UNSIGNED_INT_2_10_10_10_REV:
            return format == GL_RGBA || format == GL_BGRA || format == GL_ABGR_EXT
                       ? GL_NO_ERROR
                       : GL_INVALID_OPERATION;
        default: return GL_NO_ERROR;
    }
}

/// OpenGL defines no error for missing pixels, and the client can't send what isn't there. It
/// gives the error of the format and type where they don't go together, as the server would, and
/// otherwise GL_INVALID_VALUE. Only a command that draws or sets state at once comes here, which
/// has no target or level for the server to judge.
void refuseMissingPixels(OglContext* gc, const ImageShape& shape) {
    const GLenum error = errorOfTypeFor(shape.format, shape.type);
    recordError(gc, error == GL_NO_ERROR ? GL_INVALID_VALUE : error);
}

}  // namespace

void sendImage(OglContext* gc, RenderOpcode opcode, const OutgoingImage& image, Bytes fields) {
    const bool sendsNothing = image.payload == Payload::Nothing ||
                              (!recordOf(gc).server.isQor && isProxyTarget(image.target));
    if (!serverAccepts(gc, image.shape, sendsNothing ? Pixels::StayHere : Pixels::Travel)) return;
    const PixelStoreMode& modes = gc->clientState->unpackStore;
    const bool readsPixels = !sendsNothing && image.payload == Payload::Pixels;
    if (readsPixels && !clientMemoryHolds(gc, image.shape, modes, image.pixels)) return;
    const CheckedSize size = pvglImageSize(image.shape);
    if (readsPixels && !image.pixels && !size.atMost(0)) {
        return refuseMissingPixels(gc, image.shape);
    }
    const auto pack = [&](std::byte* to) { pvglFillImage(modes, image.shape, image.pixels, to); };
    const auto packRows = [&](std::byte* to, std::size_t first, std::size_t count) {
        pvglFillRows(modes, image.shape, image.pixels, first, count, to);
    };

    const auto data = [&] {
        if (sendsNothing) return CommandData();
        if (image.payload == Payload::Zeros) return CommandData::zeros(size);
        const std::byte* tight = findTightImage(modes, image.shape, image.pixels);
        if (tight) return CommandData::at(tight, size);
        if (image.shape.type == GL_BITMAP) return CommandData::writtenBy(size, pack);
        const TightRows rows = tightRowsOf(image.shape);
        return CommandData::inItems(rows.size, rows.count, packRows);
    };
    sendVariableCommand(gc, opcode, fields, data());
}

void receiveImage(OglContext* gc, Reply& reply, const ImageShape& shape,
                  const PixelStoreMode& modes, void* pixels) {
    const ImageLayout inReply(shape, kReplyModes);
    const std::size_t size = inReply.extent().value();
    if (size == 0 || size > reply.remaining()) return;
    if (!clientMemoryHolds(gc, shape, modes, pixels)) return;

    const ImageLayout inClient(shape, modes);
    if (shape.type != GL_BITMAP && inReply.isContiguous() && inClient.isContiguous()) {
        std::byte* first = static_cast<std::byte*>(pixels) + inClient.offsetOf(0, 0);
        static_cast<void>(reply.read(WritableBytes(first, size)));
        return;
    }
    const HeapPtr<std::byte[]> block = allocateBytes(size);
    if (!block) {
        recordError(gc, GL_OUT_OF_MEMORY);
    } else if (reply.read(WritableBytes(block.get(), size))) {
        pvglEmptyImage(modes, shape, Bytes(block.get(), size), pixels);
    }
}

namespace {

bool haveSameSize(const ImageShape& a, const ImageShape& b) {
    return a.width == b.width && a.height == b.height && a.depth.value_or(1) == b.depth.value_or(1);
}

/// The pixels that two images of the same format and type have in common.
ImageShape overlapOf(const ImageShape& a, const ImageShape& b) {
    ImageShape overlap{std::min(a.width, b.width), std::min(a.height, b.height), b.format, b.type};
    if (b.depth) overlap.depth = std::min(a.depth.value_or(1), *b.depth);
    return overlap;
}

/// The modes under which `part` of the image `whole` is stored at the same address.
PixelStoreMode modesOfPart(const PixelStoreMode& modes, const ImageShape& whole) {
    PixelStoreMode partModes = modes;
    if (partModes.rowLength <= 0) partModes.rowLength = whole.width;
    if (partModes.imageHeight <= 0) partModes.imageHeight = whole.height;
    return partModes;
}

/// The largest count from 0 to `most` of which `fits` holds, where it holds of every smaller one.
GLsizei largestFitting(GLsizei most, auto fits) {
    GLsizei least = 0;
    while (least < most) {
        const GLsizei middle = most - (most - least) / 2;
        if (fits(middle)) {
            least = middle;
        } else {
            most = middle - 1;
        }
    }
    return least;
}

/// The slices, then the rows, of `part` that end within `limit` when stored under `modes`.
ImageShape partWithin(ImageShape part, const PixelStoreMode& modes, const CheckedSize& limit) {
    const auto fits = [&](const ImageShape& shape) {
        return ImageLayout(shape, modes).extent().atMost(limit.value());
    };
    if (fits(part)) return part;
    if (part.depth) {
        // The whole slices that fit, and the rows of the next.
        ImageShape slices = part;
        const GLsizei whole = largestFitting(*part.depth, [&](GLsizei depth) {
            slices.depth = depth;
            return fits(slices);
        });
        if (whole < *part.depth) {
            part.depth = whole;
            return part;  // a partial slice would lie among the rows of the next ones
        }
    }
    ImageShape rows = part;
    part.height = largestFitting(part.height, [&](GLsizei height) {
        rows.height = height;
        return fits(rows);
    });
    return part;
}

}  // namespace

void receiveImageWithin(OglContext* gc, Reply& reply, const ImageShape& sent,
                        const ImageShape& held, const PixelStoreMode& modes, void* pixels) {
    if (haveSameSize(sent, held)) return receiveImage(gc, reply, held, modes, pixels);

    const ImageLayout inReply(sent, kReplyModes);
    const std::size_t size = inReply.extent().value();
    if (size == 0 || size > reply.remaining()) return;
    if (!clientMemoryHolds(gc, held, modes, pixels)) return;
    // Each answer, the reply's dimensions and the size asked for before, would have the caller's
    // memory end at another place. Only what lies within both is stored.
    const PixelStoreMode partModes = modesOfPart(modes, held);
    const CheckedSize limit = std::min(ImageLayout(held, modes).extent().value(),
                                       ImageLayout(sent, modes).extent().value());
    const ImageShape part = partWithin(overlapOf(sent, held), partModes, limit);
    const ImageLayout partInReply(part, kReplyModes);
    if (partInReply.slices == 0) return;

    const HeapPtr<std::byte[]> whole = allocateBytes(size);
    const HeapPtr<std::byte[]> gathered = allocateBytes(partInReply.extent().value());
    if (!whole || !gathered) {
        recordError(gc, GL_OUT_OF_MEMORY);
        return;
    }
    if (!reply.read(WritableBytes(whole.get(), size))) return;
    for (std::size_t slice = 0; slice < partInReply.slices; ++slice) {
        for (std::size_t row = 0; row < partInReply.rows; ++row) {
            std::memcpy(gathered.get() + partInReply.offsetOf(slice, row),
                        whole.get() + inReply.offsetOf(slice, row), partInReply.rowSize);
        }
    }
    pvglEmptyImage(partModes, part, Bytes(gathered.get(), partInReply.extent().value()), pixels);
}

}  // namespace qor
