// The one door to the X connection, outward. reply.h is the door inward.
#pragma once

#include <X11/Xlib.h>

#include <array>
#include <bit>
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <type_traits>

#include "base/bytes.h"
#include "context/client_context.h"
#include "context/display_record.h"
#include "wire/kept_errors.h"
#include "wire/protocol.h"
#include "wire/reply.h"

namespace qor {

/// A display and the major opcode that GLX, or another extension, has on it.
struct Connection {
    Display* display;
    uint8_t majorOpcode;
};

inline Connection connectionOf(const GlxDisplayPrivate& display) {
    return {display.display, display.majorOpcode};
}

/// The connection that `context` is current on.
inline Connection connectionOf(const GlxClientContext& context) {
    return {context.currentDisplay, context.glxMajorOpcode};
}

/// One 32-bit field of a request. An XID goes as its low half, and a float as its bits.
class Word {
public:
    template <typename T>
    requires std::integral<T> || std::is_enum_v<T>
    constexpr Word(T value) : bits_(static_cast<uint32_t>(value)) {}
    constexpr Word(float value) : bits_(std::bit_cast<uint32_t>(value)) {}

    /// Fields narrower than a word, first field first. What they leave free is zero.
    template <typename... Fields>
    static Word packing(Fields... fields) {
        static_assert((sizeof(Fields) + ...) <= kWordSize);
        std::byte bytes[kWordSize] = {};
        std::byte* next = bytes;
        ((next = store(next, fields)), ...);
        return load<uint32_t>(bytes);
    }

private:
    uint32_t bits_;
};
static_assert(sizeof(Word) == kWordSize);

using Words = std::initializer_list<Word>;

/// Holds Xlib's lock on a display, and runs the display's synchronisation handler on release.
class DisplayLock {
public:
    explicit DisplayLock(Display* display);
    ~DisplayLock();
    DisplayLock(const DisplayLock&) = delete;
    DisplayLock& operator=(const DisplayLock&) = delete;

private:
    Display* display_;
};

/// A GLX request: the header, `fields`, then `data` with zeros up to the next word. The display
/// stays locked for as long as the object lives.
///
/// `data` must not be longer than maxDataSize().
class Request {
public:
    Request(Connection connection, GlxRequest kind, Words fields, Bytes data = {});

    /// `address`, the words that a whole family of requests begins with, goes before `fields`.
    Request(Connection connection, GlxRequest kind, Words address, Words fields, Bytes data);

    /// A request of another extension, whose major opcode `connection` carries.
    Request(Connection connection, uint8_t minorOpcode, Words fields);

    /// A batch of requests that are all sent before the client waits once, for the last reply.
    /// Each comes with followWith(), those of the early replies first.
    explicit Request(Connection connection);

    ~Request();
    Request(const Request&) = delete;
    Request& operator=(const Request&) = delete;

    /// Queues a further request, which no other thread's request can precede.
    void followWith(GlxRequest kind, Words fields, Bytes data = {});
    void followWith(GlxRequest kind, Words address, Words fields, Bytes data);

    /// The same for a request whose reply `early` takes as it comes, while awaitReply() waits for
    /// a later one; awaitReply() must follow. A batch has up to kMaxEarlyReplies of them.
    void followWith(GlxRequest kind, Words address, Words fields, EarlyReply& early);
    static constexpr std::size_t kMaxEarlyReplies = 4;

    /// The same for a request that the server answers with a series of replies, which `series`
    /// takes, and which counts as one of the early replies. Since only a later reply tells Xlib
    /// that a series has ended, followWithRoundTrip() or a request with a reply must follow.
    void followWith(GlxRequest kind, Words address, Words fields, ReplySeries& series);

    /// The same for a request whose whole reply `whole` takes, which counts as an early reply.
    void followWith(GlxRequest kind, Words fields, WholeReply& whole);

    /// The same for a request of the core protocol, whose reply `early` takes.
    void followWithCore(uint8_t opcode, Words fields, EarlyReply& early);

    /// Queues the core protocol's GetInputFocus, which every server answers at once with one
    /// reply, as XSync does, and which no GLX log shows.
    void followWithRoundTrip();

    /// The X errors of the requests that this object queues from now on are the library's own:
    /// `kept` keeps them, or passes each on as `alias`, whichever thread reads them and whenever.
    /// Such a batch has at most KeptErrors::kMaxRequests - 2 requests, takes their replies as early
    /// ones, and ends with awaitEarlyReplies(). False, and nothing is to be queued, when there is
    /// no `kept`, or no memory for the batch.
    [[nodiscard]] bool keepErrors(KeptErrors* kept, std::optional<ErrorAlias> alias);

    /// Ends a batch that keeps its errors: queues the request that ends it, which always fails,
    /// and a round trip, and waits for that. Every early reply of the batch has come when it
    /// returns, and its errors, if any, have come or are on their way to `kept`.
    void awaitEarlyReplies();

    /// The reply to the latest request. It must not outlive this object.
    [[nodiscard]] Reply awaitReply() &;

    /// The most data that the server accepts behind `fieldCount` fields.
    static std::size_t maxDataSize(Display* display, std::size_t fieldCount);

private:
    /// One of `reply`, `series` and `whole`.
    struct EarlySlot {
        unsigned long sequence = 0;
        EarlyReply* reply = nullptr;
        ReplySeries* series = nullptr;
        WholeReply* whole = nullptr;
    };

    void queue(uint8_t minorOpcode, Words address, Words fields, Bytes data);
    void queueOn(uint8_t majorOpcode, uint8_t minorOpcode, Words address, Words fields, Bytes data);
    /// Registers the handler of early replies, if it is not yet, and queues a request for `slot`.
    void queueEarly(uint8_t majorOpcode, uint8_t minorOpcode, Words address, Words fields,
                    EarlySlot slot);
    /// Called by Xlib for each reply or error before the one awaited, with the 32 bytes of its
    /// header, and `length` bytes of it in `buffer`. True if it was the reply of an early slot.
    bool takeEarlyReply(Display* display, const void* header, char* buffer, int length);

    static constexpr std::size_t kHandlerRoom = 3 * sizeof(void*);

    DisplayLock lock_;
    Connection connection_;
    /// Room for Xlib's record of the handler, which is registered while early replies are due.
    alignas(void*) std::byte handlerRoom_[kHandlerRoom];
    void* handler_ = nullptr;
    std::array<EarlySlot, kMaxEarlyReplies> early_{};
    std::size_t earlyCount_ = 0;
    /// Where the errors go after keepErrors().
    KeptErrors* kept_ = nullptr;
    KeptErrors::Batch* batch_ = nullptr;
};

/// Queues a request that has no reply.
inline void sendRequest(Connection connection, GlxRequest kind, Words fields, Bytes data = {}) {
    const Request request(connection, kind, fields, data);
}

/// A fresh resource ID. The caller must not hold the display's lock.
XID allocateXid(Display* display);

}  // namespace qor
