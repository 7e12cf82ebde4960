#include "wire/display_and_hash_lock.h"

#include <utility>

#include "wire/xlib_internals.h"

namespace qor {
namespace {

/// The calling thread's scope, while it holds its locks.
[[gnu::tls_model("initial-exec")]] constinit thread_local DisplayAndHashLock* heldScope = nullptr;

static_assert(kMaxRequestsInScope < kXlibRoundTripDistance);

bool hasRoomFor(const RequestCount& count) {
    return count.ahead + kMaxRequestsInScope < kXlibRoundTripDistance;
}

/// XLockDisplay, once the display has room for a scope's requests before Xlib's own round trip.
/// Returns the count at that moment.
RequestCount lockWithRoom(Display* dpy) {
    XLockDisplay(dpy);
    for (;;) {
        const RequestCount count = requestCountOf(dpy);
        if (hasRoomFor(count)) return count;
        // XLockDisplay has made Xlib's round trip before it took the lock, if the count had come
        // that far, and nothing has been sent since. So letting go, which locks the display once
        // more, makes none under the lock. Under the program's own XLockDisplay the round trip
        // waits under that, as the program has chosen; no other thread adds to the count then.
        XUnlockDisplay(dpy);
        awaitServer([&] { return XSync(dpy, False); });
        XLockDisplay(dpy);
    }
}

}  // namespace

DisplayAndHashLock::DisplayAndHashLock(Display* dpy) : display_(dpy) { take(); }

DisplayAndHashLock::~DisplayAndHashLock() { letGo(); }

void DisplayAndHashLock::take() {
    if (display_) {
        const RequestCount count = lockWithRoom(display_);
        holdsDisplay_.emplace();
        requestsAtTake_ = count.sent;
        aheadAtTake_ = count.ahead;
    }
    hash_.emplace();
    heldScope = this;
}

void DisplayAndHashLock::letGo() {
    heldScope = nullptr;
    hash_.reset();
    if (display_) checkRoomKept();
    holdsDisplay_.reset();
    if (display_) XUnlockDisplay(display_);
}

// The count is the highest just before the display is let go of, whose lock comes last. Replies
// that other threads read meanwhile can only have lowered it. Under XLockDisplay the count of
// requests is the scope's own, and it is read without taking Xlib's lock, which would make the
// round trip that this looks for.
void DisplayAndHashLock::checkRoomKept() const {
    const uint64_t sent = X_DPY_GET_REQUEST(display_) - requestsAtTake_;
    if (sent > kMaxRequestsInScope || aheadAtTake_ + sent >= kXlibRoundTripDistance) {
        checkMayWaitForTheServer();
    }
}

void letGoOfDisplay() {
    DisplayAndHashLock* scope = heldScope;
    if (!scope || !scope->display_ || scope->keepsDisplay_) return;
    scope->checkRoomKept();
    scope->holdsDisplay_.reset();
    XUnlockDisplay(std::exchange(scope->display_, nullptr));
}

KeepDisplay::KeepDisplay()
    : scope_(heldScope), kept_(scope_ && std::exchange(scope_->keepsDisplay_, true)) {}

KeepDisplay::~KeepDisplay() {
    if (scope_) scope_->keepsDisplay_ = kept_;
}

RoundTripAside::RoundTripAside() : scope_(heldScope) {
    if (scope_) scope_->letGo();
}

RoundTripAside::~RoundTripAside() {
    if (scope_) scope_->take();
}

}  // namespace qor
