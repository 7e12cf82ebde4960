// The one place where the library waits for a server, and the locks under which it must not.
#pragma once

#include <utility>

namespace qor {

/// Marks, while it lives, a lock of the calling thread that another thread's Xlib call or error
/// handler may need: XLockDisplay taken by the library, and ThreadHashLock. Xlib takes the
/// display's lock for the program around the error handler, on whichever thread reads an error,
/// and that thread may be waiting for a reply that comes before the one awaited here. A thread
/// that waits for the server under such a lock may therefore wait for ever.
///
/// The program's own XLockDisplay is not counted: a program that waits under it has chosen to.
class [[nodiscard]] NoWaitingForTheServer {
public:
    NoWaitingForTheServer();
    ~NoWaitingForTheServer();
    NoWaitingForTheServer(const NoWaitingForTheServer&) = delete;
    NoWaitingForTheServer& operator=(const NoWaitingForTheServer&) = delete;
};

/// Called before every wait for a reply, those that Xlib makes for the library included. In a
/// build configured with QOR_CHECK_WAITS, a wait under a lock that NoWaitingForTheServer marks
/// ends the process with a message; in any other it costs nothing.
void checkMayWaitForTheServer();

/// Whether checkMayWaitForTheServer would end the process now: never outside a build with
/// QOR_CHECK_WAITS. For a check that costs more than the call.
bool checksForbidWaiting();

/// Waits for the server by calling `wait`, and returns what it returns.
template <typename Wait>
decltype(auto) awaitServer(Wait&& wait) {
    checkMayWaitForTheServer();
    return std::forward<Wait>(wait)();
}

}  // namespace qor
