// Keeps the X errors of the library's own probing away from the application.
#pragma once

#include "context/display_record.h"
#include "wire/xlib_internals.h"

namespace qor {

/// While it lives, it sees every error that arrives on the display during the wait for a reply.
/// There is one at a time: the caller holds ThreadHashLock, and not the display's lock.
class [[nodiscard]] XErrorTrap {
public:
    /// Swallows the errors. The request that is waiting fails.
    explicit XErrorTrap(const GlxDisplayPrivate& display) : XErrorTrap(display, 0, 0) {}

    /// Passes them on as GLX error number `error` of the GLX request `request`.
    XErrorTrap(const GlxDisplayPrivate& display, int request, int error);
    ~XErrorTrap();

    XErrorTrap(const XErrorTrap&) = delete;
    XErrorTrap& operator=(const XErrorTrap&) = delete;

private:
    using ErrorHook = int (*)(Display*, xError*, XExtCodes*, int*);

    static Bool trapXError(Display* display, xError* error, XExtCodes* codes, int* result);

    const GlxDisplayPrivate& display_;
    int trappingRequest_;
    int errorToGenerate_;
    ErrorHook oldErrorHandler_ = nullptr;
};

}  // namespace qor
