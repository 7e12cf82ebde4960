#include "wire/render_buffer.h"

#include <algorithm>
#include <cstdint>

#include "base/heap.h"
#include "wire/request.h"

namespace qor {
namespace {

/// The fixed part of a RenderLarge request, which is longer than that of a Render request.
constexpr std::size_t kRequestOverhead = 16;
constexpr std::size_t kMaxSmallCommandSize = 4096;

std::size_t pieceSizeOf(const GlxClientContext& context) {
    return context.renderBuffer.size - kRequestOverhead;
}

}  // namespace

constinit bool __glXDebug = false;

bool allocateRenderBuffer(GlxClientContext& context, Display* display) {
    const std::size_t size = XMaxRequestSize(display) * kWordSize;
    std::byte* start = allocateBytes(size).release();
    if (!start) return false;

    std::byte* end = start + size - kRequestOverhead;
    context.renderBuffer = {
        .writePointer = start,
        .flushLimit = __glXDebug ? start : end - kMaxFixedCommandSize,
        .start = start,
        .end = end,
        .size = size,
    };
    context.maxSmallCommand = std::min(size - kRequestOverhead, kMaxSmallCommandSize);
    return true;
}

void freeRenderBuffer(GlxClientContext& context) {
    std::free(context.renderBuffer.start);
    context.renderBuffer = {};
}

std::byte* cglxiXFlushRenderBuffer(GlxClientContext& context, std::byte* end) {
    RenderBuffer& buffer = context.renderBuffer;
    if (end == buffer.start) return end;  // also keeps threads from writing to the shared dummy
    buffer.writePointer = buffer.start;
    if (context.currentDisplay) {
        sendRequest(connectionOf(context), GlxRequest::Render, {context.contextTag},
                    Bytes(buffer.start, end));
    }
    return buffer.start;
}

std::size_t maxLargeCommandData(const GlxClientContext& context) {
    // The series is counted in 16 bits, and servers read the command's length as an int.
    const std::size_t byPieces = (UINT16_MAX - 1) * pieceSizeOf(context);
    return std::min(byPieces, INT32_MAX - kMaxSmallCommandSize);
}

void __glXSendLargeCommand(const GlxClientContext& context, Bytes header, Bytes data) {
    const std::size_t pieceSize = pieceSizeOf(context);
    const auto total = static_cast<uint16_t>(1 + (data.size() + pieceSize - 1) / pieceSize);

    uint16_t number = 1;
    Request series(connectionOf(context), GlxRequest::RenderLarge,
                   {context.contextTag, Word::packing(number, total), header.size()}, header);
    while (!data.empty()) {
        const Bytes piece = data.first(std::min(data.size(), pieceSize));
        series.followWith(GlxRequest::RenderLarge,
                          {context.contextTag, Word::packing(++number, total), piece.size()},
                          piece);
        data = data.subspan(piece.size());
    }
}

}  // namespace qor
