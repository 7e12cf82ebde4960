#include "multiscreen/record/arrays/vertex_batches.h"

#include <algorithm>
#include <iterator>

#include "state/context_arrays.h"
#include "state/interleaved_formats.h"
#include "state/vertex_packer.h"

namespace qor {
namespace {

using BatchLayout = EntryLayout<VertexBatch>;
static_assert(BatchLayout::kOffset<0> + sizeof(VertexBatch) == BatchLayout::kLength);

// A batch is sized by the room below the mark. Its header, two repeated vertices and one that evens
// a strip or closes a loop come on top.
constexpr std::size_t kMaxVertexSize =
    std::ranges::max(interleaved::kFormats, {}, &InterleavedFormat::vertexSize).vertexSize;
static_assert(BatchLayout::kLength + 3 * kMaxVertexSize + kEntryAlignment <=
              CommandStream::kRoomBehindMark);

/// How a primitive survives being cut.
struct SplitRule {
    std::size_t multVertexNum;   ///< A batch that is not the last has a multiple of these, new.
    std::size_t minVertexNum;    ///< With room for fewer, a batch is not begun.
    std::size_t prevElementNum;  ///< The latest vertices, which the next batch repeats.
    bool repeatsFirst = false;   ///< Ahead of them it repeats the first vertex of the draw.
};

/// By primitive index.
constexpr SplitRule kSplitRules[] = {
    {1, 1, 0},        // points
    {2, 2, 0},        // lines
    {1, 2, 1},        // line loop
    {1, 2, 1},        // line strip
    {3, 3, 0},        // triangles
    {1, 3, 2},        // triangle strip
    {1, 3, 1, true},  // triangle fan
    {4, 4, 0},        // quads
    {2, 4, 2},        // quad strip
    {1, 3, 1, true},  // polygon
    {1, 1, 0},        // triangle list, which is never cut
};
static_assert(std::size(kSplitRules) == kInvalidPrimitiveIndex);

/// One draw on its way into the stream.
class BatchRecorder {
public:
    BatchRecorder(CommandStream& stream, const ClientArrayState& arrays, GLenum mode,
                  const ElementSequence& elements)
        : stream_(stream),
          format_(*findInterleavedFormat(arrays.interleavedFormat)),
          elements_(elements),
          mode_(mode) {
        header_.format = static_cast<uint16_t>(format_.name);
        header_.mode = mode == GL_LINE_LOOP ? GL_LINE_STRIP : mode;
        for (const InterleavedField& field : format_.fields()) {
            const ArrayId id = enabledArrayOf(arrays, field);
            if (field.kind == ArrayId::TexCoord) header_.textureUnit = numberOf(id);
            packer_.add(arrayOf(arrays, id));
        }
    }

    void record() {
        while (position_ < elements_.size()) {
            // This also holds after a batch that was cut, which has used up the room.
            if (room() < rule().minVertexNum) stream_.handOver();
            recordBatch(nextCount());
        }
    }

private:
    const SplitRule& rule() const { return kSplitRules[primitiveIndexOf(mode_)]; }

    std::size_t room() const {
        const std::size_t vertices = stream_.roomBelowMark() / format_.vertexSize;
        return vertices - vertices % rule().multVertexNum;
    }

    /// The new vertices of the next batch.
    std::size_t nextCount() const {
        std::size_t count = room();
        // After an odd number, the next batch's triangles would all face the other way.
        if (mode_ == GL_TRIANGLE_STRIP) count += count % 2;
        return std::min(count, elements_.size() - position_);
    }

    void recordBatch(std::size_t count) {
        const bool continues = position_ > 0;
        const std::size_t repeated = continues ? rule().prevElementNum : 0;
        const ElementSequence run = elements_.slice(position_ - repeated, repeated + count);
        const ElementSequence firstVertex = elements_.slice(0, 1);
        position_ += count;
        const bool closes = mode_ == GL_LINE_LOOP && position_ == elements_.size() && position_ > 1;

        std::byte* const entry = stream_.cursor();
        std::byte* const vertices = entry + BatchLayout::kLength;
        std::byte* end = vertices;
        if (continues && rule().repeatsFirst) end = packer_.fillVertexData(end, firstVertex);
        end = packer_.fillVertexData(end, run);
        if (closes) end = packer_.fillVertexData(end, firstVertex);

        header_.count = static_cast<GLsizei>((end - vertices) / format_.vertexSize);
        BatchLayout::write(entry, header_);
        stream_.commit(entry, Opcode::DrawArrays, roundUp(end - entry, kEntryAlignment));
    }

    CommandStream& stream_;
    const InterleavedFormat& format_;
    ElementSequence elements_;
    GLenum mode_;
    VertexBatch header_{};
    VertexPacker packer_;
    std::size_t position_ = 0;  ///< Of the first vertex that no batch has yet.
};

}  // namespace

bool fitsBatches(const CommandStream& stream, const ClientArrayState& arrays, GLenum mode,
                 std::size_t count) {
    const InterleavedFormat* format = findInterleavedFormat(arrays.interleavedFormat);
    if (!format || enabledArraysInBuffers(arrays)) return false;
    if (mode == GL_TRIANGLE_LIST_QOR) return count * format->vertexSize <= stream.roomBelowMark();
    return mode <= GL_POLYGON;
}

void recordBatches(CommandStream& stream, const ClientArrayState& arrays, GLenum mode,
                   const ElementSequence& elements) {
    BatchRecorder(stream, arrays, mode, elements).record();
}

void xiExe_DrawArrays(OglContext* gc, const VertexBatch* batch) {
    ClientArrayState& arrays = arraysOf(gc);
    const ClientArrayState applications = arrays;
    arrays.clientActiveTexture = batch->textureUnit;
    __glXInterleavedArrays(arrays, batch->format, /*stride=*/0, batch + 1, /*buffer=*/0);
    gc->procTable->DrawArrays(gc, batch->mode, 0, batch->count);
    arrays = applications;
}

}  // namespace qor
