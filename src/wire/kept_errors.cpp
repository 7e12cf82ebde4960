#include "wire/kept_errors.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <new>
#include <span>

#include "base/heap.h"
#include "base/linked_list.h"
#include "wire/xlib_internals.h"

namespace qor {

struct KeptErrors::Batch {
    Batch* next = nullptr;
    std::array<unsigned long, kMaxRequests> sequences{};
    std::size_t count = 0;
    /// The request that ends the batch, or 0 while it has none.
    unsigned long end = 0;
    std::optional<ErrorAlias> alias;
    /// While the request that sent it waits for its reply, and may earn errors after the end.
    bool owned = true;
    bool endRead = false;

    bool holds(unsigned long sequence) const {
        return std::ranges::count(std::span(sequences).first(count), sequence) != 0;
    }
};

KeptErrors::Batch* KeptErrors::open(Display* display, std::optional<ErrorAlias> alias) {
    HeapPtr<Batch> batch = allocate<Batch>();
    if (!batch) return nullptr;
    batch->alias = alias;
    batch->next = first_;
    first_ = batch.release();
    if (!registered_) {
        static_assert(sizeof(_XAsyncHandler) <= kHandlerRoom);
        const auto take = [](Display* on, xReply* header, char* /*buffer*/, int /*length*/,
                             XPointer kept) -> Bool {
            if (header->generic.type != X_Error) return False;
            std::optional<ErrorAlias> reported;
            if (reinterpret_cast<KeptErrors*>(kept)->takes(on, reported)) return True;
            // In the place of the library's own error, with its serial and resource.
            if (reported) {
                header->error.errorCode = reported->errorCode;
                header->error.majorCode = reported->majorCode;
                header->error.minorCode = reported->minorCode;
            }
            return False;
        };
        display->async_handlers = new (handlerRoom_) _XAsyncHandler{
            .next = display->async_handlers,
            .handler = take,
            .data = reinterpret_cast<XPointer>(this),
        };
        registered_ = true;
    }
    return first_;
}

void KeptErrors::add(Batch& batch, unsigned long sequence) {
    assert(batch.count < kMaxRequests);
    if (batch.count < kMaxRequests) batch.sequences[batch.count++] = sequence;
}

void KeptErrors::end(Batch& batch, unsigned long sequence) {
    assert(batch.holds(sequence));
    batch.end = sequence;
}

void KeptErrors::release(Display* display, Batch& batch) {
    batch.owned = false;
    dropEnded(display);
}

void KeptErrors::forget(Display* display) {
    for (Batch& batch : LinkedList<Batch>(first_)) {
        batch.owned = false;
        batch.endRead = true;
    }
    dropEnded(display);
}

// Xlib has set the number of the last request that it has read to that of the error. An error
// after the end of a batch means that the end has been read, even if the server failed to answer
// it as it should.
bool KeptErrors::takes(Display* display, std::optional<ErrorAlias>& alias) {
    const unsigned long sequence = X_DPY_GET_LAST_REQUEST_READ(display);
    bool taken = false;
    for (Batch& batch : LinkedList<Batch>(first_)) {
        if (batch.end != 0 && sequence >= batch.end) batch.endRead = true;
        if (!batch.holds(sequence)) continue;
        if (batch.alias && sequence != batch.end) {
            alias = batch.alias;
        } else {
            taken = true;
        }
    }
    dropEnded(display);
    return taken;
}

// Xlib reads the next handler's address before it calls a handler, so this handler may leave the
// list while Xlib goes through it.
void KeptErrors::dropEnded(Display* display) {
    for (Batch& batch : LinkedList<Batch>(first_)) {
        if (batch.owned || !batch.endRead) continue;
        removeFromList(first_, batch);
        std::free(&batch);
    }
    if (first_ || !registered_) return;
    DeqAsyncHandler(display, reinterpret_cast<_XAsyncHandler*>(handlerRoom_));
    registered_ = false;
}

}  // namespace qor
