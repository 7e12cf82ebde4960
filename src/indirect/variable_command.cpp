#include "indirect/variable_command.h"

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
    data.writeTo(storeField(command + sizeof(RenderCommand), fields));
    closeCommand(context, end);
}

void sendLarge(GlxClientContext& context, RenderOpcode opcode, Bytes fields, Bytes data) {
    flushRenderBuffer(context);
    const std::size_t length = sizeof(LargeRenderCommand) + fields.size() + padded(data.size());
    std::byte* header = context.renderBuffer.start;
    std::byte* next = store(header, LargeRenderCommand{static_cast<uint32_t>(length), opcode});
    __glXSendLargeCommand(context, Bytes(header, storeField(next, fields)), data);
}

bool refuse(OglContext* gc, GLenum error) {
    recordError(gc, error);
    return false;
}

}  // namespace

CommandData CommandData::zeros(CheckedSize size) {
    return {size, nullptr,
            [](const void*, WritableBytes to) { std::memset(to.data(), 0, to.size()); }};
}

void CommandData::writeTo(std::byte* to) const {
    if (size_.value() == 0) return;
    if (writer_) {
        writer_(source_, WritableBytes(to, size_.value()));
    } else {
        std::memcpy(to, source_, size_.value());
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
        sendLarge(context, opcode, fields, bytesAt(data.readyBytes(), size));
    } else {
        const HeapPtr<std::byte[]> block = allocateBytes(size);
        if (!block) return refuse(gc, GL_OUT_OF_MEMORY);
        data.writeTo(block.get());
        sendLarge(context, opcode, fields, Bytes(block.get(), size));
    }
    return true;
}

}  // namespace qor
