// The library's own questions: requests whose X errors are its business, not the program's.
#pragma once

#include <X11/Xlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>

#include "base/bytes.h"
#include "context/display_record.h"
#include "wire/protocol.h"
#include "wire/reply.h"
#include "wire/request.h"

namespace qor {

// Some requests the library sends for itself: what it asks about a drawable that is new to it, the
// release of the context of a thread that has ended, the binding again after a refusal. The program
// has made no call that would deserve their errors.
//
// They go through XCB on the display's own connection, not through Xlib. XCB keeps the reply or the
// error of such a request for the thread that waits for it, whichever thread reads it from the
// connection, and it never enters Xlib's queue. Xlib offers an error to an extension's hook only
// when it reads the error in its own reply wait, so an error read by another thread's XPending,
// XFlush or XSync would go to the program's handler. XCB and Xlib share the connection's count of
// requests, so the program's requests and their errors go where they would go anyway.
//
// Each question waits for the server through awaitServer(). The caller holds neither a lock that
// NoWaitingForTheServer marks nor a Request or DisplayLock: it asks in a RoundTripAside, or with no
// lock at all, or inside the program's own XLockDisplay.

/// A GLX request without a reply: `fields`, then `data` with zeros up to the next word.
struct OwnCommand {
    GlxRequest kind;
    Words fields;
    Bytes data;
};

/// What becomes of the X errors of one of the library's own questions. Without a request, the trap
/// keeps them: the question fails, and nobody else hears of them. With one, it passes each on to
/// the program's error handler as GLX error number `errorToGenerate` of the GLX request
/// `trappingRequest`, so that a failure of the library's own stands for one of the program's call.
///
/// It is no extension error hook that Xlib calls, set and removed around the requests: Xlib offers
/// an error to the hooks only when it reads the error in its own reply wait, so an error read first
/// by another thread would escape it, and a trap of the whole display would take the errors of
/// other threads' requests too. Handed to the question, it sees the question's errors alone.
struct ErrorTrap {
    std::optional<GlxRequest> trappingRequest;
    int errorToGenerate = 0;
};

/// The reply to a GLX question of the library's own: 24 bytes of fields, then data of the length
/// that it states. Nothing in it is trusted; a read beyond its length fails and takes nothing.
class OwnReply {
public:
    /// False after an X error, or when the connection has failed. The fields are then zero and
    /// there is no data.
    explicit operator bool() const { return reply_ != nullptr; }

    /// The header from its byte 8 on, as a word or as a struct of the caller's.
    template <typename Fields>
    Fields fields() const {
        static_assert(sizeof(Fields) <= kFieldsSize);
        std::byte zeros[kFieldsSize] = {};
        return load<Fields>(reply_ ? reply_.get() + kFieldsStart : zeros);
    }

    /// Fills all of `destination`, or returns false.
    [[nodiscard]] bool read(WritableBytes destination);

    template <typename T>
    std::optional<T> read() {
        return readValue<T>(*this);
    }

private:
    friend OwnReply askOwnGlxQuestion(const GlxDisplayPrivate& display, GlxRequest kind,
                                      Words fields, std::optional<OwnCommand> ahead,
                                      ErrorTrap trap);

    static constexpr std::size_t kFieldsStart = 8;
    static constexpr std::size_t kFieldsSize = 24;

    /// XCB's, and the caller's to free.
    struct Free {
        void operator()(std::byte* reply) const { std::free(reply); }
    };

    std::unique_ptr<std::byte, Free> reply_;
    std::size_t next_ = 0;
    std::size_t end_ = 0;
};

/// Sends a GLX request that has a reply, with `ahead` in front of it if there is one, and waits for
/// the reply. The errors of both go where `trap` says. The data of `ahead` must not be longer than
/// the display's Request::maxDataSize().
OwnReply askOwnGlxQuestion(const GlxDisplayPrivate& display, GlxRequest kind, Words fields,
                           std::optional<OwnCommand> ahead = std::nullopt, ErrorTrap trap = {});

/// What the core protocol says of a drawable: GetGeometry, and GetWindowAttributes for a window.
struct DrawableFacts {
    Window root;
    int x;
    int y;
    unsigned width;
    unsigned height;
    bool isWindow;  ///< The two below are zero unless it is one.
    VisualID visual;
    int mapState;
};

/// Asks both questions in one round trip. Empty when `drawable` is no drawable at all.
std::optional<DrawableFacts> askAboutDrawable(Display* display, XID drawable);

}  // namespace qor
