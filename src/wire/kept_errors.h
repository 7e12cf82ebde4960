// The X errors of the library's own requests, which are none of the program's business.
#pragma once

#include <X11/Xlib.h>

#include <cstddef>
#include <cstdint>
#include <optional>

namespace qor {

/// An error that the library reports in place of one of its own requests' errors: GLX error
/// `errorCode` of the request `minorCode` of the extension `majorCode`.
struct ErrorAlias {
    uint8_t errorCode;
    uint8_t majorCode;
    uint16_t minorCode;
};

/// Keeps the X errors of batches of the library's own requests away from the program's error
/// handler, or passes each on as an alias, whichever thread reads them and whenever.
///
/// Xlib offers every X error to the display's asynchronous handlers before anyone else: in a reply
/// wait, in XPending or XSync, and in the XNextEvent of a thread that waits for events, which may
/// read an error only after the reply that came behind it has ended the wait of the thread that
/// asked. So a batch outlives the Request that sent it, and ends only when the error of its last
/// request but one has been read: a request that always fails (FreeGC of None), whose error Xlib
/// reads after all others of the batch, since it reads errors in the order of their requests. The
/// handler is registered while a batch is open, and only then, since Xlib keeps a record of every
/// request while the display has one.
///
/// It belongs to a display's record, and every member is called with Xlib's lock of the display
/// held, as the handler is, but for forget().
class KeptErrors {
public:
    /// The most requests in a batch.
    static constexpr std::size_t kMaxRequests = 6;

    struct Batch;

    /// A new batch, which keeps its errors, or passes them on as `alias`. Null when there is no
    /// memory for it, and then nothing is kept.
    Batch* open(Display* display, std::optional<ErrorAlias> alias);

    /// The request numbered `sequence` belongs to `batch`.
    void add(Batch& batch, unsigned long sequence);

    /// The request numbered `sequence`, which belongs to `batch`, ends it: it always fails, and
    /// its error, which is always kept, comes behind those of the requests before it. Only a round
    /// trip may follow it, whose error the batch keeps while it is owned.
    void end(Batch& batch, unsigned long sequence);

    /// The request that sent `batch` has had its reply. The batch goes once its end has been read.
    void release(Display* display, Batch& batch);

    /// Frees what is left, as the display closes.
    void forget(Display* display);

private:
    /// Whether an X error that Xlib has just read is kept. If it is to be reported as another,
    /// `alias` says which.
    bool takes(Display* display, std::optional<ErrorAlias>& alias);
    void dropEnded(Display* display);

    static constexpr std::size_t kHandlerRoom = 3 * sizeof(void*);

    /// Room for Xlib's record of the handler, registered while there is a batch.
    alignas(void*) std::byte handlerRoom_[kHandlerRoom] = {};
    bool registered_ = false;
    Batch* first_ = nullptr;
};

}  // namespace qor
