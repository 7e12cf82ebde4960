/*
 * Allocates the buffer that gathers a context's render commands, sends what it holds as one Render
 * request, and splits longer commands into numbered RenderLarge requests. Buffer and pieces share
 * one limit, the display's largest request less 16 bytes of overhead, so a full one still fits in
 * a request. The buffer must be allocated before a series starts, since its size sets the piece
 * size.
 */
#include "wire/render_buffer.h"

#include <algorithm>
#include <cstdint>

#include "base/heap.h"

namespace qor {
namespace {

/// The fixed part of a RenderLarge request, which is longer than that of a Render request.
constexpr std::size_t kRequestOverhead = 16;
constexpr std::size_t kMaxSmallCommandSize = 4096;

}  // namespace

constinit bool __glXDebug = false;

bool allocateRenderBuffer(GlxClientContext& context, Display* display) {
    const std::size_t size = XMaxRequestSize(display) * kWordSize;
    std::byte* start = allocateBytes(size).release();
    // The context is still untouched here, so a failure leaves its earlier buffer fields as they
    // were.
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
    // With the start null again, a second call frees nothing.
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
    const std::size_t byPieces = (UINT16_MAX - 1) * LargeCommand::pieceSizeOf(context);
    // With requests of 262140 bytes, the pieces alone would allow about 17 GB, so the int bound
    // decides.
    return std::min(byPieces, INT32_MAX - kMaxSmallCommandSize);
}

// The total counts the header's request plus the data's pieces, rounded up: 250 bytes in pieces of
// 100 make 1 + 3 = 4. The series must be initialised last, as its first number already reads the
// total.
LargeCommand::LargeCommand(const GlxClientContext& context, Bytes header, std::size_t dataSize)
    : contextTag_(context.contextTag),
      pieceSize_(pieceSizeOf(context)),
      requestTotal_(static_cast<uint16_t>(1 + (dataSize + pieceSize_ - 1) / pieceSize_)),
      unsent_(dataSize),
      series_(connectionOf(context), GlxRequest::RenderLarge,
              {contextTag_, nextNumber(), header.size()}, header) {}

std::size_t LargeCommand::pieceSizeOf(const GlxClientContext& context) {
    return context.renderBuffer.size - kRequestOverhead;
}

Bytes LargeCommand::send(Bytes data) {
    while (unsent_ > 0) {
        const std::size_t size = std::min(unsent_, pieceSize_);
        // Too little for the next piece: the caller gets these bytes back and must pass them again
        // ahead of what follows.
        if (data.size() < size) break;
        series_.followWith(GlxRequest::RenderLarge, {contextTag_, nextNumber(), size},
                           data.first(size));
        data = data.subspan(size);
        unsent_ -= size;
    }
    return data;
}

}  // namespace qor
