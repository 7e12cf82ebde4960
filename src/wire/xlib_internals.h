// Xlib's interface for extension libraries, without the macros that break the C++ library.
#pragma once

#include <X11/Xlibint.h>

#undef min
#undef max

#include <cstdint>

namespace qor {

/// How far Xlib lets the count of a display's requests run ahead of the last one whose reply,
/// error or event it has read. Replies carry the low 16 bits of their request's number, so every
/// time that libX11 locks a display that has gone this far, it makes a round trip of its own (a
/// GetInputFocus) before it goes on, and it does so under XLockDisplay too, that of its caller's
/// unlocking included.
inline constexpr uint64_t kXlibRoundTripDistance = 65535 - BUFSIZE / sz_xReq;

/// Xlib's count of a display's requests, and how far it has run ahead of the last one whose
/// reply, error or event Xlib has read.
struct RequestCount {
    uint64_t sent;
    uint64_t ahead;
};

/// The count of `display`, read under Xlib's own lock of it, which another thread takes to read
/// an answer even while the caller holds XLockDisplay. The caller holds XLockDisplay, and has sent
/// nothing since it took it: XLockDisplay makes Xlib's own round trip before it takes the lock,
/// so taking Xlib's lock again now makes none.
inline RequestCount requestCountOf(Display* display) {
    LockDisplay(display);
    const RequestCount count = {X_DPY_GET_REQUEST(display),
                                X_DPY_GET_REQUEST(display) - X_DPY_GET_LAST_REQUEST_READ(display)};
    UnlockDisplay(display);
    return count;
}

/// The requests of `display` beyond the last one whose answer Xlib has read, without taking
/// Xlib's lock, which is where Xlib would make its own round trip. Under XLockDisplay the count of
/// requests is the caller's, and the rest can only shrink, as other threads read answers but
/// queue nothing; a stale read then gives too high a count. For the checks of the test builds,
/// and for tests.
inline uint64_t requestsAheadOfReplies(Display* display) {
    return __atomic_load_n(&display->request, __ATOMIC_RELAXED) -
           __atomic_load_n(&display->last_request_read, __ATOMIC_RELAXED);
}

}  // namespace qor
