/*
 * Relays one X connection between a client and the real server, changing requests and replies on
 * the way. Bytes from each side are gathered until a message is whole; the first message each way
 * is the connection setup, and later ones are requests or packets. Each request goes to `decide_`,
 * and its Action may replace it, add requests behind it or claim the reply. Since the server may
 * then count more requests than the client sent, `groups_` and `extraRequests_` translate its
 * sequence numbers back into the client's.
 */
#include "server/relay.h"

#include <X11/X.h>
#include <X11/Xproto.h>

#include <algorithm>
#include <utility>

namespace qor::standin {
namespace {

constexpr size_t kWord = 4;
constexpr uint8_t kSentEventFlag = 0x80;

template <typename Header>
std::optional<Header> peek(const WireBytes& stream, size_t start) {
    // `start` must not lie beyond the end of the stream, or the unsigned subtraction would wrap.
    if (stream.size() - start < sizeof(Header)) return std::nullopt;
    return stream.at<Header>(start);
}

// Each gives the size of the message that begins at `start`, or 0 while its header is incomplete.

size_t setupRequestSize(const WireBytes& stream, size_t start) {
    const auto header = peek<xConnClientPrefix>(stream, start);
    if (!header) return 0;
    // An 18-byte protocol name and 16 bytes of data give 12 + 20 + 16 = 48.
    return sizeof *header + paddedToWord(header->nbytesAuthProto) +
           paddedToWord(header->nbytesAuthString);
}

size_t requestSize(const WireBytes& stream, size_t start) {
    const auto header = peek<xReq>(stream, start);
    if (!header) return 0;
    // A length of 0 marks a big request, whose 32-bit length follows the header. The minimum of 2
    // words covers both; a length of 0 would otherwise look like an incomplete header and stall
    // the stream.
    if (header->length != 0) return header->length * kWord;
    const auto bigLength = peek<uint32_t>(stream, start + sizeof *header);
    return bigLength ? std::max(*bigLength, 2U) * kWord : 0;
}

size_t setupReplySize(const WireBytes& stream, size_t start) {
    const auto header = peek<xConnSetupPrefix>(stream, start);
    return header ? sizeof *header + header->length * kWord : 0;
}

size_t packetSize(const WireBytes& stream, size_t start) {
    const auto header = peek<xGenericReply>(stream, start);
    if (!header) return 0;
    // In errors and other events these bytes hold something else, so their size is fixed at 32.
    const bool hasData =
        header->type == X_Reply || (header->type & ~kSentEventFlag) == GenericEvent;
    return kPacketSize + (hasData ? header->length * kWord : 0);
}

/// Removes each complete message from the front of `stream` and hands it to `handle`.
void takeMessages(WireBytes& stream, auto sizeAt, auto handle) {
    size_t start = 0;
    for (;;) {
        // Asked anew for each message, since handling the setup changes how the next one is
        // measured, even within the same read.
        const size_t size = sizeAt(stream, start);
        if (size == 0 || size > stream.size() - start) break;
        handle(stream.slice(start, size));
        start += size;
    }
    stream.dropFront(start);
}

}  // namespace

Relay::Relay(Decide decide, std::string vendor)
    : decide_(std::move(decide)), vendor_(std::move(vendor)) {}

void Relay::receiveFromClient(std::span<const uint8_t> bytes) {
    takeMessages(
        fromClient_.raw(bytes.data(), bytes.size()),
        [this](const WireBytes& stream, size_t start) {
            return clientSetUp_ ? requestSize(stream, start) : setupRequestSize(stream, start);
        },
        [this](WireBytes message) {
            if (std::exchange(clientSetUp_, true)) {
                relayRequest({std::move(message)});
            } else {
                toServer.append(message);
            }
        });
}

void Relay::receiveFromServer(std::span<const uint8_t> bytes) {
    takeMessages(
        fromServer_.raw(bytes.data(), bytes.size()),
        [this](const WireBytes& stream, size_t start) {
            return serverSetUp_ ? packetSize(stream, start) : setupReplySize(stream, start);
        },
        [this](WireBytes message) {
            if (std::exchange(serverSetUp_, true)) {
                relayPacket(std::move(message));
            } else {
                relaySetupReply(std::move(message));
            }
        });
}

void Relay::sendEvent(int type) {
    // Before the setup reply the client cannot take an event. deliver() pads this single byte to a
    // whole packet.
    if (serverSetUp_) deliver(WireBytes().u8(type));
}

void Relay::relayRequest(const WireRequest& request) {
    Action action = decide_(request);
    // Goes last, because an answer belongs to the reply of the last request sent.
    if (action.needsRoundTrip) action.extraRequests.push_back(bareRequest(X_GetInputFocus));
    toServer.append(action.substitute ? *action.substitute
                                      : static_cast<const WireBytes&>(request));
    const uint64_t first = ++lastSent_;
    for (const WireBytes& extra : action.extraRequests) {
        toServer.append(extra);
        ++lastSent_;
    }
    // A lone request needs no group, since it counts once on both sides.
    if (lastSent_ != first) groups_.push_back({first, lastSent_});
    if (action.answer) awaited_.push_back({first, lastSent_, std::move(action)});
}

void Relay::relaySetupReply(WireBytes reply) {
    if (reply.at<xConnSetupPrefix>(0).success == xTrue && !vendor_.empty()) {
        constexpr size_t kSetupStart = sizeof(xConnSetupPrefix);
        constexpr size_t kVendorStart = kSetupStart + sizeof(xConnSetup);
        const size_t vendorSize = reply.at<xConnSetup>(kSetupStart).nbytesVendor;
        // Copied out first, because the resize below cuts off everything from the vendor on. Both
        // length fields must then match the new text: 13 characters in place of 20 make the reply
        // one word shorter.
        const WireBytes rest = reply.from(kVendorStart + paddedToWord(vendorSize));
        reply.resize(kVendorStart).text(vendor_).pad().append(rest);
        reply.set<CARD16>(kSetupStart + offsetof(xConnSetup, nbytesVendor), vendor_.size());
        reply.set<CARD16>(offsetof(xConnSetupPrefix, length), (reply.size() - kSetupStart) / kWord);
    }
    toClient.append(reply);
}

void Relay::relayPacket(WireBytes packet) {
    const auto header = packet.at<xGenericReply>(0);
    if ((header.type & ~kSentEventFlag) == KeymapNotify) {  // the one packet without a number
        // Bypasses deliver(), which would write a sequence number over the key bits.
        toClient.append(packet);
        return;
    }
    // Widens the 16-bit number by adding the distance modulo 65536: after 65534, a 3 adds 5 and
    // gives 65539. This needs fewer than 65536 requests between two numbered packets.
    lastHandled_ += static_cast<uint16_t>(header.sequenceNumber - lastHandled_);
    while (!awaited_.empty() && awaited_.front().sequence < lastHandled_) awaited_.pop_front();

    Awaited* next = awaited_.empty() ? nullptr : &awaited_.front();
    if (next && header.type == X_Reply && next->sequence == lastHandled_) {
        // Moved out before the pop, which destroys the entry that `next` points to.
        const Action action = std::move(next->action);
        awaited_.pop_front();
        // An earlier error in the group has cleared the answer, so this reply is dropped.
        if (!action.answer) return;
        for (WireBytes& answer : action.answer(std::move(packet))) deliver(std::move(answer));
        return;
    }
    if (header.type == X_Error) {
        // The client's request has failed, so the reply that its group awaits answers nothing.
        if (next && next->first <= lastHandled_) next->action.answer = nullptr;
        if (!isFirstErrorOfGroup()) return;
    }
    deliver(std::move(packet));
}

bool Relay::isFirstErrorOfGroup() {
    clientSequence();  // drops the groups that lie behind
    if (groups_.empty() || groups_.front().first > lastHandled_) return true;
    // If 3 and 4 both fail in a group of 2 to 4, the client hears of 3 only.
    return !std::exchange(groups_.front().failed, true);
}

// Gives the client's number for `lastHandled_`, and folds groups that lie behind into
// `extraRequests_`. If the client's second request became 2 to 4, then 3 maps to 2, and 5 maps to
// 5 - 2 = 3. A group stays while its last number is current, as more packets may carry it.
uint64_t Relay::clientSequence() {
    while (!groups_.empty() && groups_.front().last < lastHandled_) {
        extraRequests_ += groups_.front().last - groups_.front().first;
        groups_.pop_front();
    }
    const bool inGroup = !groups_.empty() && groups_.front().first <= lastHandled_;
    return lastHandled_ - extraRequests_ - (inGroup ? lastHandled_ - groups_.front().first : 0);
}

void Relay::deliver(WireBytes packet) {
    packet.resize(std::max(paddedToWord(packet.size()), kPacketSize));
    packet.set<CARD16>(offsetof(xGenericReply, sequenceNumber), clientSequence());
    // Only replies get a length here, because an error has its bad value in that place. A reply of
    // 40 bytes gets 2.
    if (packet.at<BYTE>(0) == X_Reply) {
        packet.set(offsetof(xGenericReply, length), (packet.size() - kPacketSize) / kWord);
    }
    toClient.append(packet);
}

}  // namespace qor::standin
