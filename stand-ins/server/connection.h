#pragma once

#include <poll.h>

#include <array>

#include "headless/file_descriptor.h"
#include "server/client_memory.h"
#include "server/relay.h"

namespace qor::standin {

/// Moves bytes between a Relay and its two sockets, and never waits for either.
struct Connection {
    FileDescriptor client;
    FileDescriptor server;
    Relay relay;
    ClientMemory memory;
    bool clientHasLeft = false;

    /// What to wait for before the next transfer().
    std::array<pollfd, 2> interests() const;

    /// Reads and writes what can be at once. Returns false when the connection has ended.
    bool transfer();
};

}  // namespace qor::standin
