// The scope in which a thread changes what is current, and the round trips that it makes outside.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <optional>

#include "context/server_wait.h"
#include "context/thread_hash.h"

namespace qor {

/// The most requests that a DisplayAndHashLock sends while it holds the display without a break.
/// A change sends one at most: the creation of a context or a GLX pixmap, or the commands that the
/// context that it releases has buffered. Its round trips go aside, and each begins the count
/// anew. The bound lies far above that, and costs at most a round trip made early, once in some
/// 64,000 requests. The test builds hold every scope to it.
inline constexpr uint64_t kMaxRequestsInScope = 1024;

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
/// Xlib makes a round trip of its own whenever it locks a display whose requests have run far
/// ahead of its replies, even under XLockDisplay. So the scope takes the display only with room
/// for kMaxRequestsInScope more, and makes that round trip first, with no lock held, where there is
/// less. Between taking the display and letting go of it, for good or for a RoundTripAside, a
/// scope sends no more than that.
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
    /// In the test builds, ends the process if Xlib may have waited under the display's lock.
    void checkRoomKept() const;

    /// Null once the scope has let go of the display for good.
    Display* display_;
    /// Xlib's count of the display's requests when the scope took it, and how far that was ahead
    /// of the replies.
    uint64_t requestsAtTake_ = 0;
    uint64_t aheadAtTake_ = 0;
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
