#pragma once

#include <X11/Xlib.h>

#include <memory>
#include <mutex>

#include "context/client_context.h"
#include "wire/request.h"

namespace qor::core {

/// The headless server has no other.
inline constexpr int kRealScreen = 0;

inline constexpr ServerTraits kHeadlessServer{.isQor = false, .glxMinorVersion = 3};

/// A connection of the module's own to the headless server. X errors on it are dropped, since the
/// application may destroy a drawable at any moment; a refusal shows as a failed reply. The server
/// hears of the client's extensions as from the library, so that its contexts offer the same.
struct RelayConnection : Connection {
    /// Null if the server cannot be reached or has no room for another client.
    static std::unique_ptr<RelayConnection> open(const char* serverName);

    explicit RelayConnection(Connection connection) : Connection(connection) {}
    ~RelayConnection() { XCloseDisplay(display); }

    /// Nothing else orders this connection's requests against those of another.
    void waitForServer() const { XSync(display, False); }

    /// Held for every use. Application threads and the workers of other screens take turns.
    std::mutex mutex;
};

}  // namespace qor::core
