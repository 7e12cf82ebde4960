/*
 * Turns the GL calls that carry an image into render commands: a pixel header, the call's own
 * fields and the pixels packed tightly. Most entry points only describe the image and its fields
 * and leave checking, packing and sending to sendImage(). The separable filter has two images and
 * the sample write has more room than pixels, so these two make the checks themselves and give
 * sendVariableCommand() a callback that packs. In both, the checks must pass before any size is
 * computed or pixel read. Packing follows the context's unpack modes throughout.
 */
#include <cstring>

#include "base/extension_list.h"
#include "indirect/data_sizes.h"
#include "indirect/pixels/image_checks.h"
#include "indirect/pixels/image_transport.h"
#include "indirect/pixels/pixel_packing.h"
#include "indirect/pixels/pixels.h"
#include "indirect/pixels/sample_count.h"
#include "indirect/queries/strings.h"
#include "indirect/variable_command.h"

namespace qor {
namespace {

template <RenderOpcode Opcode>
void cglxiBitmap(OglContext* gc, GLsizei width, GLsizei height, GLfloat xorig, GLfloat yorig,
                 GLfloat xmove, GLfloat ymove, const GLubyte* bitmap) {
    // The bitmap travels as colour indices of one bit, with every row in whole bytes: a row 10
    // pixels wide takes 2.
    sendImage(gc, Opcode, {{width, height, GL_COLOR_INDEX, GL_BITMAP}, bitmap},
              commandFields(PixelHeader{}, width, height, xorig, yorig, xmove, ymove));
}

template <RenderOpcode Opcode>
void cglxiPolygonStipple(OglContext* gc, const GLubyte* mask) {
    // The call has no dimensions to pass on. The shape is fixed at 32 by 32 bits, which makes 128
    // bytes.
    sendImage(gc, Opcode, {kStippleShape, mask}, commandFields(PixelHeader{}));
}

template <RenderOpcode Opcode>
void cglxiDrawPixels(OglContext* gc, GLsizei width, GLsizei height, GLenum format, GLenum type,
                     const void* pixels) {
    sendImage(gc, Opcode, {{width, height, format, type}, pixels},
              commandFields(PixelHeader{}, width, height, format, type));
}

/// A Qor server wants an image for its real tables only; others for all that is not a proxy.
Payload colorTablePayload(const OglContext* gc, GLenum target, const void* pixels) {
    // A proxy or an unknown target is no table, so a Qor server gets the command for it without an
    // image.
    const bool isTable = target == GL_COLOR_TABLE || target == GL_POST_CONVOLUTION_COLOR_TABLE ||
                         target == GL_POST_COLOR_MATRIX_COLOR_TABLE ||
                         target == GL_TEXTURE_COLOR_TABLE_SGI;
    // For other servers this doesn't look at the target: sendImage() recognises the proxies itself
    // and sends no image for them.
    return objectPayload(pixels, isTable || !recordOf(gc).server.isQor);
}

template <RenderOpcode Opcode>
void cglxiColorTable(OglContext* gc, GLenum target, GLenum internalformat, GLsizei width,
                     GLenum format, GLenum type, const void* table) {
    sendImage(gc, Opcode,
              {{width, kOneRow, format, type}, table, target, colorTablePayload(gc, target, table)},
              commandFields(PixelHeader{}, target, internalformat, width, format, type));
}

template <RenderOpcode Opcode>
void cglxiColorSubTable(OglContext* gc, GLenum target, GLsizei start, GLsizei count, GLenum format,
                        GLenum type, const void* data) {
    sendImage(gc, Opcode,
              {{count, kOneRow, format, type}, data, target, colorTablePayload(gc, target, data)},
              commandFields(PixelHeader{}, target, start, count, format, type));
}

template <RenderOpcode Opcode>
void cglxiConvolutionFilter1D(OglContext* gc, GLenum target, GLenum internalformat, GLsizei width,
                              GLenum format, GLenum type, const void* image) {
    // The fields are those of the two-dimensional filter. The unused word holds the place of the
    // height, without which the format and type would move up by one.
    sendImage(
        gc, Opcode, {{width, kOneRow, format, type}, image, target, objectPayload(image)},
        commandFields(PixelHeader{}, target, internalformat, width, kUnusedField, format, type));
}

template <RenderOpcode Opcode>
void cglxiConvolutionFilter2D(OglContext* gc, GLenum target, GLenum internalformat, GLsizei width,
                              GLsizei height, GLenum format, GLenum type, const void* image) {
    sendImage(gc, Opcode, {{width, height, format, type}, image, target, objectPayload(image)},
              commandFields(PixelHeader{}, target, internalformat, width, height, format, type));
}

/// Packs an image at the start of `area`, and zeroes the rest of it: all of it without pixels.
void fillArea(const OglContext* gc, const ImageShape& shape, const void* pixels,
              WritableBytes area) {
    // `area` must not be shorter than the packed image. A row of three GL_RGB pixels in bytes
    // packs into 9 bytes, so an area padded to 12 leaves 3 to zero.
    const WritableBytes rest = area.subspan(pixels ? pvglImageSize(shape).value() : 0);
    if (pixels) pvglFillImage(gc->clientState->unpackStore, shape, pixels, area.data());
    // Without this the padding, or the room beyond the caller's pixels, would go out with whatever
    // the buffer held before.
    std::memset(rest.data(), 0, rest.size());
}

/// Some servers without convolution expect a wrong length of the separable filter, and so answer
/// it with an X error where OpenGL prescribes GL_INVALID_OPERATION.
bool takesSeparableFilters(OglContext* gc) {
    if (recordOf(gc).server.isQor) return true;
    const auto* extensions = reinterpret_cast<const char*>(cglxiGetString(gc, GL_EXTENSIONS));
    // Without an extension string nothing speaks against the server, so the command is sent and
    // the server judges it.
    return !extensions || checkExtension("GL_ARB_imaging", extensions) ||
           checkExtension("GL_EXT_convolution", extensions);
}

template <RenderOpcode Opcode>
void cglxiSeparableFilter2D(OglContext* gc, GLenum target, GLenum internalformat, GLsizei width,
                            GLsizei height, GLenum format, GLenum type, const void* row,
                            const void* column) {
    // No image of width times height exists here, but one check of that shape covers both lengths,
    // the format and the type.
    if (!serverAccepts(gc, {width, height, format, type})) return;
    const ImageShape rowShape{width, kOneRow, format, type};
    const ImageShape columnShape{height, kOneRow, format, type};
    const PixelStoreMode& modes = gc->clientState->unpackStore;
    // Row and column are both checked before anything is sent, so a bad column can't leave half a
    // filter behind. A bad row ends the test, and only one error is recorded.
    if (!clientMemoryHolds(gc, rowShape, modes, row) ||
        !clientMemoryHolds(gc, columnShape, modes, column)) {
        return;
    }
    // This comes last, so errors in the arguments take precedence over the missing extension.
    if (!takesSeparableFilters(gc)) {
        recordError(gc, GL_INVALID_OPERATION);
        return;
    }
    // Each part is padded on its own, so the column starts on a word. In GL_RGB bytes, a row of 3
    // pixels takes 12 bytes and a column of 5 takes 16: the column starts at 12 and the data is 28
    // bytes long.
    const std::size_t rowSize = padded(pvglImageSize(rowShape).value());
    const std::size_t columnSize = padded(pvglImageSize(columnShape).value());
    // A filter without pixels is loaded with zeros, as objectPayload() has the other filters.
    const auto packBoth = [&](std::byte* to) {
        fillArea(gc, rowShape, row, {to, rowSize});
        fillArea(gc, columnShape, column, {to + rowSize, columnSize});
    };
    // `packBoth` refers to locals of this function, so it has to run before this call returns.
    sendVariableCommand(
        gc, Opcode,
        commandFields(PixelHeader{}, target, internalformat, width, height, format, type),
        CommandData::writtenBy(rowSize + columnSize, packBoth));
}

/// The command has room for a value per sample. The caller's image has one per pixel.
template <RenderOpcode Opcode>
void cglxiWriteSamplesQOR(OglContext* gc, GLsizei width, GLsizei height, GLenum format, GLenum type,
                          const void* pixels) {
    const ImageShape shape{width, height, format, type};
    if (!serverAccepts(gc, shape)) return;
    if (!clientMemoryHolds(gc, shape, gc->clientState->unpackStore, pixels)) return;
    // Asked only after the checks, so a refused call doesn't get as far as this question.
    const GLint samples = askSampleCount(gc);
    const CheckedSize size = pvglWriteSamplesQOR_size(width, height, format, type, samples);
    // The image is packed once, at the front, and the room for the further samples is zeroed.
    const auto pack = [&](std::byte* to) { fillArea(gc, shape, pixels, {to, size.value()}); };
    sendVariableCommand(
        gc, Opcode, commandFields(PixelHeader{}, width, height, format, type, samples),
        pixels ? CommandData::writtenBy(size, pack) : CommandData::at(nullptr, size));
}

}  // namespace

// The number in each instantiation is the opcode that is sent. A wrong one still compiles, but the
// server would then read the fields as another command's. Equal numbers among the image queries
// don't clash, since those are single opcodes and vendor codes.
void installImageCommands(ProcTable& table) {
    table.Bitmap = cglxiBitmap<5>;
    table.PolygonStipple = cglxiPolygonStipple<102>;
    table.DrawPixels = cglxiDrawPixels<173>;
    table.ColorTable = cglxiColorTable<2053>;
    table.ColorSubTable = cglxiColorSubTable<195>;
    table.ConvolutionFilter1D = cglxiConvolutionFilter1D<4101>;
    table.ConvolutionFilter2D = cglxiConvolutionFilter2D<4102>;
    table.SeparableFilter2D = cglxiSeparableFilter2D<4109>;
    table.WriteSamplesQOR = cglxiWriteSamplesQOR<16410>;
}

}  // namespace qor
