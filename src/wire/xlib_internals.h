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

/// The requests of `display` beyond the last one whose answer Xlib has read. The caller need not
/// hold Xlib's own lock, and the count is then that of a moment. Under XLockDisplay it can only
/// shrink, as other threads read answers but queue nothing.
inline uint64_t requestsAheadOfReplies(Display* display) {
    return __atomic_load_n(&display->request, __ATOMIC_RELAXED) -
           __atomic_load_n(&display->last_request_read, __ATOMIC_RELAXED);
}

/// Sends an X error that has come in place of a reply where Xlib sends one that it reads: to the
/// extensions' error hooks, then, unless one of them takes it, to the program's handler. The caller
/// holds Xlib's lock of the display, as Xlib does there.
void reportXError(Display* display, xError& error);

}  // namespace qor
