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
    /// A reply that an Action wants. Sequence numbers here are the real server's.
    struct Awaited {
        uint64_t sequence;
        Action action;
    };

    void relayRequest(const WireRequest& request);
    void relaySetupReply(WireBytes reply);
    void relayPacket(WireBytes packet);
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
    /// How many requests up to lastHandled_ were our own round trips.
    uint64_t roundTrips_ = 0;
};

}  // namespace qor::standin
