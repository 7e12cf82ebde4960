// Commands whose data the client writes item by item, into the render buffer or a piece at a time.

#include "support/wire_fixture.h"

#include "context/current_context.h"
#include "indirect/variable_command.h"

namespace qor::test {
namespace {

using testing::ElementsAre;

class VariableCommand : public WireTest {
protected:
    static constexpr RenderOpcode kOpcode = 4321;

    static GlxClientContext& context() { return __glXGetCurrentMasterContext(); }
    size_t pieceSize() const { return XMaxRequestSize(display) * kWordSize - 16; }

    /// The byte that stands at `offset` of the data.
    static uint8_t byteAt(size_t offset) { return static_cast<uint8_t>(offset * 7 + offset / 251); }
};

TEST_F(VariableCommand, ItemsArriveWholeAndInOrderHoweverTheyMeetThePieces) {
    struct Case {
        size_t itemSize;
        size_t count;
    };
    const size_t piece = pieceSize();
    const Case cases[] = {
        {3, 1000},                 // in the render buffer, and not a whole number of words
        {4096, 200},               // many items to a piece, each whole in it
        {1000, 3 * piece / 1000},  // items across the ends of pieces
        {piece - 4, 3},            // one item to a piece, each ending short of it
        {piece, 2},                // items as large as a piece
        {piece + 5, 2},            // and larger
    };
    const WireBytes fields = WireBytes().u32(0xfeed);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " items of " << c.itemSize << " bytes");
        size_t calls = 0;
        const auto write = [&](std::byte* to, size_t first, size_t count) {
            ++calls;
            for (size_t i = 0; i < count * c.itemSize; ++i) {
                to[i] = std::byte{byteAt(first * c.itemSize + i)};
            }
        };
        ASSERT_TRUE(sendVariableCommand(context().renderContext, kOpcode,
                                        bytesAt(fields.data(), fields.size()),
                                        CommandData::inItems(c.itemSize, c.count, write)));

        WireBytes expected = fields;
        const size_t size = c.itemSize * c.count;
        for (size_t i = 0; i < size; ++i) expected.u8(byteAt(i));
        while (expected.size() % kWordSize != 0) expected.u8(0);
        const bool large = size + fields.size() + sizeof(RenderCommand) > 4096;
        EXPECT_THAT(takeCommands(), ElementsAre(RenderCommand{kOpcode, expected, large}));
        // A large command asks for its items a piece's worth at a time, unless one is larger.
        if (large && c.itemSize <= piece && size > 2 * piece) {
            EXPECT_GE(calls, 2U);
        }
    }
}

TEST_F(VariableCommand, DataThatCannotBeSentRecordOutOfMemoryAndSendNothing) {
    const auto write = [](std::byte*, size_t, size_t) { ADD_FAILURE() << "written"; };
    const WireBytes fields = WireBytes().u32(1);
    EXPECT_FALSE(sendVariableCommand(context().renderContext, kOpcode,
                                     bytesAt(fields.data(), fields.size()),
                                     CommandData::inItems(1 << 20, 1 << 20, write)));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_OUT_OF_MEMORY));
    EXPECT_TRUE(takeCommands().empty());
}

}  // namespace
}  // namespace qor::test
