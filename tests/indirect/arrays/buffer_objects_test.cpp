/*
 * Calls the buffer object functions on the current context and checks both their results and the
 * requests they send. Most tests first script the server's answers, since a buffer's name, size,
 * access and contents are known only from its replies. Mapping fetches the contents into a local
 * copy and unmapping sends that copy back, so those tests follow one buffer through both steps.
 * Which buffer a call means depends on the binding the script reports at that time.
 */
#include "indirect/arrays/buffer_objects.h"

#include "binding_script.h"
#include "context/current_context.h"
#include "indirect/arrays/array_commands.h"

namespace qor::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr uint32_t kMapBuffer = 0x80C;
constexpr uint32_t kGetBufferParameter = 0x80F;
// A render command, unlike the two codes above, which are vendor requests that wait for a reply.
constexpr int kUnmapBuffer = 0x4022;

class BufferObjects : public WireTest {
protected:
    static OglContext* gc() { return __glXGetCurrentMasterContext().renderContext; }

    /// Binds a buffer that holds "hello", and whose size the server gives as `claimedSize`.
    void serveBuffer(GLuint name, GLenum access, uint32_t claimedSize = 5) {
        bindBuffers(server(), name);
        server().onVendor(kMapBuffer,
                          Action::reply(WireBytes().u32(0, 5), WireBytes().text("hello")));
        server().onVendor(kGetBufferParameter, [=](const WireRequest& request) {
            // Byte 16 of the request holds the parameter name, right after the target. Anything
            // but the size is answered with the access.
            return replyValue(request.at(16) == GL_BUFFER_SIZE ? claimedSize : access);
        });
    }

    static char* map() {
        // Always asks for read and write. Whether a mapping counts as read-only follows from the
        // access the server reports.
        return static_cast<char*>(cglxiMapBufferARB(gc(), GL_ARRAY_BUFFER, GL_READ_WRITE));
    }

    static void* mapPointer(GLenum target = GL_ARRAY_BUFFER) {
        // Starts out pointing at itself, so a null result proves that the call stored one, even
        // when it also raised an error.
        void* pointer = &pointer;
        cglxiGetBufferPointervARB(gc(), target, GL_BUFFER_MAP_POINTER, &pointer);
        return pointer;
    }
};

TEST_F(BufferObjects, NamesAndQueriesAreVendorRequests) {
    server().onVendor(0x809, Action::swallow());
    server().onVendor(0x80A, Action::swallow());
    server().onVendor(0x80B, Action::reply({}, WireBytes().u32(4, 9)));
    server().onVendor(0x80D, Action::reply(WireBytes().u32(1)));
    server().onVendor(0x80E, Action::reply({}, WireBytes().text("abcd")));

    GLuint names[2] = {};
    char text[] = "....";
    cglxiGenBuffersARB(gc(), 2, names);
    cglxiBindBufferARB(gc(), GL_ARRAY_BUFFER, names[1]);
    EXPECT_TRUE(cglxiIsBufferARB(gc(), 4));
    // Asks for three bytes while the reply holds four. The dot must survive, which shows that the
    // fourth is not copied.
    cglxiGetBufferSubDataARB(gc(), GL_ARRAY_BUFFER, 16, 3, text);
    EXPECT_STREQ(text, "abc.");
    cglxiDeleteBuffersARB(gc(), 2, names);
    cglxiDeleteBuffersARB(gc(), -1, names);
    cglxiGenBuffersARB(gc(), -1, names);

    // The calls with a count of -1 are missing from this list, because they are refused before
    // anything is sent.
    EXPECT_THAT(takeRequests(),
                ElementsAre(vendorPrivateWithReply(0x80B, WireBytes().u32(2)),
                            vendorPrivate(0x809, WireBytes().u32(GL_ARRAY_BUFFER, 9)),
                            vendorPrivateWithReply(0x80D, WireBytes().u32(4)),
                            vendorPrivateWithReply(0x80E, WireBytes().u32(GL_ARRAY_BUFFER, 16, 3)),
                            vendorPrivate(0x80A, WireBytes().u32(2, 4, 9))));
    EXPECT_EQ(glGetError(), GL_INVALID_VALUE);
}

TEST_F(BufferObjects, DataTravelInRenderCommandsAndMissingDataAsZeros) {
    cglxiBufferDataARB(gc(), GL_ARRAY_BUFFER, 5, "hello", GL_STATIC_DRAW);
    // The arguments are offset 3 and size 2, but the size goes first on the wire, hence fields(2,
    // 3) below.
    cglxiBufferSubDataARB(gc(), GL_ARRAY_BUFFER, 3, 2, "up");
    cglxiBufferDataARB(gc(), GL_ARRAY_BUFFER, 5000, nullptr, GL_STATIC_DRAW);
    // Null data is refused here with GL_INVALID_VALUE and no command, while in the call above it
    // stands for 5000 zeros.
    cglxiBufferSubDataARB(gc(), GL_ARRAY_BUFFER, 3, 2, nullptr);

    const auto fields = [](auto... words) { return WireBytes().u32(GL_ARRAY_BUFFER, words...); };
    EXPECT_THAT(takeCommands(),
                ElementsAre(RenderCommand{0x4020, fields(5, GL_STATIC_DRAW).text("hello").pad()},
                            RenderCommand{0x4021, fields(2, 3).text("up").pad()},
                            RenderCommand{0x4020, fields(5000, GL_STATIC_DRAW).zeros(5000), true}));
    EXPECT_EQ(glGetError(), GL_INVALID_VALUE);
}

TEST_F(BufferObjects, AMappingIsACopyThatGoesBackUnlessItWasReadOnly) {
    // The claimed size must not decide how much goes back: only the five bytes that were fetched
    // may be read from the copy, so the command says 5.
    serveBuffer(1, GL_READ_WRITE, 1'000'000);  // more than was fetched
    char* copy = map();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(mapPointer(), copy);
    copy[0] = 'j';
    EXPECT_TRUE(cglxiUnmapBufferARB(gc(), GL_ARRAY_BUFFER));
    EXPECT_EQ(mapPointer(), nullptr);
    // The first unmap removed the mapping, so a second one has nothing to end and sends no
    // command.
    EXPECT_FALSE(cglxiUnmapBufferARB(gc(), GL_ARRAY_BUFFER));

    serveBuffer(1, GL_READ_ONLY);
    map();
    EXPECT_TRUE(cglxiUnmapBufferARB(gc(), GL_ARRAY_BUFFER));

    // The read-only mapping still sends its command, but with size 0 and no data.
    EXPECT_THAT(takeCommands(),
                ElementsAre(RenderCommand{kUnmapBuffer,
                                          WireBytes().u32(GL_ARRAY_BUFFER, 5).text("jello").pad()},
                            RenderCommand{kUnmapBuffer, WireBytes().u32(GL_ARRAY_BUFFER, 0)}));
}

TEST_F(BufferObjects, AMappingThatCannotBeKeptLeavesTheEarlierOne) {
    serveBuffer(1, GL_READ_WRITE);
    const char* first = map();

    // Names 1 and 1025 are 1024 apart and fall on the same place in the table of mappings, which
    // buffer 1 still holds.
    serveBuffer(1025, GL_READ_WRITE);
    testing::internal::CaptureStderr();
    EXPECT_EQ(map(), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "libGL: Map/Unmap hash table conflict! file: vendorpriv, line: 141\n");

    serveBuffer(2, GL_READ_WRITE);
    // Announces 100 bytes but carries 8, so the mapping is refused. It has to follow serveBuffer,
    // which scripts the same request.
    server().onVendor(kMapBuffer, Action::reply(WireBytes().u32(0, 100), WireBytes().zeros(8)));
    EXPECT_EQ(map(), nullptr);

    // The pointer is looked up by the bound buffer, so buffer 1 has to be bound again to find its
    // mapping.
    serveBuffer(1, GL_READ_WRITE);
    EXPECT_EQ(mapPointer(), first);
}

TEST_F(BufferObjects, AMapPointerNeedsATargetWithABuffer) {
    bindBuffers(server(), 0);
    EXPECT_EQ(mapPointer(), nullptr);
    EXPECT_EQ(glGetError(), GL_INVALID_OPERATION);
    EXPECT_EQ(mapPointer(GL_TEXTURE_2D), nullptr);
    EXPECT_EQ(glGetError(), GL_INVALID_ENUM);
    EXPECT_FALSE(cglxiUnmapBufferARB(gc(), GL_TEXTURE_2D));
    EXPECT_EQ(glGetError(), GL_INVALID_ENUM);
    EXPECT_THAT(takeCommands(), IsEmpty());
}

TEST_F(BufferObjects, APointerKeepsTheBufferThatWasBoundWhenItWasSet) {
    bindBuffers(server(), 6);
    cglxiPointer<ArrayId::SecondaryColor>(gc(), 3, GL_BYTE, 0, nullptr);
    cglxiPointer<ArrayId::FogCoord>(gc(), GL_FLOAT, 0, nullptr);
    bindBuffers(server(), 0);
    // Setting the pointer again with no buffer bound clears the array's bit in the mask.
    cglxiPointer<ArrayId::SecondaryColor>(gc(), 3, GL_BYTE, 0, nullptr);
    // GL_BYTE is no type for fog coordinates, so the call changes nothing and the array keeps
    // buffer 6.
    cglxiPointer<ArrayId::FogCoord>(gc(), GL_BYTE, 0, nullptr);  // refused

    EXPECT_EQ(arraysOf(gc()).bufferObjectMask, bitOf(ArrayId::FogCoord));
    EXPECT_EQ(arraysOf(gc()).fogCoordArray.bufferBinding, 6u);
    EXPECT_EQ(glGetError(), GL_INVALID_ENUM);
}

}  // namespace
}  // namespace qor::test
