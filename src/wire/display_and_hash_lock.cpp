#include "wire/display_and_hash_lock.h"

#include <utility>

namespace qor {
namespace {

/// The calling thread's scope, while it holds its locks.
[[gnu::tls_model("initial-exec")]] constinit thread_local DisplayAndHashLock* heldScope = nullptr;

}  // namespace

DisplayAndHashLock::DisplayAndHashLock(Display* dpy) : display_(dpy) { take(); }

DisplayAndHashLock::~DisplayAndHashLock() { letGo(); }

void DisplayAndHashLock::take() {
    if (display_) {
        XLockDisplay(display_);
        holdsDisplay_.emplace();
    }
    hash_.emplace();
    heldScope = this;
}

void DisplayAndHashLock::letGo() {
    heldScope = nullptr;
    hash_.reset();
    holdsDisplay_.reset();
    if (display_) XUnlockDisplay(display_);
}

void letGoOfDisplay() {
    DisplayAndHashLock* scope = heldScope;
    if (!scope || !scope->display_ || scope->keepsDisplay_) return;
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
