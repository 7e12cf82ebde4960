// How render commands travel: many to a Render request, or one in a RenderLarge series.
#pragma once

#include <X11/Xlib.h>

#include <cstddef>

#include "base/bytes.h"
#include "context/client_context.h"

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

/// Sends `header` in the first request of a series and `data` in the others. The context is
/// current, and its buffer has been flushed.
void __glXSendLargeCommand(const GlxClientContext& context, Bytes header, Bytes data);

}  // namespace qor
