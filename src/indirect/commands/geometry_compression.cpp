// Compressed geometry goes to a server that lists the extension, and otherwise to the client's
// decompressor.

#include "state/compressed_geometry.h"

#include <array>
#include <cstdint>

#include "indirect/commands/commands.h"
#include "indirect/indirect_tables.h"
#include "indirect/queries/strings.h"
#include "indirect/variable_command.h"

namespace qor {
namespace {

constexpr RenderOpcode kGeometryBlockOpcode = 16384;
constexpr RenderOpcode kGeometryOpcode = 16399;
constexpr RenderOpcode kAttributesOpcode = 16400;

using Version = std::array<uint8_t, 3>;
constexpr Version kVersion_1_0 = {1, 0, 0};
constexpr Version kVersion_1_1 = {1, 1, 0};

/// What a block of compressed geometry begins with.
struct BlockHeader {
    // The most significant number comes first, so comparing two arrays compares the versions.
    Version version;
    uint8_t values[3];
    uint8_t reserved[42];
};
// The header is sent as it lies in memory, and the data begins right behind it. Its fields make 3
// + 3 + 42 = 48 bytes, and any padding would shift what the server reads.
static_assert(sizeof(BlockHeader) == 48);

/// Compressed geometry without a header.
struct Geometry {
    GLenum format;
    std::array<GLuint, 3> values;
    Bytes data;
};

void sendInNewerForm(OglContext* gc, const Geometry& geometry) {
    // The size field counts what follows it: 4 bytes of format, 12 of values and the data. For 100
    // bytes of data it is 116.
    const auto size = static_cast<uint32_t>(sizeof(geometry.format) + sizeof(geometry.values) +
                                            geometry.data.size());
    sendVariableCommand(gc, kGeometryOpcode, commandFields(size, geometry.format, geometry.values),
                        CommandData::at(geometry.data.data(), geometry.data.size()));
}

void decompress(OglContext* gc, const Geometry& geometry) {
    // A decompressor draws through the tables of its handle.
    gc->procTable = &__glIndirectTable;
    gc->primTable = &__glIndirectPrimTable;
    recordError(gc, glxcommonDecompressGeom(gc, geometry.format, geometry.data));
}

/// `sendAsBlock` sends the older form, which is the geometry behind its header.
void draw(OglContext* gc, const Geometry& geometry, const auto& sendAsBlock) {
    // The newer protocol matters only if the server decompresses at all, so that is asked first.
    // `sendAsBlock` runs in the last case alone, and no header is put together for the other two.
    const GeometryProtocol& protocol = geometryProtocolOf(gc);
    if (!protocol.serverGeomCompression) {
        decompress(gc, geometry);
    } else if (protocol.newGeomProtocol) {
        sendInNewerForm(gc, geometry);
    } else {
        sendAsBlock();
    }
}

void cglxiCompressedGeometryQOR(OglContext* gc, GLenum format, GLuint value0, GLuint value1,
                                GLuint value2, GLint size, const void* data) {
    // An empty geometry may come with a null pointer. A negative size has to be stopped here,
    // before it is used as the length of the data.
    if (size < 0 || (size > 0 && !data)) {
        recordError(gc, GL_INVALID_VALUE);
        return;
    }
    draw(gc, {format, {value0, value1, value2}, bytesAt(data, size)}, [&] {
        // The members that aren't named are zeroed, so `reserved` carries no stray bytes of the
        // stack to the server.
        const BlockHeader header = {
            .version = format == kGeomFormat_1_0 ? kVersion_1_0 : kVersion_1_1,
            .values = {static_cast<uint8_t>(value0), static_cast<uint8_t>(value1),
                       static_cast<uint8_t>(value2)},
        };
        // The size of a block includes its header, so 100 bytes of data are announced as 148. That
        // matches the `size` that cglxiDrawCompressedGeomQOR takes from its caller.
        const auto blockSize = static_cast<uint32_t>(sizeof(header) + size);
        sendVariableCommand(gc, kGeometryBlockOpcode, commandFields(blockSize, header),
                            CommandData::at(data, size));
    });
}

void cglxiDrawCompressedGeomQOR(OglContext* gc, GLint size, const void* block) {
    // The cast keeps the comparison signed. Against a plain sizeof a negative size would turn into
    // a huge unsigned one and pass. The check also ensures that the header can be read and cut off
    // below.
    if (!block || size < static_cast<GLint>(sizeof(BlockHeader))) {
        recordError(gc, GL_INVALID_VALUE);
        return;
    }
    const auto header = load<BlockHeader>(block);
    // Versions are compared number by number, so 1.0.7 still counts as format 1.0, and anything
    // from 1.1.0 on as 1.1. The data is what lies behind the first 48 bytes.
    const Geometry geometry = {
        .format = header.version < kVersion_1_1 ? kGeomFormat_1_0 : kGeomFormat_1_1,
        .values = {header.values[0], header.values[1], header.values[2]},
        .data = bytesAt(block, size).subspan(sizeof(header)),
    };
    // The caller's block already is the older form, so it goes out whole, with its own header and
    // reserved bytes.
    draw(gc, geometry, [&] {
        sendVariableCommand(gc, kGeometryBlockOpcode, commandFields(size),
                            CommandData::at(block, size));
    });
}

void cglxiCompressedGeometryAttributesQOR(OglContext* gc, GLint first, GLint count,
                                          const GLfloat* values) {
    // A server that doesn't take the attributes leaves them to the client's state, and the common
    // function then judges the arguments and returns the error to record.
    if (!geometryProtocolOf(gc).serverGeomAttributes) {
        recordError(gc, glxcommonSetCompressedGeomAttributes(*gc->compressedGeomState, first, count,
                                                             values));
    } else if (count < 0) {
        recordError(gc, GL_INVALID_VALUE);
    } else {
        // The count is known not to be negative here, so the product can't wrap around to a huge
        // size. For 3 values it is 12, and the size field, which also covers `first`, says 16.
        const std::size_t size = count * sizeof(GLfloat);
        sendVariableCommand(gc, kAttributesOpcode,
                            commandFields(static_cast<uint32_t>(sizeof(first) + size), first),
                            CommandData::at(values, size));
    }
}

template <RenderOpcode Opcode, auto& SetQuality>
void cglxiCompressedQuality(OglContext* gc, GLfloat quality) {
    // Only the newer protocol has a command for the quality. The common function is called in
    // either case.
    if (geometryProtocolOf(gc).newGeomProtocol) sendCommand(gc, Opcode, quality);
    SetQuality(gc, quality);
}

}  // namespace

void installCompressedGeometry(ProcTable& table) {
    table.CompressedGeometryQOR = cglxiCompressedGeometryQOR;
    table.DrawCompressedGeomQORX = cglxiDrawCompressedGeomQOR;
    table.CompressedGeometryAttributesQOR = cglxiCompressedGeometryAttributesQOR;
    table.CompressedVertexQualityQOR =
        cglxiCompressedQuality<16401, glxcommonCompressedVertexQualityQOR>;
    table.CompressedNormalQualityQOR =
        cglxiCompressedQuality<16402, glxcommonCompressedNormalQualityQOR>;
    table.CompressedColorQualityQOR =
        cglxiCompressedQuality<16403, glxcommonCompressedColorQualityQOR>;
    table.CompressedTextureCoordQualityQOR =
        cglxiCompressedQuality<16404, glxcommonCompressedTextureCoordQualityQOR>;
    // These slots take the common functions directly, without asking which protocol the server
    // speaks.
    table.BeginCompressedGeometryQOR = glxcommonBeginCompressedGeometryQOR;
    table.EndCompressedGeometryQOR = glxcommonEndCompressedGeometryQOR;
    table.CompressedGeometryFormatVersionQOR = glxcommonCompressedGeometryFormatVersionQOR;
    table.FinishCompressedGeometryQOR = sendNothing;
}

}  // namespace qor
