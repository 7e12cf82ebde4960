#include "wire/request.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <new>
#include <span>

#include "context/server_wait.h"
#include "wire/xlib_internals.h"

namespace qor {
namespace {

constexpr std::size_t kHeaderSize = sizeof(xReq);

/// What fits is copied into Xlib's output buffer. Anything longer is written from where it lies.
void appendData(Display* display, Bytes data) {
    if (data.empty()) return;
    const std::size_t size = padded(data.size());
    if (size > static_cast<std::size_t>(display->bufmax - display->bufptr)) {
        _XSend(display, reinterpret_cast<const char*>(data.data()), static_cast<long>(data.size()));
        return;
    }
    std::memcpy(display->bufptr, data.data(), data.size());
    std::memset(display->bufptr + data.size(), 0, size - data.size());
    display->bufptr += size;
}

}  // namespace

DisplayLock::DisplayLock(Display* display) : display_(display) {
    // Xlib's lock is where it makes its own round trip, so the count is read before it, and only
    // where the test builds forbid waiting. A scope that holds the display has XLockDisplay, and
    // with it the count of requests; elsewhere the count is that of a moment.
    if (checksForbidWaiting() && requestsAheadOfReplies(display_) >= kXlibRoundTripDistance) {
        checkMayWaitForTheServer();
    }
    LockDisplay(display_);
}

DisplayLock::~DisplayLock() {
    UnlockDisplay(display_);
    if (display_->synchandler) display_->synchandler(display_);
}

Request::Request(Connection connection, GlxRequest kind, Words fields, Bytes data)
    : Request(connection, kind, {}, fields, data) {}

Request::Request(Connection connection, GlxRequest kind, Words address, Words fields, Bytes data)
    : lock_(connection.display), connection_(connection) {
    queue(static_cast<uint8_t>(kind), address, fields, data);
}

Request::Request(Connection connection, uint8_t minorOpcode, Words fields)
    : lock_(connection.display), connection_(connection) {
    queue(minorOpcode, {}, fields, {});
}

Request::Request(Connection connection) : lock_(connection.display), connection_(connection) {}

// The replies to the earlier requests of a batch are taken by an asynchronous handler, the way Xlib
// itself reads the reply to GetWindowAttributes while it waits for that to GetGeometry. Xlib calls
// it for every reply and error that comes before the one awaited, under the display's lock, and
// keeps the connection in step whatever the handler takes. The handler is registered before the
// first of those requests is queued, so that Xlib expects the reply to each of them even when the
// output buffer is flushed in between. An error is left to Xlib, which reports it as it reports
// the error of any request.
Request::~Request() {
    if (handler_) DeqAsyncHandler(connection_.display, static_cast<_XAsyncHandler*>(handler_));
    if (batch_) kept_->release(connection_.display, *batch_);
}

// Each reply of a series comes with the series' one sequence number, and Xlib hands over every
// one of them before it moves on to the next request. The handler takes them all, so that none is
// left for Xlib to puzzle over, and keeps what the series has room for.
bool Request::takeEarlyReply(Display* display, const void* header, char* buffer, int length) {
    const unsigned long sequence = X_DPY_GET_LAST_REQUEST_READ(display);
    const auto slots = std::span(early_).first(earlyCount_);
    const auto slot = std::ranges::find(slots, sequence, &EarlySlot::sequence);
    const auto* generic = static_cast<const xGenericReply*>(header);
    if (slot == slots.end() || generic->type != X_Reply) return false;

    // Xlib counts the bytes of a reply in an int.
    constexpr std::size_t kMaxSize = INT32_MAX - sizeof(xReply);
    const std::size_t size =
        std::min<std::size_t>(generic->length * std::size_t{kWordSize}, kMaxSize);
    const auto take = [&](WritableBytes kept) {
        std::byte none{};
        _XGetAsyncData(display, reinterpret_cast<char*>(kept.empty() ? &none : kept.data()), buffer,
                       length, sizeof(xReply), static_cast<int>(kept.size()),
                       static_cast<int>(size));
    };
    if (slot->series) {
        take(slot->series->keep(size));
        return true;
    }
    const auto* fields = static_cast<const std::byte*>(header) + offsetof(xGenericReply, data00);
    if (slot->whole) {
        take(slot->whole->keep(fields, size));
        return true;
    }
    EarlyReply& reply = *slot->reply;
    std::memcpy(reply.fields_, fields, Reply::kFieldsSize);
    take(WritableBytes(reply.data_).first(std::min(size, EarlyReply::kMaxData)));
    reply.size_ = size;
    reply.received_ = true;
    return true;
}

void Request::followWith(GlxRequest kind, Words fields, Bytes data) {
    queue(static_cast<uint8_t>(kind), {}, fields, data);
}

void Request::followWith(GlxRequest kind, Words address, Words fields, Bytes data) {
    queue(static_cast<uint8_t>(kind), address, fields, data);
}

void Request::followWith(GlxRequest kind, Words address, Words fields, EarlyReply& early) {
    queueEarly(connection_.majorOpcode, static_cast<uint8_t>(kind), address, fields,
               {.reply = &early});
}

void Request::followWith(GlxRequest kind, Words address, Words fields, ReplySeries& series) {
    queueEarly(connection_.majorOpcode, static_cast<uint8_t>(kind), address, fields,
               {.series = &series});
}

void Request::followWith(GlxRequest kind, Words fields, WholeReply& whole) {
    queueEarly(connection_.majorOpcode, static_cast<uint8_t>(kind), {}, fields, {.whole = &whole});
}

void Request::followWithCore(uint8_t opcode, Words fields, EarlyReply& early) {
    queueEarly(opcode, 0, {}, fields, {.reply = &early});
}

void Request::followWithRoundTrip() { queueOn(X_GetInputFocus, 0, {}, {}, {}); }

bool Request::keepErrors(KeptErrors* kept, std::optional<ErrorAlias> alias) {
    if (!kept) return false;
    kept_ = kept;
    batch_ = kept->open(connection_.display, alias);
    return batch_ != nullptr;
}

// FreeGC of None fails on every server, and so ends the batch; the round trip behind it is what
// is awaited, since Xlib's reply wait may lose the error of the request that it waits for to a
// thread that waits for events, and then count it as a broken connection.
void Request::awaitEarlyReplies() {
    assert(batch_);
    queueOn(X_FreeGC, 0, {}, {None}, {});
    kept_->end(*batch_, X_DPY_GET_REQUEST(connection_.display));
    followWithRoundTrip();
    const Reply roundTrip = awaitReply();
}

void Request::queueEarly(uint8_t majorOpcode, uint8_t minorOpcode, Words address, Words fields,
                         EarlySlot slot) {
    assert(earlyCount_ < kMaxEarlyReplies);
    Display* display = connection_.display;
    if (!handler_) {
        static_assert(sizeof(_XAsyncHandler) <= kHandlerRoom);
        const auto take = [](Display* on, xReply* header, char* buffer, int length,
                             XPointer request) -> Bool {
            return reinterpret_cast<Request*>(request)->takeEarlyReply(on, header, buffer, length);
        };
        handler_ = new (handlerRoom_) _XAsyncHandler{
            .next = display->async_handlers,
            .handler = take,
            .data = reinterpret_cast<XPointer>(this),
        };
        display->async_handlers = static_cast<_XAsyncHandler*>(handler_);
    }
    queueOn(majorOpcode, minorOpcode, address, fields, {});
    slot.sequence = X_DPY_GET_REQUEST(display);
    early_[earlyCount_++] = slot;
}

void Request::queue(uint8_t minorOpcode, Words address, Words fields, Bytes data) {
    queueOn(connection_.majorOpcode, minorOpcode, address, fields, data);
}

void Request::queueOn(uint8_t majorOpcode, uint8_t minorOpcode, Words address, Words fields,
                      Bytes data) {
    Display* display = connection_.display;
    const std::size_t fieldCount = address.size() + fields.size();
    assert(data.size() <= maxDataSize(display, fieldCount));

    const std::size_t fixedSize = kHeaderSize + fieldCount * kWordSize;
    auto* header = static_cast<xReq*>(_XGetRequest(display, majorOpcode, fixedSize));
    // Before anything can send it. Xlib has brought its count up to date as it took the request.
    if (batch_) kept_->add(*batch_, X_DPY_GET_REQUEST(display));
    header->data = minorOpcode;
    header->length = static_cast<uint16_t>((fixedSize + padded(data.size())) / kWordSize);
    std::byte* next = reinterpret_cast<std::byte*>(header) + kHeaderSize;
    for (const Word word : address) next = store(next, word);
    for (const Word field : fields) next = store(next, field);
    appendData(display, data);
}

Reply Request::awaitReply() & { return Reply(connection_.display); }

std::size_t Request::maxDataSize(Display* display, std::size_t fieldCount) {
    return (XMaxRequestSize(display) - fieldCount) * kWordSize - kHeaderSize;
}

XID allocateXid(Display* display) {
    const DisplayLock lock(display);
    return XAllocID(display);
}

}  // namespace qor
