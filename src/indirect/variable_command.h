// Render commands whose length depends on the caller's data.
#pragma once

#include <array>
#include <cstddef>

#include "base/bytes.h"
#include "base/checked_size.h"
#include "indirect/render_command.h"

namespace qor {

/// The part of a command that varies in length. It only refers to what it is made from, so build
/// it in the call that sends it.
class CommandData {
public:
    /// No data.
    CommandData() = default;

    /// Bytes that already lie as the protocol wants them. A large command sends them from there.
    static CommandData at(const void* bytes, CheckedSize size) { return {size, 1, bytes, nullptr}; }

    /// `count` items of `itemSize` bytes, such as rows or vertices. `write(to, first, count)`
    /// produces some of them, at any alignment. A large command asks for one request's worth at a
    /// time, so that they are sent while they are in the cache. It is not called when there are no
    /// bytes, or when the command cannot be sent.
    template <typename Write>
    static CommandData inItems(CheckedSize itemSize, CheckedSize count, const Write& write) {
        return {itemSize * count, itemSize.value(), &write,
                [](const void* source, std::byte* to, std::size_t first, std::size_t n) {
                    (*static_cast<const Write*>(source))(to, first, n);
                }};
    }

    /// A single item, which `write(to)` produces.
    template <typename Write>
    static CommandData writtenBy(CheckedSize size, const Write& write) {
        return {size, size.value(), &write,
                [](const void* source, std::byte* to, std::size_t, std::size_t) {
                    (*static_cast<const Write*>(source))(to);
                }};
    }

    static CommandData zeros(CheckedSize size);

    CheckedSize size() const { return size_; }

    /// Whether the application passed NULL for bytes that must be read.
    bool isMissing() const { return !source_ && !writer_ && size_.value() > 0; }

    /// Where the bytes lie, or null when they have yet to be written.
    const void* readyBytes() const { return writer_ ? nullptr : source_; }

    std::size_t itemSize() const { return itemSize_; }

    /// Writes `size` bytes from `offset` on. Both are multiples of itemSize().
    void writeTo(std::byte* to, std::size_t offset, std::size_t size) const;

private:
    using Writer = void (*)(const void* source, std::byte* to, std::size_t first,
                            std::size_t count);

    CommandData(CheckedSize size, std::size_t itemSize, const void* source, Writer writer)
        : size_(size), itemSize_(itemSize), source_(source), writer_(writer) {}

    CheckedSize size_ = 0;
    std::size_t itemSize_ = 1;
    const void* source_ = nullptr;
    Writer writer_ = nullptr;
};

/// The fixed fields of a command, each a value, as they go on the wire.
template <typename... Fields>
auto commandFields(const Fields&... fields) {
    std::array<std::byte, (0 + ... + sizeof(Fields))> bytes;
    static_assert(bytes.size() % kWordSize == 0);
    std::byte* next = bytes.data();
    ((next = store(next, fields)), ...);
    return bytes;
}

/// Sends `fields`, which are whole words, and `data` with zeros up to the next word: through the
/// render buffer when the command is small, and otherwise as a RenderLarge series.
///
/// Returns false, having sent nothing, when the context is not current, when the data are missing
/// (GL_INVALID_VALUE is recorded) or when they can't be sent or allocated (GL_OUT_OF_MEMORY).
bool sendVariableCommand(OglContext* gc, RenderOpcode opcode, Bytes fields,
                         const CommandData& data);

}  // namespace qor
