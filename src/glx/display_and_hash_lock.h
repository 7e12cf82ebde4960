#pragma once

#include <optional>

#include "context/thread_hash.h"
#include "wire/request.h"

namespace qor {

/// ThreadHashLock for a scope that talks to `dpy`, which may be null, and to no other display.
///
/// A program may call GLX inside XLockDisplay. So the display has to come first here too: a thread
/// that waited for it with the hash locked would wait for ever. Without XInitThreads, locking the
/// display does nothing.
class [[nodiscard]] DisplayAndHashLock {
public:
    explicit DisplayAndHashLock(Display* dpy) : display_(exclusiveUseOf(dpy)) {}

private:
    static std::optional<ExclusiveDisplay> exclusiveUseOf(Display* dpy) {
        if (!dpy) return std::nullopt;
        return std::optional<ExclusiveDisplay>(std::in_place, dpy);
    }

    std::optional<ExclusiveDisplay> display_;
    ThreadHashLock hash_;
};

}  // namespace qor
