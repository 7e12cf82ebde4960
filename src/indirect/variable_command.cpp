#include "indirect/variable_command.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "base/heap.h"

namespace qor {
namespace {

/// What a command begins with in a RenderLarge series.
struct LargeRenderCommand {
    uint32_t length;
    uint32_t opcode;
};
static_assert(sizeof(LargeRenderCommand) == 2 * kWordSize);

void appendSmall(GlxClientContext& context, RenderOpcode opcode, Bytes fields,
                 const CommandData& data) {
    const std::size_t size = fields.size() + data.size().value();
    const RenderBuffer& buffer = context.renderBuffer;
    const auto room = static_cast<std::size_t>(buffer.end - buffer.writePointer);
    if (sizeof(RenderCommand) + padded(size) > room) flushRenderBuffer(context);

    std::byte* command = buffer.writePointer;
    std::byte* end = openCommand(command, opcode, size);
    data.writeTo(storeField(command + sizeof(RenderCommand), fields), 0, data.size().value());
    closeCommand(context, end);
}

/// Starts a RenderLarge series whose data are `dataSize` bytes.
LargeCommand startLarge(GlxClientContext& context, RenderOpcode opcode, Bytes fields,
                        std::size_t dataSize) {
    flushRenderBuffer(context);
    const std::size_t length = sizeof(LargeRenderCommand) + fields.size() + padded(dataSize);
    std::byte* header = context.renderBuffer.start;
    std::byte* next = store(header, LargeRenderCommand{static_cast<uint32_t>(length), opcode});
    return {context, Bytes(header, storeField(next, fields)), dataSize};
}

/// Writes the data a request's worth at a time into `stage`, which has room for a piece and one
/// item more, or for all the data, and sends each piece while it is still in the cache.
void streamLarge(LargeCommand& command, const CommandData& data, WritableBytes stage) {
    const std::size_t size = data.size().value();
    const std::size_t itemSize = data.itemSize();
    std::size_t held = 0;
    for (std::size_t written = 0; written < size;) {
        const std::size_t more =
            std::min((stage.size() - held) / itemSize * itemSize, size - written);
        data.writeTo(stage.data() + held, written, more);
        written += more;
        const Bytes rest = command.send(Bytes(stage.data(), held + more));
        std::memmove(stage.data(), rest.data(), rest.size());
        held = rest.size();
    }
}

bool refuse(OglContext* gc, GLenum error) {
    recordError(gc, error);
    return false;
}

}  // namespace

CommandData CommandData::zeros(CheckedSize size) {
    return {size, 1, nullptr, [](const void*, std::byte* to, std::size_t, std::size_t count) {
                std::memset(to, 0, count);
            }};
}

void CommandData::writeTo(std::byte* to, std::size_t offset, std::size_t size) const {
    if (size == 0) return;
    if (writer_) {
        writer_(source_, to, offset / itemSize_, size / itemSize_);
    } else {
        std::memcpy(to, static_cast<const std::byte*>(source_) + offset, size);
    }
}

bool sendVariableCommand(OglContext* gc, RenderOpcode opcode, Bytes fields,
                         const CommandData& data) {
    GlxClientContext& context = recordOf(gc);
    if (!context.currentDisplay) return false;
    if (data.isMissing()) return refuse(gc, GL_INVALID_VALUE);
    if (!data.size().atMost(maxLargeCommandData(context))) return refuse(gc, GL_OUT_OF_MEMORY);

    const std::size_t size = data.size().value();
    if (sizeof(RenderCommand) + fields.size() + padded(size) <= context.maxSmallCommand) {
        appendSmall(context, opcode, fields, data);
    } else if (data.readyBytes()) {
        startLarge(context, opcode, fields, size).send(bytesAt(data.readyBytes(), size));
    } else {
        // Whole items until the staged bytes make a piece, or all the data if an item is larger.
        const std::size_t pieceSize = LargeCommand::pieceSizeOf(context);
        const std::size_t stageSize =
            data.itemSize() <= pieceSize ? std::min(size, pieceSize + data.itemSize()) : size;
        const HeapPtr<std::byte[]> stage = allocateBytes(stageSize);
        if (!stage) return refuse(gc, GL_OUT_OF_MEMORY);
        LargeCommand command = startLarge(context, opcode, fields, size);
        streamLarge(command, data, WritableBytes(stage.get(), stageSize));
    }
    return true;
}

}  // namespace qor
