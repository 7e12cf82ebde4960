#pragma once

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "server/protocol.h"

namespace qor::standin {

/// Replies or errors, in the order in which the client gets them.
using Packets = std::vector<WireBytes>;

/// A reply with `fields` from byte 8 (at most 24 bytes; the rest is zero) and `data` from byte 32.
WireBytes replyPacket(const WireBytes& fields, const WireBytes& data = {});

WireBytes errorPacket(const WireRequest& request, int code, uint32_t badValue);

/// What becomes of one request. Sequence numbers and the length fields of replies are filled in on
/// the way out, so the connection stays in step whatever is chosen.
struct Action {
    /// Leaves the request alone.
    static Action forward() { return {}; }

    /// Drops a request that has no reply.
    static Action swallow();

    /// Answers in the real server's place, with replyPacket(fields, data).
    static Action reply(const WireBytes& fields = {}, const WireBytes& data = {});

    /// Answers as QueryServerString and GetString do.
    static Action replyString(std::string_view text);

    /// Answers with any packets. `make` runs once the real server has handled all earlier requests.
    static Action respond(std::function<Packets()> make);

    /// Answers with an X error, whether or not the request has a reply.
    static Action error(const WireRequest& request, int code, uint32_t badValue = 0);

    /// Lets the request through and edits the whole reply, header included. The reply may grow or
    /// shrink; it is padded to whole words and to 32 bytes.
    static Action rewrite(std::function<void(WireBytes& reply)> edit);

    /// Lets through a request to which the real server sends no reply. If it succeeds, `make` runs
    /// and the client gets its packets.
    static Action afterwards(std::function<Packets()> make);

    /// Sends these to the real server in place of the request, in this order; a NoOperation if
    /// there are none. The client counts them as one request, and gets at most one error for them.
    static Action replaceWith(std::vector<WireBytes> requests);

    /// Goes to the real server in place of the request.
    std::optional<WireBytes> substitute;
    /// Go to the real server behind the substitute, or the request, and the client never learns of
    /// them.
    std::vector<WireBytes> extraRequests;
    /// Turns the real server's reply to the last request sent into what the client gets.
    std::function<Packets(WireBytes reply)> answer;
    /// The reply for `answer` comes from an extra request, a GetInputFocus behind all others.
    bool needsRoundTrip = false;
};

}  // namespace qor::standin
