// The one door to the X connection, inward.
#pragma once

#include <X11/Xlib.h>

#include <algorithm>
#include <cstddef>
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
    std::byte fields_[kFieldsSize] = {};
};

/// The reply to a request of a batch that comes before the last one. Xlib hands it over while the
/// client waits for the last reply, so that the whole batch costs one wait.
///
/// Nothing in it is trusted either. Only its fields and the first kMaxData bytes of its data are
/// kept; the rest is dropped as it comes. It stays empty, and false, when the server answers with
/// an error, which goes where X errors go, or gives no reply at all.
class EarlyReply {
public:
    static constexpr std::size_t kMaxData = 8;

    explicit operator bool() const { return received_; }

    template <typename Fields>
    Fields fields() const {
        static_assert(sizeof(Fields) <= Reply::kFieldsSize);
        return load<Fields>(fields_);
    }

    /// The bytes of data that the server says follow the fields. Only data() of them are kept.
    std::size_t size() const { return size_; }

    Bytes data() const { return Bytes(data_, std::min(size_, kMaxData)); }

private:
    friend class Request;

    bool received_ = false;
    std::size_t size_ = 0;
    std::byte fields_[Reply::kFieldsSize] = {};
    std::byte data_[kMaxData] = {};
};

}  // namespace qor
