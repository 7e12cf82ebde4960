// The relay without sockets: the test plays both the client and the real server.

#include <X11/Xproto.h>

#include <optional>

#include "server/relay.h"
#include "support/server_fixture.h"

namespace qor::test {
namespace {

using testing::ElementsAreArray;

constexpr int kForwarded = 128;
constexpr int kReplacedByThree = 129;
constexpr int kAnsweredAfterwards = 130;

Action decide(const WireRequest& request) {
    const auto noOperation = standin::bareRequest(X_NoOperation);
    switch (request.majorOpcode()) {
        case kReplacedByThree: return Action::replaceWith({noOperation, noOperation, noOperation});
        case kAnsweredAfterwards:
            return Action::afterwards([] { return standin::Packets{standin::replyPacket({})}; });
        default: return Action::forward();
    }
}

/// A packet of the real server's, and the sequence number with which the client gets it, if it
/// gets it.
struct Exchange {
    int type;
    uint16_t sequence;
    std::optional<uint16_t> clientSequence;
};

class RelayTest : public testing::Test {
protected:
    RelayTest() {
        fromClient(WireBytes().u8('l', 0).u16(11, 0, 0, 0, 0));
        fromServer(WireBytes().u8(xTrue, 0).u16(11, 0, 0));
        relay.toServer = {};
        relay.toClient = {};
    }

    void fromClient(const WireBytes& bytes) {
        relay.receiveFromClient(bytes.span(0, bytes.size()));
    }
    void fromServer(const WireBytes& bytes) {
        relay.receiveFromServer(bytes.span(0, bytes.size()));
    }

    /// Sends the requests, and returns how many the real server gets.
    size_t send(std::initializer_list<int> opcodes) {
        for (const int opcode : opcodes) fromClient(standin::bareRequest(opcode));
        const size_t count = relay.toServer.size() / sizeof(xReq);
        relay.toServer = {};
        return count;
    }

    /// Plays the packets, and returns the sequence numbers of what the client gets.
    std::vector<uint16_t> play(std::initializer_list<Exchange> exchanges) {
        for (const Exchange& exchange : exchanges) {
            fromServer(WireBytes().u8(exchange.type, 0).u16(exchange.sequence).resize(32));
        }
        std::vector<uint16_t> sequences;
        for (size_t packet = 0; packet < relay.toClient.size(); packet += 32) {
            sequences.push_back(relay.toClient.at<uint16_t>(packet + 2));
        }
        relay.toClient = {};
        return sequences;
    }

    static std::vector<uint16_t> delivered(std::initializer_list<Exchange> exchanges) {
        std::vector<uint16_t> sequences;
        for (const Exchange& exchange : exchanges) {
            if (exchange.clientSequence) sequences.push_back(*exchange.clientSequence);
        }
        return sequences;
    }

    void expectDelivered(std::initializer_list<Exchange> exchanges) {
        EXPECT_THAT(play(exchanges), ElementsAreArray(delivered(exchanges)));
    }

    standin::Relay relay{decide, ""};
};

// The client's requests 1 to 5 are the real server's 1, 2 to 4, 5, 6 and 7, and 8.
TEST_F(RelayTest, RequestsThatStandForOneCountAsOneAndFailOnce) {
    ASSERT_EQ(send({kForwarded, kReplacedByThree, kForwarded, kAnsweredAfterwards, kForwarded}),
              8U);
    expectDelivered({
        {KeyPress, 1, 1},
        {X_Error, 3, 2},
        {X_Error, 4, std::nullopt},
        {KeyPress, 4, 2},
        {X_Reply, 5, 3},
        {KeyPress, 6, 4},
        {X_Reply, 7, 4},
        {X_Error, 8, 5},
    });
}

TEST_F(RelayTest, AFailedRequestIsAnsweredWithItsErrorAlone) {
    ASSERT_EQ(send({kAnsweredAfterwards, kReplacedByThree, kForwarded}), 6U);
    expectDelivered({
        {X_Error, 1, 1},
        {X_Reply, 2, std::nullopt},
        {X_Error, 5, 2},
        {X_Reply, 6, 3},
    });
}

}  // namespace
}  // namespace qor::test
