// The scope in which a thread changes what is current, and the round trips that it makes outside.
#pragma once

#include <X11/Xlib.h>

#include <optional>

#include "context/server_wait.h"
#include "context/thread_hash.h"

namespace qor {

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
    explicit DisplayAndHashLock(Display* dpy);
    ~DisplayAndHashLock();
    DisplayAndHashLock(const DisplayAndHashLock&) = delete;
    DisplayAndHashLock& operator=(const DisplayAndHashLock&) = delete;

private:
    friend class RoundTripAside;

    friend void letGoOfDisplay();
    friend class KeepDisplay;

    void take();
    void letGo();

    /// Null once the scope has let go of the display for good.
    Display* display_;
    bool keepsDisplay_ = false;
    std::optional<NoWaitingForTheServer> holdsDisplay_;
    std::optional<ThreadHashLock> hash_;
};

/// Lets go of the display of the calling thread's DisplayAndHashLock for the rest of the scope,
/// which keeps ThreadHashLock. For the part of a change that leaves the display alone, such as a
/// core module's binding, which may take its time: the display's other threads need not wait for
/// it. Letting go first keeps the order of the locks. From here on the scope calls Xlib on the
/// display only in a RoundTripAside, since Xlib waits there for any thread that holds XLockDisplay,
/// and that thread may be waiting for ThreadHashLock.
void letGoOfDisplay();

/// Keeps letGoOfDisplay from letting go while it lives: for a step that the scope follows with
/// requests of its own, such as the release of a direct context before an indirect one is bound.
class [[nodiscard]] KeepDisplay {
public:
    KeepDisplay();
    ~KeepDisplay();
    KeepDisplay(const KeepDisplay&) = delete;
    KeepDisplay& operator=(const KeepDisplay&) = delete;

private:
    DisplayAndHashLock* scope_;
    bool kept_;
};

/// Lets go of the calling thread's DisplayAndHashLock, if it is in one, and takes it again at the
/// end. Outside a scope, or inside the program's own XLockDisplay, the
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
