#include "wire/reply.h"

#include <cstring>
#include <new>

#include "base/heap.h"
#include "context/server_wait.h"

#include "wire/protocol.h"
#include "wire/xlib_internals.h"

namespace qor {

static_assert(sizeof(xGenericReply) - offsetof(xGenericReply, data00) == Reply::kFieldsSize);

namespace {

/// Xlib's reply wait hands BadAlloc and BadAccess back to its caller unreported, in the header
/// that it was given, for the Xlib calls that fail that way and say so by their result. No request
/// of ours is one of them, so such an error goes where Xlib sends any other in place of a reply:
/// to the extensions' hooks, then, unless one of them takes it, to the asynchronous handlers, which
/// take those of the library's own requests, and to the program's handler. The display is locked,
/// as it is when Xlib reports an error.
void reportWithheldError(Display* display, xReply& header) {
    xError& error = header.error;
    if (error.type != X_Error || (error.errorCode != BadAlloc && error.errorCode != BadAccess)) {
        return;
    }
    for (_XExtension* extension = display->ext_procs; extension; extension = extension->next) {
        int ignored = 0;
        if (extension->error && extension->error(display, &error, &extension->codes, &ignored)) {
            return;
        }
    }
    _XError(display, &error);
}

}  // namespace

Reply::Reply(Display* display) : display_(display) {
    // A wait that fails without an error, on a broken connection, leaves the header as it is.
    xReply header{};
    header.generic.type = X_Reply;
    const bool answered = awaitServer(
        [&] { return _XReply(display_, &header, /*extra=*/0, /*discard=*/False) != 0; });
    if (!answered) {
        reportWithheldError(display_, header);
        return;
    }
    received_ = true;
    remaining_ = header.generic.length * kWordSize;
    detail_ = header.generic.data1;
    const auto* bytes = reinterpret_cast<const std::byte*>(&header);
    std::memcpy(fields_, bytes + offsetof(xGenericReply, data00), kFieldsSize);
}

Reply::~Reply() { skip(remaining_); }

bool Reply::read(WritableBytes destination) {
    if (destination.size() > remaining_) return false;
    if (destination.empty()) return true;
    _XRead(display_, reinterpret_cast<char*>(destination.data()),
           static_cast<long>(destination.size()));
    remaining_ -= destination.size();
    return true;
}

bool Reply::skip(std::size_t size) {
    if (size > remaining_) return false;
    if (size > 0) _XEatData(display_, size);
    remaining_ -= size;
    return true;
}

bool WholeReply::read(WritableBytes destination) {
    if (destination.size() > end_ - next_) return false;
    if (destination.empty()) return true;
    std::memcpy(destination.data(), data_.get() + next_, destination.size());
    next_ += destination.size();
    return true;
}

WritableBytes WholeReply::keep(const std::byte* fields, std::size_t size) {
    const std::size_t kept = std::min(size, kMaxData);
    data_ = allocateBytes(kept);
    if (!data_) return {};
    std::memcpy(fields_, fields, Reply::kFieldsSize);
    received_ = true;
    end_ = kept;
    return {data_.get(), kept};
}

ReplySeries::~ReplySeries() {
    for (Kept* reply = first_; reply;) {
        Kept* next = reply->next_;
        std::free(reply);
        reply = next;
    }
}

WritableBytes ReplySeries::keep(std::size_t size) {
    if (count_ == maxReplies_ || outOfMemory_) return {};
    const std::size_t kept = std::min(size, maxData_);
    HeapPtr<std::byte[]> block = allocateBytes(sizeof(Kept) + kept);
    if (!block) {
        outOfMemory_ = true;
        return {};
    }
    Kept* reply = new (block.release()) Kept();
    reply->size_ = kept;
    *last_ = reply;
    last_ = &reply->next_;
    ++count_;
    return {reinterpret_cast<std::byte*>(reply + 1), kept};
}

}  // namespace qor
