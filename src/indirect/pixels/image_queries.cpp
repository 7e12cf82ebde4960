#include <algorithm>
#include <cstdint>
#include <optional>

#include "indirect/pixels/image_checks.h"
#include "indirect/pixels/image_transport.h"
#include "indirect/pixels/pixels.h"
#include "indirect/pixels/sample_count.h"
#include "indirect/queries/object_sizes.h"
#include "indirect/single_request.h"

namespace qor {
namespace {

/// Swapping bytes is the one pack mode that is left to the server.
constexpr GLboolean kLsbFirst = GL_FALSE;

/// The fields of a reply that brings an image.
struct ImageReply {
    uint32_t unused[2];
    GLsizei width;  ///< Of a compressed image, its size in bytes.
    GLsizei height;
    GLsizei depth;
};

const PixelStoreMode& packModes(const OglContext* gc) { return gc->clientState->packStore; }

/// Asks for the rectangle `area`, whose reply has `valuesPerPixel` values for each pixel.
void readRectangle(OglContext* gc, SingleOpcode opcode, GLint x, GLint y, const ImageShape& area,
                   GLint valuesPerPixel, const PixelStoreMode& modes, void* pixels) {
    if (!serverAccepts(gc, area)) return;
    ImageShape values = area;
    // Servers compute the length of their reply in an int.
    if (__builtin_mul_overflow(area.width, valuesPerPixel, &values.width) ||
        !ImageLayout(values, kReplyModes).extent().roundedUp(kWordSize).atMost(INT32_MAX)) {
        recordError(gc, GL_OUT_OF_MEMORY);
        return;
    }
    if (!clientMemoryHolds(gc, values, modes, pixels)) return;
    SingleRequest request(gc, opcode,
                          {x, y, area.width, area.height, area.format, area.type,
                           Word::packing(packModes(gc).swapBytes, kLsbFirst)});
    Reply reply = request.awaitReply();
    receiveImage(gc, reply, values, modes, pixels);
}

template <uint8_t Opcode>
void cglxiReadPixels(OglContext* gc, GLint x, GLint y, GLsizei width, GLsizei height, GLenum format,
                     GLenum type, void* pixels) {
    readRectangle(gc, single(Opcode), x, y, {width, height, format, type}, 1, packModes(gc),
                  pixels);
}

template <uint32_t Code>
void cglxiReadVideoPixelsQOR(OglContext* gc, GLint x, GLint y, GLsizei width, GLsizei height,
                             GLenum format, GLenum type, void* pixels) {
    readRectangle(gc, vendorPrivateWithReply(Code), x, y, {width, height, format, type}, 1,
                  kTightModes, pixels);
}

/// The sample count is asked for on its own, before the read, unlike the sizes of the other
/// queries of whole objects: only with it can the client tell whether the server could count the
/// bytes of its reply, and a read that it could not is not to be sent at all.
template <uint32_t Code>
void cglxiReadSamplesQOR(OglContext* gc, GLint x, GLint y, GLsizei width, GLsizei height,
                         GLenum format, GLenum type, void* pixels) {
    readRectangle(gc, vendorPrivateWithReply(Code), x, y, {width, height, format, type},
                  askSampleCount(gc), kTightModes, pixels);
}

template <uint8_t Opcode>
void cglxiGetPolygonStipple(OglContext* gc, GLubyte* mask) {
    SingleRequest request(gc, single(Opcode), {Word::packing(kLsbFirst)});
    Reply reply = request.awaitReply();
    if (reply.remaining() != kStippleSize) return;
    receiveImage(gc, reply, kStippleShape, packModes(gc), mask);
}

/// An image of the dimensions that the caller's memory holds, or of those that the reply gives.
ImageShape shapeOf(const ImageExtent& extent, GLenum format, GLenum type) {
    return {extent.width, extent.height, format, type};
}

ImageShape shapeOf(const ImageReply& size, GLenum format, GLenum type) {
    return {size.width, size.height, format, type};
}

template <uint8_t Opcode>
void cglxiGetTexImage(OglContext* gc, GLenum target, GLint level, GLenum format, GLenum type,
                      void* pixels) {
    if (!serverAccepts(gc, format, type)) return;
    ObjectQuery query(gc);
    askTextureImageExtent(query, target, level);
    Reply reply = query.awaitReply(
        single(Opcode), {target, level, format, type, Word::packing(packModes(gc).swapBytes)});
    if (query.serverWasInsidePrimitive()) return;
    const ImageExtent extent = imageExtent(query);
    const auto size = reply.fields<ImageReply>();
    ImageShape sent = shapeOf(size, format, type);
    ImageShape held = shapeOf(extent, format, type);
    if (target == GL_TEXTURE_3D) {
        sent.depth = size.depth;
        held.depth = extent.depth;
    }
    receiveImageWithin(gc, reply, sent, held, packModes(gc), pixels);
}

/// Stores the first `size` bytes of a reply's data as they are, or nothing if it has fewer.
void receiveBytes(Reply& reply, void* destination, std::size_t size) {
    static_cast<void>(reply.read(writableBytesAt(destination, size)));
}

template <uint8_t Opcode>
void cglxiGetCompressedTexImage(OglContext* gc, GLenum target, GLint level, void* image) {
    ObjectQuery query(gc);
    askCompressedImageSize(query, target, level);
    Reply reply = query.awaitReply(single(Opcode), {target, level});
    if (query.serverWasInsidePrimitive()) return;
    const std::size_t sent = CheckedSize(reply.fields<ImageReply>().width).value();
    receiveBytes(reply, image, std::min(sent, compressedImageSize(query)));
}

/// The requests of the texture-function queries have five argument words, used or not. The
/// texture parameter `sizePname` counts what the function holds.
void askTextureFunction(OglContext* gc, SingleOpcode opcode, GLenum target, GLenum filter,
                        GLenum sizePname, GLfloat* values) {
    ObjectQuery query(gc);
    askTextureFunctionSize(query, target, sizePname);
    Reply reply =
        query.awaitReply(opcode, {target, filter, kUnusedField, kUnusedField, kUnusedField});
    if (query.serverWasInsidePrimitive()) return;
    const std::size_t held = textureFunctionSize(query, sizePname);
    receiveBytes(reply, values, std::min(reply.remaining(), held * sizeof(GLfloat)));
}

template <uint32_t Code>
void cglxiGetDetailTexFuncSGIS(OglContext* gc, GLenum target, GLfloat* points) {
    askTextureFunction(gc, vendorPrivateWithReply(Code), target, kUnusedField,
                       GL_DETAIL_TEXTURE_FUNC_POINTS_SGIS, points);
}

template <uint32_t Code>
void cglxiGetSharpenTexFuncSGIS(OglContext* gc, GLenum target, GLfloat* points) {
    askTextureFunction(gc, vendorPrivateWithReply(Code), target, kUnusedField,
                       GL_SHARPEN_TEXTURE_FUNC_POINTS_SGIS, points);
}

template <uint32_t Code>
void cglxiGetTexFilterFuncSGIS(OglContext* gc, GLenum target, GLenum filter, GLfloat* weights) {
    askTextureFunction(gc, vendorPrivateWithReply(Code), target, filter,
                       GL_TEXTURE_FILTER4_SIZE_SGIS, weights);
}

struct ImagingQuery {
    SingleOpcode opcode;
    GLenum target;
    GLenum format;
    GLenum type;
    GLboolean reset = GL_FALSE;
};

/// Sends `query` behind the questions that `askExtent(ObjectQuery&)` queues, and calls
/// `receive(Reply&, const ImageReply& sent, const ImageExtent& held)`.
template <typename AskExtent, typename Receive>
void askImaging(OglContext* gc, const ImagingQuery& query, AskExtent askExtent, Receive receive) {
    if (!serverAccepts(gc, query.format, query.type)) return;
    ObjectQuery sized(gc);
    askExtent(sized);
    const Bytes spareWord =
        query.opcode.isVendorPrivate() ? bytesAt(&kUnusedField, kWordSize) : Bytes();
    Reply reply = sized.awaitReply(query.opcode,
                                   {query.target, query.format, query.type,
                                    Word::packing(packModes(gc).swapBytes, query.reset)},
                                   spareWord);
    if (sized.serverWasInsidePrimitive()) return;
    receive(reply, reply.fields<ImageReply>(), imageExtent(sized));
}

/// A colour table or a histogram: a row as wide as its parameter `widthPname` says.
void askImagingRow(OglContext* gc, const ImagingQuery& query, ImagingParameterQuery parameters,
                   GLenum widthPname, void* row) {
    const auto askExtent = [&](ObjectQuery& sized) {
        askImagingExtent(gc, sized, parameters, query.target, widthPname);
    };
    askImaging(gc, query, askExtent,
               [&](Reply& reply, const ImageReply& sent, const ImageExtent& held) {
                   receiveImageWithin(gc, reply, {sent.width, kOneRow, query.format, query.type},
                                      shapeOf(held, query.format, query.type), packModes(gc), row);
               });
}

template <uint8_t Opcode, uint32_t Code>
void cglxiGetColorTable(OglContext* gc, GLenum target, GLenum format, GLenum type, void* table) {
    askImagingRow(gc, {imagingQuery(gc, Opcode, Code), target, format, type},
                  kColorTableParameteriv, GL_COLOR_TABLE_WIDTH, table);
}

template <uint8_t Opcode, uint32_t Code>
void cglxiGetHistogram(OglContext* gc, GLenum target, GLboolean reset, GLenum format, GLenum type,
                       void* values) {
    askImagingRow(gc, {imagingQuery(gc, Opcode, Code), target, format, type, reset},
                  kHistogramParameteriv, GL_HISTOGRAM_WIDTH, values);
}

/// A filter of two dimensions has a height too. The separable one has it in its column.
void askFilterExtent(OglContext* gc, ObjectQuery& query, GLenum target) {
    const GLenum heightPname = target == GL_CONVOLUTION_1D ? GL_NONE : GL_CONVOLUTION_HEIGHT;
    askImagingExtent(gc, query, kConvolutionParameteriv, target, GL_CONVOLUTION_WIDTH, heightPname);
}

template <uint8_t Opcode, uint32_t Code>
void cglxiGetConvolutionFilter(OglContext* gc, GLenum target, GLenum format, GLenum type,
                               void* image) {
    const auto receive = [&](Reply& reply, const ImageReply& sent, const ImageExtent& held) {
        receiveImageWithin(gc, reply, shapeOf(sent, format, type), shapeOf(held, format, type),
                           packModes(gc), image);
    };
    askImaging(
        gc, {imagingQuery(gc, Opcode, Code), target, format, type},
        [&](ObjectQuery& query) { askFilterExtent(gc, query, target); }, receive);
}

template <uint8_t Opcode, uint32_t Code>
void cglxiGetSeparableFilter(OglContext* gc, GLenum target, GLenum format, GLenum type, void* row,
                             void* column, void* /*span*/) {
    const auto receive = [&](Reply& reply, const ImageReply& sent, const ImageExtent& held) {
        const ImageShape rowSent{sent.width, kOneRow, format, type};
        const ImageShape columnSent{sent.height, kOneRow, format, type};
        const ImageShape rowHeld{held.width, kOneRow, format, type};
        const ImageShape columnHeld{held.height, kOneRow, format, type};
        // The published protocol pads the row to a word. A Qor server does not.
        const std::size_t rowSize = pvglImageSize(rowSent).value();
        const std::size_t columnStart = recordOf(gc).server.isQor ? rowSize : padded(rowSize);
        if (!(pvglImageSize(columnSent) + columnStart).atMost(reply.remaining())) return;
        // Neither image is stored unless both can be.
        if (!clientMemoryHolds(gc, rowHeld, packModes(gc), row) ||
            !clientMemoryHolds(gc, columnHeld, packModes(gc), column)) {
            return;
        }

        const std::size_t behindRow = reply.remaining() - columnStart;
        receiveImageWithin(gc, reply, rowSent, rowHeld, packModes(gc), row);
        reply.skip(reply.remaining() - behindRow);
        receiveImageWithin(gc, reply, columnSent, columnHeld, packModes(gc), column);
    };
    askImaging(
        gc, {imagingQuery(gc, Opcode, Code), target, format, type},
        [&](ObjectQuery& query) { askFilterExtent(gc, query, target); }, receive);
}

/// The minimum and the maximum, as two pixels to which the pack modes do not apply. Their number
/// is known, so no reply can make them more.
template <uint8_t Opcode, uint32_t Code>
void cglxiGetMinmax(OglContext* gc, GLenum target, GLboolean reset, GLenum format, GLenum type,
                    void* values) {
    const ImageShape pair{2, kOneRow, format, type};
    askImaging(
        gc, {imagingQuery(gc, Opcode, Code), target, format, type, reset}, [](ObjectQuery&) {},
        [&](Reply& reply, const ImageReply&, const ImageExtent&) {
            receiveImage(gc, reply, pair, kTightModes, values);
        });
}

}  // namespace

void installImageQueries(ProcTable& table) {
    table.ReadPixels = cglxiReadPixels<111>;
    table.ReadVideoPixelsQOR = cglxiReadVideoPixelsQOR<4102>;
    table.ReadSamplesQOR = cglxiReadSamplesQOR<4103>;
    table.GetPolygonStipple = cglxiGetPolygonStipple<128>;
    table.GetTexImage = cglxiGetTexImage<135>;
    table.GetCompressedTexImage = cglxiGetCompressedTexImage<160>;
    table.GetDetailTexFuncSGIS = cglxiGetDetailTexFuncSGIS<4096>;
    table.GetSharpenTexFuncSGIS = cglxiGetSharpenTexFuncSGIS<4097>;
    table.GetTexFilterFuncSGIS = cglxiGetTexFilterFuncSGIS<4101>;

    // The single's opcode, then the vendor code for servers before GLX 1.3.
    table.GetColorTable = cglxiGetColorTable<147, 4098>;
    table.GetHistogram = cglxiGetHistogram<154, 5>;
    table.GetConvolutionFilter = cglxiGetConvolutionFilter<150, 1>;
    table.GetSeparableFilter = cglxiGetSeparableFilter<153, 4>;
    table.GetMinmax = cglxiGetMinmax<157, 8>;
}

}  // namespace qor
