// The one door to the X connection, inward.
#pragma once

#include <X11/Xlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "base/bytes.h"
#include "base/heap.h"

namespace qor {

/// One value from a reply of any kind whose read() fills a run of bytes, or nothing if the reply
/// has not that much left.
template <typename T, typename Answer>
std::optional<T> readValue(Answer& reply) {
    T value;
    if (!reply.read(writableBytesAt(&value, sizeof(T)))) return std::nullopt;
    return value;
}

/// The 24 bytes of a reply's header from its byte 8 on, which every kind of reply keeps.
class ReplyFields {
public:
    static constexpr std::size_t kFieldsSize = 24;

    /// The fields as a word or as a struct of the caller's. Zero after an error.
    template <typename Fields>
    Fields fields() const {
        static_assert(sizeof(Fields) <= kFieldsSize);
        return load<Fields>(fields_);
    }

protected:
    std::byte fields_[kFieldsSize] = {};
};

/// A server's reply: 24 bytes of fields in its header, then data of the length that it states.
///
/// Nothing in it is trusted. A read beyond the stated length fails and takes nothing, and what is
/// left unread is discarded with the object, so the connection stays in step on every path.
class Reply : public ReplyFields {
public:
    /// The failed reply to a request that was never sent.
    Reply() = default;
    ~Reply();
    Reply(const Reply&) = delete;
    Reply& operator=(const Reply&) = delete;

    /// False when the server answered with an error. The fields are then zero and the data empty,
    /// and the error has gone where X errors go, also a BadAlloc or BadAccess, which Xlib's wait
    /// leaves to its caller.
    explicit operator bool() const { return received_; }

    /// The header's byte 1, where some extensions put a one-byte answer. Zero after an error.
    uint8_t detail() const { return detail_; }

    /// The bytes of data that have not been read yet.
    std::size_t remaining() const { return remaining_; }

    /// Fills all of `destination`, or returns false.
    [[nodiscard]] bool read(WritableBytes destination);

    template <typename T>
    std::optional<T> read() {
        return readValue<T>(*this);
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
};

/// The reply to a request of a batch that comes before the last one. Xlib hands it over while the
/// client waits for the last reply, so that the whole batch costs one wait.
///
/// Nothing in it is trusted either. Only its fields and the first kMaxData bytes of its data are
/// kept; the rest is dropped as it comes. It stays empty, and false, when the server answers with
/// an error, which goes where X errors go, or gives no reply at all.
class EarlyReply : public ReplyFields {
public:
    static constexpr std::size_t kMaxData = 8;

    explicit operator bool() const { return received_; }

    /// The bytes of data that the server says follow the fields. Only data() of them are kept.
    std::size_t size() const { return size_; }

    Bytes data() const { return Bytes(data_, std::min(size_, kMaxData)); }

private:
    friend class Request;

    bool received_ = false;
    std::size_t size_ = 0;
    std::byte data_[kMaxData] = {};
};

/// The whole of a reply to a request of a batch that comes before the last one: its fields, and
/// up to kMaxData bytes of its data, which are copied to the heap as the reply comes.
///
/// Nothing in it is trusted. A read beyond the data kept fails and takes nothing. It stays false,
/// with zero fields and no data, when the server answers with an error or gives no reply at all,
/// and when there is no memory for the data.
class WholeReply : public ReplyFields {
public:
    static constexpr std::size_t kMaxData = 4096;

    explicit operator bool() const { return received_; }

    /// Fills all of `destination` from the data not read yet, or returns false.
    [[nodiscard]] bool read(WritableBytes destination);

    template <typename T>
    std::optional<T> read() {
        return readValue<T>(*this);
    }

private:
    friend class Request;

    /// Keeps `fields`, and returns where the first kMaxData of `size` bytes of data go: empty,
    /// and the reply none, when there is no memory for them.
    WritableBytes keep(const std::byte* fields, std::size_t size);

    bool received_ = false;
    HeapPtr<std::byte[]> data_;
    std::size_t next_ = 0;
    std::size_t end_ = 0;
};

/// The replies to a request of a batch that the server answers with a series of them, all with the
/// one sequence number. Xlib hands each over as it comes, with the display locked and on whichever
/// thread reads it, so the series only copies it, into memory of the caller's.
///
/// Nothing in them is trusted. The series keeps the data of the first maxReplies, and of each its
/// first maxData bytes; the rest is dropped as it comes. When there is no memory for a reply, it
/// and all after it are dropped, and outOfMemory() says so. An X error goes where X errors go.
class ReplySeries {
public:
    ReplySeries(std::size_t maxReplies, std::size_t maxData)
        : maxReplies_(maxReplies), maxData_(maxData) {}
    ~ReplySeries();
    ReplySeries(const ReplySeries&) = delete;
    ReplySeries& operator=(const ReplySeries&) = delete;

    /// One reply, as much of its data as was kept.
    class Kept {
    public:
        Bytes data() const { return Bytes(reinterpret_cast<const std::byte*>(this + 1), size_); }
        const Kept* next() const { return next_; }

    private:
        friend class ReplySeries;
        Kept* next_ = nullptr;
        std::size_t size_ = 0;
    };

    /// The first reply kept, or null.
    const Kept* first() const { return first_; }

    bool outOfMemory() const { return outOfMemory_; }

private:
    friend class Request;

    /// Where the data of the next reply of `size` bytes goes: empty when none of it is kept.
    WritableBytes keep(std::size_t size);

    std::size_t maxReplies_;
    std::size_t maxData_;
    std::size_t count_ = 0;
    bool outOfMemory_ = false;
    Kept* first_ = nullptr;
    Kept** last_ = &first_;
};

}  // namespace qor
