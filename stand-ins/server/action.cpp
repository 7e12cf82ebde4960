/*
 * Builds the packets and the Action values that tell a Relay what to do with a request. An Action
 * combines what goes to the real server with a callback for the reply that comes back. The packets
 * leave sequence number and reply length at zero, because Relay::deliver() sets them.
 */
#include "server/action.h"

#include <X11/Xproto.h>

#include <iterator>
#include <utility>

namespace qor::standin {

WireBytes replyPacket(const WireBytes& fields, const WireBytes& data) {
    return WireBytes()
        .u8(X_Reply)
        .resize(kPacketSize - kReplyFieldsSize)
        .append(fields)
        .resize(kPacketSize)
        .append(data);
}

WireBytes errorPacket(const WireRequest& request, int code, uint32_t badValue) {
    return WireBytes()
        .u8(X_Error, code)
        .u16(0)
        .u32(badValue)
        .u16(request.minorOpcode())
        .u8(request.majorOpcode())
        .resize(kPacketSize);
}

// A request that is taken is replaced by a harmless one, so that the real server counts it.

Action Action::swallow() { return {.substitute = bareRequest(X_NoOperation)}; }

// GetInputFocus has a reply and no side effect. That reply only marks the moment to call `make`,
// and its content is ignored.
Action Action::respond(std::function<Packets()> make) {
    return {.substitute = bareRequest(X_GetInputFocus),
            .answer = [make = std::move(make)](const WireBytes&) { return make(); }};
}

Action Action::reply(const WireBytes& fields, const WireBytes& data) {
    return respond([packet = replyPacket(fields, data)] { return Packets{packet}; });
}

// The length counts the final zero: "1.3" is sent as 4 bytes.
Action Action::replyString(std::string_view text) {
    return reply(WireBytes().u32(0, text.size() + 1), WireBytes().text(text).u8(0));
}

Action Action::error(const WireRequest& request, int code, uint32_t badValue) {
    return respond([packet = errorPacket(request, code, badValue)] { return Packets{packet}; });
}

Action Action::rewrite(std::function<void(WireBytes&)> edit) {
    return {.answer = [edit = std::move(edit)](WireBytes reply) {
        edit(reply);
        return Packets{std::move(reply)};
    }};
}

// Takes only the callback from respond(), not its substitute, so the client's own request still
// goes out.
Action Action::afterwards(std::function<Packets()> make) {
    return {.answer = respond(std::move(make)).answer, .needsRoundTrip = true};
}

// The first request becomes the substitute and the others follow as extras, which keeps their
// order.
Action Action::replaceWith(std::vector<WireBytes> requests) {
    if (requests.empty()) return swallow();
    Action action{.substitute = std::move(requests.front())};
    action.extraRequests.assign(std::make_move_iterator(requests.begin() + 1),
                                std::make_move_iterator(requests.end()));
    return action;
}

}  // namespace qor::standin
