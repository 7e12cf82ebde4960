#include "server/qor_commands.h"

#include <GL/gl.h>

#include <algorithm>
#include <bit>
#include <iterator>
#include <span>

namespace qor::standin {
namespace {

/// The stand-in fills in no more zeros than this for the data that a command lacks. Beyond it the
/// real server gets the command as it is, and answers it with an X error.
constexpr size_t kMostZeros = size_t{64} << 20;
constexpr uint32_t kMostAlignment = 8;

/// The fields of the colour table commands.
struct ColorTableFields {
    uint8_t swapBytes;
    uint8_t lsbFirst;
    uint16_t reserved;
    uint32_t rowLength;
    uint32_t skipRows;
    uint32_t skipPixels;
    uint32_t alignment;
    uint32_t target;
    uint32_t internalFormatOrStart;
    uint32_t width;
    uint32_t format;
    uint32_t type;
};
static_assert(sizeof(ColorTableFields) == 40);

/// The fields of a compressed image command in the published encoding, the last of which is the
/// size of the image, and a bit for each field of the Qor encoding that the published one lacks.
struct CompressedFields {
    uint32_t opcode;
    uint32_t count;
    uint32_t qorOnly;
};

/// The 1D commands of a Qor client have fields for the dimensions that the image lacks.
constexpr CompressedFields kCompressedImages[] = {
    {render::kCompressedTexImage1D, 6, 1U << 4},  // a height
    {render::kCompressedTexImage2D, 7, 0},
    {render::kCompressedTexImage3D, 8, 0},
    {render::kCompressedTexSubImage1D, 6, 1U << 3 | 1U << 5},  // a y offset and a height
    {render::kCompressedTexSubImage2D, 8, 0},
    {render::kCompressedTexSubImage3D, 10, 0},
};

/// The targets of which the published encoding carries no pixels.
constexpr uint32_t kProxies[] = {
    GL_PROXY_TEXTURE_1D,
    GL_PROXY_TEXTURE_2D,
    GL_PROXY_TEXTURE_3D,
    GL_PROXY_TEXTURE_CUBE_MAP,
    GL_PROXY_TEXTURE_RECTANGLE_NV,
    GL_PROXY_HISTOGRAM,
    GL_PROXY_COLOR_TABLE,
    GL_PROXY_POST_CONVOLUTION_COLOR_TABLE,
    GL_PROXY_POST_COLOR_MATRIX_COLOR_TABLE,
    GL_PROXY_TEXTURE_COLOR_TABLE_SGI,
};

/// A name and a number that goes with it.
struct Count {
    uint32_t name;
    uint32_t count;
};

constexpr Count kComponentsOfFormat[] = {
    {GL_COLOR_INDEX, 1}, {GL_STENCIL_INDEX, 1}, {GL_DEPTH_COMPONENT, 1},
    {GL_RED, 1},         {GL_GREEN, 1},         {GL_BLUE, 1},
    {GL_ALPHA, 1},       {GL_LUMINANCE, 1},     {GL_LUMINANCE_ALPHA, 2},
    {GL_RGB, 3},         {GL_BGR, 3},           {GL_RGBA, 4},
    {GL_BGRA, 4},        {GL_ABGR_EXT, 4},
};

constexpr Count kBytesOfComponent[] = {
    {GL_BYTE, 1}, {GL_UNSIGNED_BYTE, 1}, {GL_SHORT, 2}, {GL_UNSIGNED_SHORT, 2},
    {GL_INT, 4},  {GL_UNSIGNED_INT, 4},  {GL_FLOAT, 4},
};

/// A packed type holds all components of a pixel.
constexpr Count kBytesOfPackedPixel[] = {
    {GL_UNSIGNED_BYTE_3_3_2, 1},     {GL_UNSIGNED_BYTE_2_3_3_REV, 1},
    {GL_UNSIGNED_SHORT_5_6_5, 2},    {GL_UNSIGNED_SHORT_5_6_5_REV, 2},
    {GL_UNSIGNED_SHORT_4_4_4_4, 2},  {GL_UNSIGNED_SHORT_4_4_4_4_REV, 2},
    {GL_UNSIGNED_SHORT_5_5_5_1, 2},  {GL_UNSIGNED_SHORT_1_5_5_5_REV, 2},
    {GL_UNSIGNED_INT_8_8_8_8, 4},    {GL_UNSIGNED_INT_8_8_8_8_REV, 4},
    {GL_UNSIGNED_INT_10_10_10_2, 4}, {GL_UNSIGNED_INT_2_10_10_10_REV, 4},
};

bool isProxy(uint32_t target) { return std::ranges::find(kProxies, target) != std::end(kProxies); }

std::optional<size_t> countOf(std::span<const Count> table, uint32_t name) {
    const auto row = std::ranges::find(table, name, &Count::name);
    if (row == table.end()) return std::nullopt;
    return row->count;
}

/// The bytes of a row of `pixels` before it is aligned, or nothing for a format or type that the
/// stand-in does not know.
std::optional<size_t> rowBytes(size_t pixels, uint32_t format, uint32_t type) {
    if (type == GL_BITMAP) return (pixels + 7) / 8;
    if (const std::optional<size_t> packed = countOf(kBytesOfPackedPixel, type)) {
        return pixels * *packed;
    }
    const std::optional<size_t> components = countOf(kComponentsOfFormat, format);
    const std::optional<size_t> bytes = countOf(kBytesOfComponent, type);
    if (!components || !bytes) return std::nullopt;
    return pixels * *components * *bytes;
}

/// The size of the one row of a colour table command under the command's own pixel-store header,
/// or nothing for a format, type or alignment that the stand-in does not know, and for an image of
/// more than kMostZeros bytes.
std::optional<size_t> tableImageSize(const ColorTableFields& fields) {
    const std::optional<size_t> bytes = rowBytes(
        fields.rowLength != 0 ? fields.rowLength : fields.width, fields.format, fields.type);
    const uint32_t alignment = fields.alignment;
    if (!bytes || !std::has_single_bit(alignment) || alignment > kMostAlignment) {
        return std::nullopt;
    }
    const size_t rowSize = (*bytes + alignment - 1) / alignment * alignment;
    const size_t rows = size_t{1} + fields.skipRows;
    if (rowSize != 0 && rows > kMostZeros / rowSize) return std::nullopt;
    return rows * rowSize;
}

/// A Qor client sends pixels for the real colour tables only, the published encoding for every
/// target but a proxy.
std::optional<RenderCommand> publishedColorTable(const RenderCommand& command, bool isWhole) {
    const WireBytes& body = command.body;
    if (!isWhole || body.size() != sizeof(ColorTableFields)) return std::nullopt;
    const auto fields = body.at<ColorTableFields>(0);
    if (isProxy(fields.target)) return std::nullopt;
    const std::optional<size_t> size = tableImageSize(fields);
    if (!size || *size == 0) return std::nullopt;
    return RenderCommand{command.opcode, WireBytes(body).zeros(*size), sizeof fields};
}

/// A Qor client sends no data to a proxy, the published encoding as many bytes as the size says.
std::optional<RenderCommand> publishedCompressed(const CompressedFields& fields,
                                                 const RenderCommand& command, bool isWhole) {
    const WireBytes& body = command.body;
    const size_t qorCount = fields.count + std::popcount(fields.qorOnly);
    if (body.size() < qorCount * kWordSize) return std::nullopt;
    WireBytes published;
    for (size_t field = 0; field < qorCount; ++field) {
        if ((fields.qorOnly >> field & 1) == 0) published.u32(body.at(field * kWordSize));
    }
    WireBytes data = body.from(qorCount * kWordSize);
    const auto imageSize = published.at<int32_t>((fields.count - 1) * kWordSize);
    const bool lacksData = isWhole && imageSize > 0 && data.size() < size_t(imageSize) &&
                           size_t(imageSize) <= kMostZeros;
    if (lacksData) data.resize(imageSize);
    if (fields.qorOnly == 0 && !lacksData) return std::nullopt;
    const size_t fieldsSize = published.size();
    return RenderCommand{command.opcode, published.append(data), fieldsSize};
}

}  // namespace

uint32_t refusalOf(const RenderCommand& command) {
    // The real server has no convolution, and expects a wrong length of the separable filter.
    return command.opcode == render::kSeparableFilter2D ? GL_INVALID_OPERATION : 0;
}

std::optional<RenderCommand> publishedCommand(const RenderCommand& command, bool isWhole) {
    if (command.opcode == render::kColorTable || command.opcode == render::kColorSubTable) {
        return publishedColorTable(command, isWhole);
    }
    for (const CompressedFields& fields : kCompressedImages) {
        if (command.opcode == fields.opcode) return publishedCompressed(fields, command, isWhole);
    }
    return std::nullopt;
}

}  // namespace qor::standin
