// How render commands travel: many to a Render request, or one in a RenderLarge series.
#pragma once

#include <X11/Xlib.h>

#include <cstddef>

#include "base/bytes.h"
#include "context/client_context.h"
#include "wire/request.h"

namespace qor {

/// The room behind the flush limit. A command up to this long may be written without a test.
inline constexpr std::size_t kMaxFixedCommandSize = 172;

/// For a debugger: contexts created while this is set send every command at once.
extern bool __glXDebug;

/// Gives `context` a buffer as large as the largest request that `display` accepts.
[[nodiscard]] bool allocateRenderBuffer(GlxClientContext& context, Display* display);
void freeRenderBuffer(GlxClientContext& context);

/// Sends the buffer up to `end` as one Render request, or drops it when the context is not current.
/// Returns the start of the buffer, which is empty again.
std::byte* cglxiXFlushRenderBuffer(GlxClientContext& context, std::byte* end);

inline void flushRenderBuffer(GlxClientContext& context) {
    cglxiXFlushRenderBuffer(context, context.renderBuffer.writePointer);
}

/// The most data that one RenderLarge series can carry for `context`.
std::size_t maxLargeCommandData(const GlxClientContext& context);

/// A RenderLarge series on its way: `header` in the first request, then `dataSize` bytes in pieces.
/// The context is current, and its buffer has been flushed. The display stays locked for as long
/// as the object lives, and all the data must be sent by then.
class LargeCommand {
public:
    LargeCommand(const GlxClientContext& context, Bytes header, std::size_t dataSize);

    /// The data in every request but the first and the last.
    static std::size_t pieceSizeOf(const GlxClientContext& context);

    /// Sends as much of the next data as makes whole pieces, or ends the command. Returns the rest.
    Bytes send(Bytes data);

private:
    Word nextNumber() { return Word::packing(++requestsSent_, requestTotal_); }

    const uint32_t contextTag_;
    const std::size_t pieceSize_;
    const uint16_t requestTotal_;
    uint16_t requestsSent_ = 0;
    std::size_t unsent_;
    Request series_;
};

/// The same for data that lie ready.
inline void __glXSendLargeCommand(const GlxClientContext& context, Bytes header, Bytes data) {
    LargeCommand(context, header, data.size()).send(data);
}

}  // namespace qor
