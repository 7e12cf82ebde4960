#include <cstdint>

#include "indirect/pixels/image_checks.h"
#include "indirect/pixels/image_transport.h"
#include "indirect/pixels/pixel_encoders.h"
#include "indirect/pixels/sample_count.h"
#include "indirect/single_request.h"

namespace qor {
namespace {

constexpr SingleOpcode kReadPixels = single(111);
constexpr SingleOpcode kGetPolygonStipple = single(128);
constexpr SingleOpcode kGetTexImage = single(135);
constexpr SingleOpcode kGetCompressedTexImage = single(160);
constexpr SingleOpcode kGetDetailTexFunc = vendorPrivateWithReply(4096);
constexpr SingleOpcode kGetSharpenTexFunc = vendorPrivateWithReply(4097);
constexpr SingleOpcode kGetTexFilterFunc = vendorPrivateWithReply(4101);
constexpr SingleOpcode kReadVideoPixels = vendorPrivateWithReply(4102);
constexpr SingleOpcode kReadSamples = vendorPrivateWithReply(4103);

struct ImagingOpcodes {
    uint8_t single;
    uint32_t vendorCode;
};

constexpr ImagingOpcodes kGetColorTable{147, 4098};
constexpr ImagingOpcodes kGetConvolutionFilter{150, 1};
constexpr ImagingOpcodes kGetSeparableFilter{153, 4};
constexpr ImagingOpcodes kGetHistogram{154, 5};
constexpr ImagingOpcodes kGetMinmax{157, 8};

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
        recordError(*gc->clientState, GL_OUT_OF_MEMORY);
        return;
    }
    SingleRequest request(gc, opcode,
                          {x, y, area.width, area.height, area.format, area.type,
                           Word::packing(packModes(gc).swapBytes, kLsbFirst)});
    Reply reply = request.awaitReply();
    receiveImage(gc, reply, values, modes, pixels);
}

void cglxiReadPixels(OglContext* gc, GLint x, GLint y, GLsizei width, GLsizei height, GLenum format,
                     GLenum type, void* pixels) {
    readRectangle(gc, kReadPixels, x, y, {width, height, format, type}, 1, packModes(gc), pixels);
}

void cglxiReadVideoPixelsQOR(OglContext* gc, GLint x, GLint y, GLsizei width, GLsizei height,
                             GLenum format, GLenum type, void* pixels) {
    readRectangle(gc, kReadVideoPixels, x, y, {width, height, format, type}, 1, kTightModes,
                  pixels);
}

void cglxiReadSamplesQOR(OglContext* gc, GLint x, GLint y, GLsizei width, GLsizei height,
                         GLenum format, GLenum type, void* pixels) {
    readRectangle(gc, kReadSamples, x, y, {width, height, format, type}, askSampleCount(gc),
                  kTightModes, pixels);
}

void cglxiGetPolygonStipple(OglContext* gc, GLubyte* mask) {
    SingleRequest request(gc, kGetPolygonStipple, {Word::packing(kLsbFirst)});
    Reply reply = request.awaitReply();
    if (reply.remaining() != kStippleSize) return;
    receiveImage(gc, reply, kStippleShape, packModes(gc), mask);
}

void cglxiGetTexImage(OglContext* gc, GLenum target, GLint level, GLenum format, GLenum type,
                      void* pixels) {
    if (!serverAccepts(gc, format, type)) return;
    SingleRequest request(gc, kGetTexImage,
                          {target, level, format, type, Word::packing(packModes(gc).swapBytes)});
    Reply reply = request.awaitReply();
    const auto size = reply.fields<ImageReply>();
    ImageShape shape{size.width, size.height, format, type};
    if (target == GL_TEXTURE_3D) shape.depth = size.depth;
    receiveImage(gc, reply, shape, packModes(gc), pixels);
}

/// Stores the first `size` bytes of a reply's data as they are, or nothing if it has fewer.
void receiveBytes(Reply& reply, void* destination, std::size_t size) {
    if (size <= reply.remaining())
        static_cast<void>(reply.read(writableBytesAt(destination, size)));
}

void cglxiGetCompressedTexImage(OglContext* gc, GLenum target, GLint level, void* image) {
    SingleRequest request(gc, kGetCompressedTexImage, {target, level});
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

void cglxiGetDetailTexFuncSGIS(OglContext* gc, GLenum target, GLfloat* points) {
    askTextureFunction(gc, kGetDetailTexFunc, target, kUnusedField, points);
}

void cglxiGetSharpenTexFuncSGIS(OglContext* gc, GLenum target, GLfloat* points) {
    askTextureFunction(gc, kGetSharpenTexFunc, target, kUnusedField, points);
}

void cglxiGetTexFilterFuncSGIS(OglContext* gc, GLenum target, GLenum filter, GLfloat* weights) {
    askTextureFunction(gc, kGetTexFilterFunc, target, filter, weights);
}

struct ImagingQuery {
    ImagingOpcodes opcodes;
    GLenum target;
    GLenum format;
    GLenum type;
    GLboolean reset = GL_FALSE;
};

/// Sends `query` in the form that the server knows, and calls `receive(Reply&, ImageReply)`.
template <typename Receive>
void askImaging(OglContext* gc, const ImagingQuery& query, Receive receive) {
    if (!serverAccepts(gc, query.format, query.type)) return;
    const SingleOpcode opcode = imagingQuery(gc, query.opcodes.single, query.opcodes.vendorCode);
    const Bytes spareWord = opcode.isVendorPrivate() ? bytesAt(&kUnusedField, kWordSize) : Bytes();
    SingleRequest request(gc, opcode,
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

void cglxiGetColorTable(OglContext* gc, GLenum target, GLenum format, GLenum type, void* table) {
    askImagingRow(gc, {kGetColorTable, target, format, type}, table);
}

void cglxiGetHistogram(OglContext* gc, GLenum target, GLboolean reset, GLenum format, GLenum type,
                       void* values) {
    askImagingRow(gc, {kGetHistogram, target, format, type, reset}, values);
}

void cglxiGetConvolutionFilter(OglContext* gc, GLenum target, GLenum format, GLenum type,
                               void* image) {
    const auto receive = [&](Reply& reply, const ImageReply& size) {
        receiveImage(gc, reply, {size.width, size.height, format, type}, packModes(gc), image);
    };
    askImaging(gc, {kGetConvolutionFilter, target, format, type}, receive);
}

void cglxiGetSeparableFilter(OglContext* gc, GLenum target, GLenum format, GLenum type, void* row,
                             void* column, void* /*span*/) {
    const auto receive = [&](Reply& reply, const ImageReply& size) {
        const ImageShape rowShape{size.width, kOneRow, format, type};
        const ImageShape columnShape{size.height, kOneRow, format, type};
        // The published protocol pads the row to a word. A Qor server does not.
        const std::size_t rowSize = pvglImageSize(rowShape).value();
        const std::size_t columnStart = recordOf(gc).server.isQor ? rowSize : padded(rowSize);
        if (!(pvglImageSize(columnShape) + columnStart).atMost(reply.remaining())) return;

        const std::size_t behindRow = reply.remaining() - columnStart;
        receiveImage(gc, reply, rowShape, packModes(gc), row);
        reply.skip(reply.remaining() - behindRow);
        receiveImage(gc, reply, columnShape, packModes(gc), column);
    };
    askImaging(gc, {kGetSeparableFilter, target, format, type}, receive);
}

/// The minimum and the maximum, as two pixels to which the pack modes do not apply.
void cglxiGetMinmax(OglContext* gc, GLenum target, GLboolean reset, GLenum format, GLenum type,
                    void* values) {
    askImaging(gc, {kGetMinmax, target, format, type, reset}, [&](Reply& reply, const ImageReply&) {
        receiveImage(gc, reply, {2, kOneRow, format, type}, kTightModes, values);
    });
}

}  // namespace

void installImageQueries(ProcTable& table) {
    table.ReadPixels = cglxiReadPixels;
    table.ReadVideoPixelsQOR = cglxiReadVideoPixelsQOR;
    table.ReadSamplesQOR = cglxiReadSamplesQOR;
    table.GetPolygonStipple = cglxiGetPolygonStipple;
    table.GetTexImage = cglxiGetTexImage;
    table.GetCompressedTexImage = cglxiGetCompressedTexImage;
    table.GetDetailTexFuncSGIS = cglxiGetDetailTexFuncSGIS;
    table.GetSharpenTexFuncSGIS = cglxiGetSharpenTexFuncSGIS;
    table.GetTexFilterFuncSGIS = cglxiGetTexFilterFuncSGIS;
    table.GetColorTable = cglxiGetColorTable;
    table.GetHistogram = cglxiGetHistogram;
    table.GetConvolutionFilter = cglxiGetConvolutionFilter;
    table.GetSeparableFilter = cglxiGetSeparableFilter;
    table.GetMinmax = cglxiGetMinmax;
}

}  // namespace qor
