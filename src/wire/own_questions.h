// The library's own questions: requests whose X errors are its business, not the program's.
#pragma once

#include <X11/Xlib.h>

#include <cstddef>
#include <cstdint>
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
// They go through Xlib, in one batch each, whose errors the display's KeptErrors takes whichever
// thread reads them. Xlib offers an error to the extensions' hooks only when it reads the error in
// its own reply wait, so a hook would miss an error read by another thread's XPending, XFlush,
// XSync or XNextEvent; it offers every error to the asynchronous handlers first. They do not go
// through XCB, which would keep their errors with their replies: XCB takes the connection back
// from Xlib under Xlib's lock of the display, so a thread that sends through XCB while another
// holds XLockDisplay waits for it with the connection half handed over, and a question from inside
// the program's XLockDisplay would then wait for that thread for ever.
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
/// that it states, of which WholeReply::kMaxData bytes are kept. Nothing in it is trusted; a read
/// beyond it fails and takes nothing. False after an X error, or when the connection has failed.
using OwnReply = WholeReply;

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

/// Asks both questions in one round trip. Empty when `drawable` is no drawable at all, and when
/// the server's answer makes no sense.
std::optional<DrawableFacts> askAboutDrawable(const GlxDisplayPrivate& display, XID drawable);

}  // namespace qor
