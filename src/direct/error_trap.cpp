#include "direct/error_trap.h"

#include "threads/scoped_lock.h"
#include "wire/xlib_internals.h"

namespace qor {
namespace {

/// Guards the list of live traps and what each of them guards. Xlib holds the display's lock when
/// it calls the hook, and a Request when it notes a request, so this one comes after it. Nothing
/// calls Xlib or the program while holding it.
constinit mutex_t trapLock{};

/// The newest first.
constinit XErrorTrap* liveTraps = nullptr;

constexpr uint64_t kSequenceBits = 0xffff;

/// The number of the request that an error answers, of which the error carries the low 16 bits.
/// Errors come in the order of their requests, so it is the first with those bits from the last
/// request that Xlib has read for, as Xlib itself reckons it once the hooks have passed.
uint64_t widenedSequence(Display* display, uint16_t lowBits) {
    const uint64_t lastRead = X_DPY_GET_LAST_REQUEST_READ(display);
    uint64_t sequence = (lastRead & ~kSequenceBits) | lowBits;
    if (sequence < lastRead && sequence + kSequenceBits + 1 <= X_DPY_GET_REQUEST(display)) {
        sequence += kSequenceBits + 1;
    }
    return sequence;
}

}  // namespace

XErrorTrap::XErrorTrap(const GlxDisplayPrivate& display, int request, int error)
    : watch_{{display.display, noteRequest}, this},
      outerWatch_(watchRequests(&watch_)),
      display_(display),
      trappingRequest_(request),
      errorToGenerate_(error) {
    const ScopedLock lock(trapLock);
    next_ = liveTraps;
    if (next_) next_->previous_ = this;
    liveTraps = this;
}

XErrorTrap::~XErrorTrap() {
    watchRequests(outerWatch_);
    const ScopedLock lock(trapLock);
    if (next_) next_->previous_ = previous_;
    (previous_ ? previous_->next_ : liveTraps) = next_;
}

void XErrorTrap::takeNextRequests(const DisplayLock& /*lock*/, unsigned count) {
    const uint64_t next = X_DPY_GET_REQUEST(display_.display) + 1;
    takeRequests(next, next + count - 1);
}

void XErrorTrap::serve(const GlxDisplayPrivate& display) {
    XESetError(display.display, display.extensionNumber, trapXError);
}

void XErrorTrap::noteRequest(RequestWatch& watch, uint64_t sequence) {
    static_cast<Watch&>(watch).trap->takeRequests(sequence, sequence);
}

void XErrorTrap::takeRequests(uint64_t first, uint64_t last) {
    const ScopedLock lock(trapLock);
    if (spanCount_ > 0 && spans_[spanCount_ - 1].last + 1 == first) {
        spans_[spanCount_ - 1].last = last;
    } else if (spanCount_ == kMaxSpans) {
        spans_.back().last = last;
    } else {
        spans_[spanCount_++] = {first, last};
    }
}

bool XErrorTrap::guards(uint64_t sequence) const {
    for (std::size_t index = 0; index < spanCount_; ++index) {
        if (spans_[index].first <= sequence && sequence <= spans_[index].last) return true;
    }
    return false;
}

XErrorTrap::Verdict XErrorTrap::judge(Display* display, uint64_t sequence) {
    const ScopedLock lock(trapLock);
    for (const XErrorTrap* trap = liveTraps; trap; trap = trap->next_) {
        if (trap->display_.display == display && trap->guards(sequence)) {
            return {.taken = true,
                    .request = trap->trappingRequest_,
                    .error = trap->display_.firstError + trap->errorToGenerate_,
                    .majorOpcode = trap->display_.majorOpcode};
        }
    }
    return {.taken = false};
}

// Xlib calls the hook of every extension on the display for every error that it reads while it
// waits for a reply, whichever thread's request the error answers.
Bool XErrorTrap::trapXError(Display* display, xError* error, XExtCodes* /*codes*/, int* result) {
    const Verdict verdict = judge(display, widenedSequence(display, error->sequenceNumber));
    if (!verdict.taken) return False;
    *result = 0;
    if (verdict.request == 0) return True;

    error->errorCode = static_cast<CARD8>(verdict.error);
    error->majorCode = verdict.majorOpcode;
    error->minorCode = static_cast<CARD16>(verdict.request);
    return False;
}

}  // namespace qor
