#include "wire/request.h"

#include <cassert>
#include <cstring>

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

DisplayLock::DisplayLock(Display* display) : display_(display) { LockDisplay(display_); }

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

void Request::followWith(GlxRequest kind, Words fields, Bytes data) {
    queue(static_cast<uint8_t>(kind), {}, fields, data);
}

void Request::queue(uint8_t minorOpcode, Words address, Words fields, Bytes data) {
    Display* display = connection_.display;
    const std::size_t fieldCount = address.size() + fields.size();
    assert(data.size() <= maxDataSize(display, fieldCount));

    const std::size_t fixedSize = kHeaderSize + fieldCount * kWordSize;
    auto* header = static_cast<xReq*>(_XGetRequest(display, connection_.majorOpcode, fixedSize));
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
