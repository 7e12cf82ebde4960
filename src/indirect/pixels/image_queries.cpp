#include <cstdint>

#include "indirect/pixels/image_checks.h"
#include "indirect/pixels/image_transport.h"
#include "indirect/pixels/pixels.h"
#include "indirect/pixels/sample_count.h"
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

template <uint8_t Opcode>
void cglxiGetTexImage(OglContext* gc, GLenum target, GLint level, GLenum format, GLenum type,
                      void* pixels) {
    if (!serverAccepts(gc, format, type)) return;
    SingleRequest request(gc, single(Opcode),
                          {target, level, format, type, Word::packing(packModes(gc).swapBytes)});
    Reply reply = request.awaitReply();
    const auto size = reply.fields<ImageReply>();
    ImageShape shape{size.width, size.height, format, type};
    if (target == GL_TEXTURE_3D) shape.depth = size.depth;
    receiveImage(gc, reply, shape, packModes(gc), pixels);
}

/// Stores the first `size` bytes of a reply's data as they are, or nothing if it has fewer.
void receiveBytes(Reply& reply, void* destination, std::size_t size) {
    static_cast<void>(reply.read(writableBytesAt(destination, size)));
}

template <uint8_t Opcode>
void cglxiGetCompressedTexImage(OglContext* gc, GLenum target, GLint level, void* image) {
    SingleRequest request(gc, single(Opcode), {target, level});
    Reply reply = request.awaitReply();
    receiveBytes(reply, image, CheckedSize(reply.fields<ImageReply>().width).value());
}

/// The requests of the texture-function queries have five argument words, used or not.
void askTextureFunction(OglContext* gc, SingleOpcode opcode, GLenum target, GLenum filter,
                        GLfloat* values) {
    SingleRequest request(gc, opcode, {target, filter, kUnusedField, kUnusedField, kUnusedField});
    Reply reply = request.awaitReply();
    receiveBytes(reply, values, reply.remaining());
}

template <uint32_t Code>
void cglxiGetDetailTexFuncSGIS(OglContext* gc, GLenum target, GLfloat* points) {
    askTextureFunction(gc, vendorPrivateWithReply(Code), target, kUnusedField, points);
}

template <uint32_t Code>
void cglxiGetSharpenTexFuncSGIS(OglContext* gc, GLenum target, GLfloat* points) {
    askTextureFunction(gc, vendorPrivateWithReply(Code), target, kUnusedField, points);
}

template <uint32_t Code>
void cglxiGetTexFilterFuncSGIS(OglContext* gc, GLenum target, GLenum filter, GLfloat* weights) {
    askTextureFunction(gc, vendorPrivateWithReply(Code), target, filter, weights);
}

struct ImagingQuery {
    SingleOpcode opcode;
    GLenum target;
    GLenum format;
    GLenum type;
    GLboolean reset = GL_FALSE;
};

/// Sends `query`, and calls `receive(Reply&, ImageReply)`.
template <typename Receive>
void askImaging(OglContext* gc, const ImagingQuery& query, Receive receive) {
    if (!serverAccepts(gc, query.format, query.type)) return;
    const Bytes spareWord =
        query.opcode.isVendorPrivate() ? bytesAt(&kUnusedField, kWordSize) : Bytes();
    SingleRequest request(gc, query.opcode,
                          {query.target, query.format, query.type,
                           Word::packing(packModes(gc).swapBytes, query.reset)},
                          spareWord);
    Reply reply = request.awaitReply();
    receive(reply, reply.fields<ImageReply>());
}

void askImagingRow(OglContext* gc, const ImagingQuery& query, void* row) {
    askImaging(gc, query, [&](Reply& reply, const ImageReply& size) {
        receiveImage(gc, reply, {size.width, kOneRow, query.format, query.type}, packModes(gc),
                     row);
    });
}

template <uint8_t Opcode, uint32_t Code>
void cglxiGetColorTable(OglContext* gc, GLenum target, GLenum format, GLenum type, void* table) {
    askImagingRow(gc, {imagingQuery(gc, Opcode, Code), target, format, type}, table);
}

template <uint8_t Opcode, uint32_t Code>
void cglxiGetHistogram(OglContext* gc, GLenum target, GLboolean reset, GLenum format, GLenum type,
                       void* values) {
    askImagingRow(gc, {imagingQuery(gc, Opcode, Code), target, format, type, reset}, values);
}

template <uint8_t Opcode, uint32_t Code>
void cglxiGetConvolutionFilter(OglContext* gc, GLenum target, GLenum format, GLenum type,
                               void* image) {
    const auto receive = [&](Reply& reply, const ImageReply& size) {
        receiveImage(gc, reply, {size.width, size.height, format, type}, packModes(gc), image);
    };
    askImaging(gc, {imagingQuery(gc, Opcode, Code), target, format, type}, receive);
}

template <uint8_t Opcode, uint32_t Code>
void cglxiGetSeparableFilter(OglContext* gc, GLenum target, GLenum format, GLenum type, void* row,
                             void* column, void* /*span*/) {
    const auto receive = [&](Reply& reply, const ImageReply& size) {
        const ImageShape rowShape{size.width, kOneRow, format, type};
        const ImageShape columnShape{size.height, kOneRow, format, type};
        // The published protocol pads the row to a word. A Qor server does not.
        const std::size_t rowSize = pvglImageSize(rowShape).value();
        const std::size_t columnStart = recordOf(gc).server.isQor ? rowSize : padded(rowSize);
        if (!(pvglImageSize(columnShape) + columnStart).atMost(reply.remaining())) return;
        // Neither image is stored unless both can be.
        if (!clientMemoryHolds(gc, rowShape, packModes(gc), row) ||
            !clientMemoryHolds(gc, columnShape, packModes(gc), column)) {
            return;
        }

        const std::size_t behindRow = reply.remaining() - columnStart;
        receiveImage(gc, reply, rowShape, packModes(gc), row);
        reply.skip(reply.remaining() - behindRow);
        receiveImage(gc, reply, columnShape, packModes(gc), column);
    };
    askImaging(gc, {imagingQuery(gc, Opcode, Code), target, format, type}, receive);
}

/// The minimum and the maximum, as two pixels to which the pack modes do not apply.
template <uint8_t Opcode, uint32_t Code>
void cglxiGetMinmax(OglContext* gc, GLenum target, GLboolean reset, GLenum format, GLenum type,
                    void* values) {
    askImaging(gc, {imagingQuery(gc, Opcode, Code), target, format, type, reset},
               [&](Reply& reply, const ImageReply&) {
                   receiveImage(gc, reply, {2, kOneRow, format, type}, kTightModes, values);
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
