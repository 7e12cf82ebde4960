// Keeps the X errors of the library's own probing away from the application.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "context/display_record.h"
#include "wire/request.h"
#include "wire/xlib_internals.h"

namespace qor {

/// Takes the errors of the requests that the calling thread queues on the display through a
/// Request while it lives, and of those that it is told of. The errors of any other request, the
/// other threads' on the same display among them, go where they would go without it. Any number
/// of threads may trap at once, on one display or on several, and one thread's traps may nest:
/// the newest takes the thread's requests.
class [[nodiscard]] XErrorTrap {
public:
    /// Swallows the errors. The request that is waiting fails.
    explicit XErrorTrap(const GlxDisplayPrivate& display) : XErrorTrap(display, 0, 0) {}

    /// Passes them on as GLX error number `error` of the GLX request `request`.
    XErrorTrap(const GlxDisplayPrivate& display, int request, int error);
    ~XErrorTrap();

    XErrorTrap(const XErrorTrap&) = delete;
    XErrorTrap& operator=(const XErrorTrap&) = delete;

    /// Takes the errors of the next `count` requests on the display too, which the caller queues
    /// through Xlib before it lets go of `lock`.
    void takeNextRequests(const DisplayLock& lock, unsigned count);

    /// Lets the traps of `display` see its errors, from now until it is closed. Called once, as
    /// the display's record is built.
    static void serve(const GlxDisplayPrivate& display);

private:
    /// Requests first to last, in Xlib's count of the display's requests.
    struct Span {
        uint64_t first;
        uint64_t last;
    };
    /// What the hook does with an error.
    struct Verdict {
        bool taken;
        int request;
        int error;
        uint8_t majorOpcode;
    };

    static void noteRequest(RequestWatch& watch, uint64_t sequence);
    void takeRequests(uint64_t first, uint64_t last);
    bool guards(uint64_t sequence) const;
    static Verdict judge(Display* display, uint64_t sequence);
    static Bool trapXError(Display* display, xError* error, XExtCodes* codes, int* result);

    /// How a Request's note of a request finds the trap.
    struct Watch : RequestWatch {
        XErrorTrap* trap;
    };

    Watch watch_;
    RequestWatch* outerWatch_;
    const GlxDisplayPrivate& display_;
    int trappingRequest_;
    int errorToGenerate_;

    /// A probe sends a request or two at a time, and each Request or lock of the display adds a
    /// span. Past the last, the last grows to cover the newer requests, and those of other threads
    /// in between with them.
    static constexpr std::size_t kMaxSpans = 8;
    std::array<Span, kMaxSpans> spans_{};
    std::size_t spanCount_ = 0;

    // The live traps of all displays, linked under the trap's lock.
    XErrorTrap* previous_ = nullptr;
    XErrorTrap* next_ = nullptr;
};

}  // namespace qor
