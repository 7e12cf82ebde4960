// Requests, replies and the render buffer, at the edges that no single GL command shows.

#include "support/wire_fixture.h"

#include <array>
#include <numeric>
#include <utility>

#include "context/current_context.h"
#include "wire/render_buffer.h"
#include "wire/request.h"

namespace qor::test {
namespace {

using testing::ElementsAre;

// Drives the client's GLX code through a scripted server and compares the bytes that arrive with
// ones built by hand. Some tests call the transport layer directly on the current context's
// connection, others go through public GL and GLX calls. Size limits come from the live display,
// so expectations follow whatever request size it grants.
class Transport : public WireTest {
protected:
    static GlxClientContext& context() { return __glXGetCurrentMasterContext(); }
    // Xlib counts this limit in four-byte units, while the tests compare bytes.
    size_t maxRequestSize() const { return XMaxRequestSize(display) * kWordSize; }
};

TEST_F(Transport, PaddingIsZeroWhetherDataIsCopiedOrSentFromWhereItLies) {
    server().onGlx(glx::kClientInfo, Action::swallow());
    const std::vector<uint8_t> ones(100'000, 0xff);
    // 64 needs no padding, 61 needs three bytes and 99,999 needs one. The source goes on with 0xff
    // past each size, so padding taken from it would show.
    for (const size_t size : {64, 61, 99'999}) {
        sendRequest(connectionOf(context()), GlxRequest::ClientInfo, {Word::packing(uint8_t{7})},
                    bytesAt(ones.data(), size));
        EXPECT_THAT(takeLog(), ElementsAre(glxRequest(glx::kClientInfo,
                                                      WireBytes().u32(7).raw(ones.data(), size))));
    }
}

TEST_F(Transport, AReplyYieldsNothingPastItsEndAndWhatIsUnreadIsDrained) {
    server().onGlx(glx::kQueryVersion, Action::reply(WireBytes().u32(1), WireBytes().u32(2, 3, 4)));
    // The second round reads 1 and 2 again only if the first round's unread 4 has left the
    // connection.
    for (int round = 0; round < 2; ++round) {
        Request request(connectionOf(context()), GlxRequest::QueryVersion, {1, 3});
        Reply reply = request.awaitReply();
        EXPECT_EQ(reply.fields<uint32_t>(), 1U);
        EXPECT_EQ(reply.read<uint32_t>(), 2U);
        // Eight bytes remain here, so reading twelve and skipping nine both fail, and neither may
        // consume anything: the next read still yields 3.
        EXPECT_EQ((reply.read<std::array<uint32_t, 3>>()), std::nullopt);
        EXPECT_FALSE(reply.skip(9));
        EXPECT_EQ(reply.read<uint32_t>(), 3U);
    }
}

TEST_F(Transport, ASynchronousDisplayReportsAnErrorBeforeTheCallReturns) {
    XSynchronize(display, True);
    // Taken before the call, which advances this serial number.
    const unsigned long request = NextRequest(display);
    glXDestroyPbuffer(display, 1);
    EXPECT_GE(LastKnownRequestProcessed(display), request);
    EXPECT_THAT(errors.take(display), testing::SizeIs(1));
}

TEST_F(Transport, CommandsFillRequestsOfTheLargestSizeAndNoneIsLost) {
    glXWaitX();
    EXPECT_THAT(takeRequests(), ElementsAre(single(glx::kWaitX))) << "an empty buffer is not sent";

    constexpr size_t kCommands = 40'000;
    for (size_t i = 0; i < kCommands; ++i) glVertex3i(static_cast<GLint>(i), 0, 0);
    const std::vector<WireRequest> requests = takeRequests();
    ASSERT_EQ(requests.size(), 3U);
    EXPECT_LE(requests[0].size(), maxRequestSize());
    // A request may stop short only by less than two of the largest fixed commands.
    EXPECT_GT(requests[0].size(), maxRequestSize() - 2 * kMaxFixedCommandSize);

    const std::vector<RenderCommand> commands = renderCommandsOf(requests);
    ASSERT_EQ(commands.size(), kCommands);
    // Each vertex carries its index, so a lost, repeated or reordered command shows.
    for (size_t i = 0; i < kCommands; ++i) ASSERT_EQ(commands[i].arguments.at(0), i);
}

TEST_F(Transport, ALargeCommandHasNoEmptyPieceAndStatesExactSizes) {
    // Sixteen bytes go to the RenderLarge request's own header.
    const size_t piece = maxRequestSize() - 16;
    std::vector<uint8_t> data(2 * piece + 1);
    std::iota(data.begin(), data.end(), 0);
    const WireBytes header = WireBytes().u32(8, 9);

    // Two full pieces must not be followed by an empty third; one more byte must add one.
    const std::vector<size_t> cases[] = {{}, {5}, {piece, piece}, {piece, piece, 1}};
    for (const std::vector<size_t>& pieces : cases) {
        std::vector<WireRequest> expected;
        const auto expect = [&](const uint8_t* bytes, size_t size) {
            expected.push_back(single(glx::kRenderLarge, WireBytes()
                                                             .u16(expected.size() + 1)
                                                             .u16(pieces.size() + 1)
                                                             .u32(size)
                                                             .raw(bytes, size)));
        };
        expect(header.data(), header.size());
        size_t total = 0;
        // The exchange yields the old offset and advances it.
        for (const size_t size : pieces) expect(&data[std::exchange(total, total + size)], size);

        __glXSendLargeCommand(context(), bytesAt(header.data(), header.size()),
                              bytesAt(data.data(), total));
        EXPECT_TRUE(takeRequests() == expected) << total << " bytes";
    }
}

}  // namespace
}  // namespace qor::test
