// The one door to the X connection, inward.
#pragma once

#include <X11/Xlib.h>

#include <cstddef>
#include <cstdint>
#include <optional>

#include "base/bytes.h"

namespace qor {

/// A server's reply: 24 bytes of fields in its header, then data of the length that it states.
///
/// Nothing in it is trusted. A read beyond the stated length fails and takes nothing, and what is
/// left unread is discarded with the object, so the connection stays in step on every path.
class Reply {
public:
    static constexpr std::size_t kFieldsSize = 24;

    /// The failed reply to a request that was never sent.
    Reply() = default;
    ~Reply();
    Reply(const Reply&) = delete;
    Reply& operator=(const Reply&) = delete;

    /// False when the server answered with an error. The fields are then zero and the data empty.
    explicit operator bool() const { return received_; }

    /// The header from its byte 8 on, as a word or as a struct of the caller's.
    template <typename Fields>
    Fields fields() const {
        static_assert(sizeof(Fields) <= kFieldsSize);
        return load<Fields>(fields_);
    }

    /// The header's byte 1, where some extensions put a one-byte answer. Zero after an error.
    uint8_t detail() const { return detail_; }

    /// The bytes of data that have not been read yet.
    std::size_t remaining() const { return remaining_; }

    /// Fills all of `destination`, or returns false.
    [[nodiscard]] bool read(WritableBytes destination);

    template <typename T>
    std::optional<T> read() {
        T value;
        if (!read(writableBytesAt(&value, sizeof(T)))) return std::nullopt;
        return value;
    }

    /// Discards `size` bytes, or returns false.
    bool skip(std::size_t size);

private:
    friend class Request;

    /// Waits for the reply to the latest request. The display is locked.
    explicit Reply(Display* display);

    Display* display_ = nullptr;
    bool received_ = false;
    std::size_t remaining_ = 0;
    uint8_t detail_ = 0;
    std::byte fields_[kFieldsSize] = {};
};

}  // namespace qor
