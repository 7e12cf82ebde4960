#pragma once

#include <deque>
#include <functional>
#include <string>

#include "server/action.h"

namespace qor::standin {

/// The X protocol between one client and the real server, without the sockets: cuts both streams
/// into messages, applies an Action to each request and keeps the sequence numbers in step. The
/// client must use this machine's byte order.
class Relay {
public:
    using Decide = std::function<Action(const WireRequest&)>;

    Relay() = default;
    /// A `vendor` that is not empty replaces the X vendor string of the connection set-up.
    Relay(Decide decide, std::string vendor);

    void receiveFromClient(std::span<const uint8_t> bytes);
    void receiveFromServer(std::span<const uint8_t> bytes);

    /// Queues an event of the given type, its fields all zero.
    void sendEvent(int type);

    /// What waits to be written. The owner removes what it has sent.
    WireBytes toServer;
    WireBytes toClient;

private:
    // Sequence numbers here are the real server's.

    /// A reply that an Action wants, to the last request of those that `first` begins.
    struct Awaited {
        uint64_t first;
        uint64_t sequence;
        Action action;
    };

    /// Requests that stand for one of the client's.
    struct Group {
        uint64_t first;
        uint64_t last;
        bool failed = false;
    };

    void relayRequest(const WireRequest& request);
    void relaySetupReply(WireBytes reply);
    void relayPacket(WireBytes packet);
    /// Whether an error for the request numbered lastHandled_ is the first of its group.
    bool isFirstErrorOfGroup();
    /// The client's number for the real server's request numbered lastHandled_.
    uint64_t clientSequence();
    void deliver(WireBytes packet);

    Decide decide_;
    std::string vendor_;
    WireBytes fromClient_;
    WireBytes fromServer_;
    bool clientSetUp_ = false;
    bool serverSetUp_ = false;
    std::deque<Awaited> awaited_;
    uint64_t lastSent_ = 0;
    uint64_t lastHandled_ = 0;
    /// The groups of more than one request that reach up to lastHandled_ or beyond.
    std::deque<Group> groups_;
    /// How many requests before those groups the client never sent.
    uint64_t extraRequests_ = 0;
};

}  // namespace qor::standin
