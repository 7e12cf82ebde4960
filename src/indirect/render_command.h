// Render commands whose length has a small bound. They are written into the render buffer without
// a test; variable_command.h is for those whose length depends on the caller's data.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <type_traits>

#include "base/bytes.h"
#include "context/client_context.h"
#include "wire/protocol.h"
#include "wire/render_buffer.h"

namespace qor {

using RenderOpcode = uint16_t;

/// What every command in a Render request begins with.
struct RenderCommand {
    uint16_t length;  ///< In bytes, this header and the padding included.
    RenderOpcode opcode;
};
static_assert(sizeof(RenderCommand) == kWordSize);

// A field of a command is a value or a span of values. Fields go on the wire at their natural
// width, one behind the other and never realigned.

template <typename T>
constexpr std::size_t fieldSize(const T&) {
    static_assert(!std::is_pointer_v<T>, "a span says how many values there are");
    return sizeof(T);
}

template <typename T, std::size_t Count>
constexpr std::size_t fieldSize(const std::span<T, Count>& values) {
    return values.size_bytes();
}

template <typename T>
std::byte* storeField(std::byte* to, const T& value) {
    return store(to, value);
}

template <typename T, std::size_t Count>
std::byte* storeField(std::byte* to, const std::span<T, Count>& values) {
    if (!values.empty()) std::memcpy(to, values.data(), values.size_bytes());
    return to + values.size_bytes();
}

/// The `Count` values at `first`, as a field.
template <std::size_t Count, typename T>
std::span<const T, Count> valuesAt(const T* first) {
    return std::span<const T, Count>(first, Count);
}

/// Writes the header of a command that has `size` bytes behind it, and zeroes its padding.
/// Returns the command's end.
inline std::byte* openCommand(std::byte* command, RenderOpcode opcode, std::size_t size) {
    const std::size_t length = sizeof(RenderCommand) + padded(size);
    store(command, RenderCommand{static_cast<uint16_t>(length), opcode});
    if (size != padded(size)) store(command + length - kWordSize, uint32_t{0});
    return command + length;
}

/// Takes everything up to `end` into the buffer, and sends the buffer when that fills it.
inline void closeCommand(GlxClientContext& context, std::byte* end) {
    if (end > context.renderBuffer.flushLimit) [[unlikely]] {
        cglxiXFlushRenderBuffer(context, end);
    } else {
        context.renderBuffer.writePointer = end;
    }
}

/// Appends a command of at most kMaxFixedCommandSize bytes. This is the per-vertex path: with
/// fields of a constant size, only the stores and one comparison are left of it.
template <typename... Fields>
[[gnu::always_inline]] inline void sendCommand(OglContext* gc, RenderOpcode opcode,
                                               const Fields&... fields) {
    const std::size_t size = (0 + ... + fieldSize(fields));
    assert(sizeof(RenderCommand) + size <= kMaxFixedCommandSize);

    GlxClientContext& context = recordOf(gc);
    std::byte* command = context.renderBuffer.writePointer;
    std::byte* end = openCommand(command, opcode, size);
    [[maybe_unused]] std::byte* next = command + sizeof(RenderCommand);
    ((next = storeField(next, fields)), ...);
    closeCommand(context, end);
}

}  // namespace qor
