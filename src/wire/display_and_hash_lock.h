// The scope in which a thread changes what is current, and the round trips that it makes outside.
#pragma once

#include <X11/Xlib.h>

#include <optional>

#include "context/thread_hash.h"

namespace qor {

/// Whether the round trips of a DisplayAndHashLock go out of it.
enum class RoundTrips {
    Aside,
    /// The scope keeps both locks throughout. For one that holds an XErrorTrap, since the trap
    /// takes every error of the display, and only one thread at a time may do that.
    Inside,
};

/// ThreadHashLock for a scope that talks to `dpy`, which may be null, and to no other display.
///
/// A program may call GLX inside XLockDisplay. So the display has to come first here too: a thread
/// that waited for it with the hash locked would wait for ever. Without XInitThreads, locking the
/// display does nothing.
///
/// Xlib takes that same lock for the program around its error handler, on whichever thread reads
/// the error, and that thread may read it while it waits for a reply that comes before ours. So a
/// round trip of the scope goes out of it, in a RoundTripAside: while the thread waits, it holds
/// neither lock, and no other thread waits for it with the display locked. What must stay put
/// meanwhile, the scope claims beforehand.
///
/// Scopes don't nest, as ThreadHashLock doesn't.
class [[nodiscard]] DisplayAndHashLock {
public:
    explicit DisplayAndHashLock(Display* dpy, RoundTrips roundTrips = RoundTrips::Aside);
    ~DisplayAndHashLock();
    DisplayAndHashLock(const DisplayAndHashLock&) = delete;
    DisplayAndHashLock& operator=(const DisplayAndHashLock&) = delete;

private:
    friend class RoundTripAside;

    void take();
    void letGo();

    Display* display_;
    RoundTrips roundTrips_;
    std::optional<ThreadHashLock> hash_;
};

/// Lets go of the calling thread's DisplayAndHashLock, if it is in one whose round trips go aside,
/// and takes it again at the end. Outside a scope, or inside the program's own XLockDisplay, the
/// round trip is made as it would be anyway.
class [[nodiscard]] RoundTripAside {
public:
    RoundTripAside();
    ~RoundTripAside();
    RoundTripAside(const RoundTripAside&) = delete;
    RoundTripAside& operator=(const RoundTripAside&) = delete;

private:
    DisplayAndHashLock* scope_;
};

}  // namespace qor
